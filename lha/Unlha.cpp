#include "lha/Unlha.h"

#include "lha/ArchiveExtractor.h"
#include "lha/ArchiveWriter.h"
#include "platform/Drives.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"

#include <QFileInfo>
#include <QStringList>
#include <QtDebug>

#include <utility>

namespace krm::lha {
namespace {

struct Outcome {
    int code = UnlhaOk;
    QString message;
};

Outcome badCommand(const QString& commandLine, const QString& why)
{
    return { UnlhaBadCommand,
        QStringLiteral("書庫のコマンド「%1」は使えません（%2）。").arg(commandLine.trimmed(), why) };
}

Outcome failed(const QString& message)
{
    return { UnlhaFailed, message };
}

// Blank-separated words; double quotes keep blanks inside one word.
QStringList words(const QString& commandLine)
{
    QStringList result;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && c.isSpace()) {
            if (inWord)
                result << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        result << word;
    return result;
}

Outcome add(const QString& archive, const QString& pattern)
{
    const auto names = winfs::list(pattern, winfs::Entries::Files);
    if (!names)
        return failed(names.message());
    if (names->isEmpty())
        return {};
    // The extraction refuses an archive of more members: none would be made that cannot be restored.
    if (names->size() > MaxMembers)
        return failed(QStringLiteral("%1 に %2 個のファイルがあります。書庫に入れられるのは %3 個までです。")
                          .arg(pattern)
                          .arg(names->size())
                          .arg(MaxMembers));
    const auto archiveHost = winfs::hostPath(archive);
    if (!archiveHost)
        return failed(archiveHost.message());
    if (QFileInfo::exists(*archiveHost))
        return failed(QStringLiteral("書庫 %1 は既にあります。").arg(archive));

    const QString folder = winpath::parent(Drives::instance().absolute(pattern));
    ArchiveWriter writer(*archiveHost);
    if (Status opened = writer.open(); !opened)
        return failed(opened.message());
    for (const QString& name : *names) {
        const auto source = winfs::hostPath(winpath::append(folder, name));
        if (!source)
            return failed(source.message());
        if (Status added = writer.addFile(*source, name); !added)
            return failed(added.message());
    }
    if (Status committed = writer.commit(); !committed)
        return failed(committed.message());
    return {};
}

Outcome extract(const QString& archive)
{
    const auto archiveHost = winfs::hostPath(archive);
    if (!archiveHost)
        return failed(archiveHost.message());
    if (!QFileInfo(*archiveHost).isFile())
        return failed(QStringLiteral("書庫 %1 がありません。").arg(archive));
    const QString folder = Drives::instance().absolute(QString());
    // Each name is matched without regard to case, so an existing file keeps its spelling, against one
    // listing of the folder: the folder fills with the members as they are written, and searching it for each
    // would make an archive of many members take quadratic time.
    auto listing = winfs::FolderListing::of(folder);
    if (!listing)
        return failed(listing.message());
    const auto target = [&](const QString& name) { return listing->hostPath(name); };
    if (Status extracted = extractFlat(*archiveHost, listing->hostFolder(), target); !extracted)
        return failed(extracted.message());
    return {};
}

Outcome run(const QString& commandLine)
{
    QStringList arguments;
    for (const QString& word : words(commandLine)) {
        if (!word.startsWith(QLatin1Char('-')))
            arguments << word;
        else if (word.compare(QLatin1String("-n"), Qt::CaseInsensitive) != 0)
            return badCommand(commandLine, QStringLiteral("スイッチ %1 は使えません").arg(word));
    }
    if (arguments.isEmpty())
        return badCommand(commandLine, QStringLiteral("コマンドがありません"));
    const QString command = arguments.takeFirst().toLower();
    if (command == QLatin1String("a")) {
        if (arguments.size() != 2)
            return badCommand(commandLine, QStringLiteral("書庫とファイルを一つずつ指定します"));
        return add(arguments.at(0), arguments.at(1));
    }
    if (command == QLatin1String("e")) {
        if (arguments.size() != 1)
            return badCommand(commandLine, QStringLiteral("書庫を一つだけ指定します"));
        return extract(arguments.at(0));
    }
    return badCommand(commandLine, QStringLiteral("コマンド %1 はありません").arg(command));
}

} // namespace

int Unlha(const QString& commandLine, QString* message)
{
    const Outcome outcome = run(commandLine);
    if (message)
        *message = outcome.message;
    return outcome.code;
}

namespace {

// Each thread runs its own archiver calls.
thread_local QString lastFailure;

} // namespace

bool Run_Unlha(const QString& commandLine)
{
    QString message;
    lastFailure.clear();
    if (Unlha(commandLine, &message) == UnlhaOk)
        return true;
    qWarning().noquote() << message;
    lastFailure = message;
    return false;
}

QString takeUnlhaFailure()
{
    return std::exchange(lastFailure, QString());
}

} // namespace krm::lha
