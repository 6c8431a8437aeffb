#include "lha/ArchiveExtractor.h"

#include "lha/ArchiveReader.h"
#include "lha/MemberName.h"
#include "platform/ReplacingFile.h"
#include "platform/WinFs.h"
#include "platform/WriteFailure.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace krm::lha {
namespace {

// The members counted by their headers alone, before anything is written: an archive of more than MaxMembers is
// refused at once.
Status refuseTooManyMembers(const QString& archivePath)
{
    ArchiveReader reader;
    if (Status opened = reader.open(archivePath); !opened)
        return opened;
    for (int members = 0;; ++members) {
        const auto next = reader.next();
        if (!next)
            return next.status();
        if (!next->has_value())
            return Status::success();
        if (members == MaxMembers)
            return Status::failure(QStringLiteral(
                "書庫 %1 のファイルが %2 個を超えています。これほど多くのファイルを持つデータはありません。")
                                       .arg(archivePath)
                                       .arg(MaxMembers));
    }
}

} // namespace

Status extractFlat(const QString& archivePath, const QString& folder, const TargetResolver& resolve)
{
    if (!QFileInfo(folder).isDir())
        return Status::failure(QStringLiteral("展開先のフォルダ %1 がありません。").arg(folder));
    if (QFileInfo(archivePath).size() == 0)
        return Status::failure(QStringLiteral("%1 は LHA 書庫ではありません（空のファイルです）。").arg(archivePath));
    if (Status counted = refuseTooManyMembers(archivePath); !counted)
        return counted;
    ArchiveReader reader;
    if (Status opened = reader.open(archivePath); !opened)
        return opened;
    // Every member stays on the disk until all have been read: the sizes the headers declare must fit together
    // in the room the folder's disk has now. A member's data beyond its declared size is refused by the reader.
    const auto room = winfs::freeSpaceOfHost(folder);
    std::uint64_t declared = 0;
    std::vector<std::unique_ptr<ReplacingFile>> extracted;
    for (;;) {
        const auto next = reader.next();
        if (!next)
            return next.status();
        if (!next->has_value())
            break;
        const ArchiveMember& member = **next;
        const auto name = flatMemberName(member);
        if (!name)
            return name.status();
        const auto target = resolve ? resolve(*name) : Result<QString>(folder + QLatin1Char('/') + *name);
        if (!target)
            return target.status();
        declared += member.size;
        if (room && declared > static_cast<std::uint64_t>(std::max<qint64>(*room, 0)))
            return Status::failure(
                QStringLiteral("書庫 %1 の %2 を展開できません: %3").arg(archivePath, *name, DiskFullText));

        auto out = std::make_unique<ReplacingFile>(*target);
        if (Status opened = out->open(); !opened)
            return opened;
        QFile& file = out->file();
        const Status read = reader.read(
            [&](const char* data, std::size_t size) { return out->write(data, static_cast<qint64>(size)); });
        if (!read)
            return read;
        if (member.modified != 0 && file.flush())
            file.setFileTime(
                QDateTime::fromSecsSinceEpoch(member.modified, Qt::UTC), QFileDevice::FileModificationTime);
        if (Status closed = out->close(); !closed)
            return closed;
        extracted.push_back(std::move(out));
    }
    for (const auto& file : extracted) {
        if (Status committed = file->commit(); !committed)
            return committed;
    }
    return Status::success();
}

} // namespace krm::lha
