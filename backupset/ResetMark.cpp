/*
 * Reads and writes a set's reset mark file. A missing file reads as None. A file that cannot be
 * read, or whose first line is not the wiped line, reads as Wiping. Otherwise the mark is Wiped,
 * and the following non-empty UTF-8 lines are the project state. Writing None removes the file;
 * any other mark is written whole through ReplacingFile and committed synced.
 */
#include "backupset/ResetMark.h"

#include "platform/ReplacingFile.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"

namespace krm {
namespace {

const QByteArray WipingLine = "wiping\r\n";
const QByteArray WipedLine = "wiped\r\n";
// Every floor file of a project with its digest, with room to spare.
constexpr qint64 MaxMarkBytes = 1 << 20;

QString markPath(const QString& setFolder)
{
    return winpath::append(setFolder, resetMarkFileName());
}

} // namespace

QString resetMarkFileName()
{
    return QStringLiteral("goasan.mrk");
}

ResetMarkContent readResetMark(const QString& setFolder)
{
    const QString path = markPath(setFolder);
    if (!winfs::entryExists(path))
        return {};
    const auto bytes = winfs::readRegularFile(path, MaxMarkBytes);
    // This also covers an empty file and one larger than MaxMarkBytes.
    if (!bytes || !bytes->startsWith(WipedLine))
        return { ResetMark::Wiping, {} };
    return { ResetMark::Wiped,
        QString::fromUtf8(bytes->mid(WipedLine.size())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts) };
}

Status writeResetMark(const QString& setFolder, ResetMark mark, const QStringList& projectState)
{
    const QString path = markPath(setFolder);
    // Removing a mark that is not there succeeds.
    if (mark == ResetMark::None)
        return winfs::fileExists(path) ? winfs::removeFile(path) : Status::success();
    const auto host = winfs::hostPath(path);
    if (!host)
        return host.status();
    // The mark must be on the medium before the deletions it speaks for.
    ReplacingFile file(*host, path);
    if (Status opened = file.open(); !opened)
        return opened;
    QByteArray bytes = mark == ResetMark::Wiped ? WipedLine : WipingLine;
    // Each state line is written in UTF-8 and ended with CR LF, matching the split in
    // readResetMark, which drops empty lines.
    for (const QString& line : projectState)
        bytes += line.toUtf8() + "\r\n";
    if (Status written = file.write(bytes); !written)
        return written;
    return file.commit(ReplacingFile::Durability::Synced);
}

} // namespace krm
