/*
 * Keeps the list of unfinished restores in one tab-separated UTF-8 file in the data folder. Every
 * change reads the whole file through unfinishedRestores, edits the list in memory and hands it to
 * write. write either rewrites the file whole through a ReplacingFile committed with synced
 * durability, or deletes it once the list is empty. unfinishedRestoreText turns the list into the
 * start-up message.
 */
#include "restore/UnfinishedRestores.h"

#include "office/OfficePaths.h"
#include "platform/ReplacingFile.h"
#include "platform/WinFs.h"

#include <QStringList>

#include <algorithm>

namespace krm::restore {
namespace {

const QString MarkFile = QStringLiteral("QVRESTOR.UNF");
// A few lines of a few dozen bytes each.
constexpr qint64 MaxMarkBytes = 1 << 20;

QString markPath()
{
    return dataFile(MarkFile);
}

Status write(const std::vector<UnfinishedRestore>& restores)
{
    // An empty list leaves no file behind. A file that is already gone counts as success, so
    // clearing twice does not fail.
    if (restores.empty()) {
        if (!winfs::entryExists(markPath()))
            return Status::success();
        return winfs::removeFile(markPath());
    }
    QString text;
    for (const UnfinishedRestore& restore : restores)
        text += QStringLiteral("%1\t%2\t%3\n").arg(restore.number).arg(restore.dataPath, restore.source);
    const auto host = winfs::hostPath(markPath());
    if (!host)
        return host.status();
    // The mark must be on the disk before the first file of the project is replaced.
    ReplacingFile file(*host, markPath());
    if (Status opened = file.open(); !opened)
        return opened;
    if (Status written = file.write(text.toUtf8()); !written)
        return written;
    if (Status closed = file.close(); !closed)
        return closed;
    return file.commit(ReplacingFile::Durability::Synced);
}

} // namespace

std::vector<UnfinishedRestore> unfinishedRestores()
{
    std::vector<UnfinishedRestore> restores;
    const auto bytes = winfs::readRegularFile(markPath(), MaxMarkBytes);
    // When the read does not succeed, the result is an empty list.
    if (!bytes)
        return restores;
    for (const QString& line : QString::fromUtf8(*bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList values = line.split(QLatin1Char('\t'));
        bool number = false;
        UnfinishedRestore restore;
        restore.number = values.value(0).toLongLong(&number);
        // A line is dropped unless its first field reads as a whole number and it has exactly
        // three fields. A path holding a tab would give more fields, so its line is dropped.
        if (!number || values.size() != 3)
            continue;
        restore.dataPath = values.at(1);
        restore.source = values.at(2);
        restores.push_back(restore);
    }
    return restores;
}

Status markUnfinished(const UnfinishedRestore& restore)
{
    std::vector<UnfinishedRestore> restores = unfinishedRestores();
    // Removing any older entry with the same number first keeps one line per project. The fresh
    // entry moves to the end of the list.
    std::erase_if(restores, [&](const UnfinishedRestore& marked) { return marked.number == restore.number; });
    restores.push_back(restore);
    return write(restores);
}

Status clearUnfinished(qint64 number)
{
    std::vector<UnfinishedRestore> restores = unfinishedRestores();
    const auto removed
        = std::erase_if(restores, [&](const UnfinishedRestore& marked) { return marked.number == number; });
    // When no entry had that number, the file is not touched.
    if (removed == 0)
        return Status::success();
    return write(restores);
}

QString unfinishedRestoreText(const std::vector<UnfinishedRestore>& restores)
{
    QStringList lines { QStringLiteral("前回のリストアは途中で止まりました。"),
        QStringLiteral("次の工事のデータは、一部だけがリストアされたままです。") };
    for (const UnfinishedRestore& restore : restores)
        lines << QStringLiteral("  工事番号 %1（%2）  リストア元 %3")
                     .arg(restore.number, 3, 10, QLatin1Char('0'))
                     .arg(restore.dataPath, restore.source);
    lines << QStringLiteral("もう一度リストアして下さい。");
    return lines.join(QLatin1Char('\r'));
}

} // namespace krm::restore
