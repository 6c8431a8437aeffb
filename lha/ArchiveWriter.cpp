#include "lha/ArchiveWriter.h"

#include "lha/BitWriter.h"
#include "lha/Crc16.h"
#include "lha/Lh5Encoder.h"
#include "lha/MemberHeader.h"
#include "platform/Cp932.h"
#include "platform/WorkNames.h"
#include "platform/WriteFailure.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace krm::lha {
namespace {

constexpr qint64 MaxMemberSize = 0xFFFFFFFFLL;
constexpr qint64 ReadBlock = 1 << 18;

QString readError(const QString& path, const QFile& file)
{
    return QStringLiteral("%1 を読み込めません: %2").arg(path, file.errorString());
}

QString writeError(const QString& path, const QFile& file)
{
    return writeFailureText(path, file);
}

QString tooLarge(const QString& path)
{
    return QStringLiteral("%1 は 4 GiB 以上あるため書庫に入れられません。").arg(path);
}

std::uint32_t unixTime(const QFileInfo& info)
{
    const qint64 seconds = info.lastModified().toSecsSinceEpoch();
    return static_cast<std::uint32_t>(std::clamp<qint64>(seconds, 0, 0xFFFFFFFFLL));
}

struct Written {
    qint64 original = 0;
    qint64 stored = 0;
    std::uint16_t crc = 0;
    bool paid = true; // the data written is smaller than the original
};

// Compresses the source into the archive; gives up (paid false) as soon as the output reaches the size of the
// source, leaving what was written to be overwritten.
Result<Written> compress(QFile& source, QFile& archive, const QString& sourcePath, const QString& archivePath)
{
    const qint64 expected = source.size();
    Written written;
    Crc16 crc;
    BitWriter bits(archive);
    Lh5Encoder encoder(bits);
    std::vector<char> block(ReadBlock);
    for (;;) {
        const qint64 got = source.read(block.data(), ReadBlock);
        if (got < 0)
            return Result<Written>::failure(readError(sourcePath, source));
        if (got == 0)
            break;
        written.original += got;
        if (written.original > MaxMemberSize)
            return Result<Written>::failure(tooLarge(sourcePath));
        crc.update(block.data(), static_cast<std::size_t>(got));
        encoder.write(reinterpret_cast<const std::uint8_t*>(block.data()), static_cast<std::size_t>(got));
        if (!bits.ok())
            return Result<Written>::failure(writeError(archivePath, archive));
        if (static_cast<qint64>(bits.bytesWritten()) >= std::max(expected, written.original)) {
            written.paid = false;
            return written;
        }
    }
    encoder.finish();
    if (!bits.ok())
        return Result<Written>::failure(writeError(archivePath, archive));
    written.stored = static_cast<qint64>(bits.bytesWritten());
    written.crc = crc.value();
    written.paid = written.stored < written.original;
    return written;
}

// Stores the source as it is, from its start; used where compressing did not pay.
Result<Written> store(QFile& source, QFile& archive, const QString& sourcePath, const QString& archivePath)
{
    if (!source.seek(0))
        return Result<Written>::failure(readError(sourcePath, source));
    std::vector<char> block(ReadBlock);
    Crc16 crc;
    Written written;
    for (;;) {
        const qint64 got = source.read(block.data(), ReadBlock);
        if (got < 0)
            return Result<Written>::failure(readError(sourcePath, source));
        if (got == 0)
            break;
        written.original += got;
        if (written.original > MaxMemberSize)
            return Result<Written>::failure(tooLarge(sourcePath));
        crc.update(block.data(), static_cast<std::size_t>(got));
        if (archive.write(block.data(), got) != got)
            return Result<Written>::failure(writeError(archivePath, archive));
    }
    written.stored = written.original;
    written.crc = crc.value();
    return written;
}

// A member compressed ahead of its turn: its figures and, when compressing paid, the compressed bytes in a
// scratch file.
struct Packed {
    Status status;
    Written written;
    std::unique_ptr<QFile> scratch;
};

// A file beside the archive that only this process can reach: made exclusively under a work name and unnamed
// at once, so that it goes with the last handle, a killed run's included.
Result<std::unique_ptr<QFile>> openScratch(const QString& archivePath)
{
    const QFileInfo archive(archivePath);
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto file = std::make_unique<QFile>(
            archive.absolutePath() + QLatin1Char('/') + worknames::make(archive.fileName(), QStringLiteral("tmp")));
        if (file->open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
            QFile::remove(file->fileName());
            return file;
        }
        const QFileInfo taken(file->fileName());
        if (!taken.exists() && !taken.isSymLink())
            return Status::failure(QStringLiteral("%1 を作成できません: %2").arg(archivePath, file->errorString()));
    }
    return Status::failure(QStringLiteral("%1 を作成できません。").arg(archivePath));
}

Packed packAhead(const ArchiveWriter::Member& member, const QString& archivePath)
{
    Packed packed;
    QFile source(member.sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        packed.status = Status::failure(readError(member.sourcePath, source));
        return packed;
    }
    auto scratch = openScratch(archivePath);
    if (!scratch) {
        packed.status = scratch.status();
        return packed;
    }
    const auto written = compress(source, **scratch, member.sourcePath, archivePath);
    if (!written) {
        packed.status = written.status();
        return packed;
    }
    packed.written = *written;
    if (written->paid)
        packed.scratch = std::move(*scratch);
    return packed;
}

// Copies the compressed bytes of a member packed ahead into the archive.
Status copyScratch(QFile& scratch, qint64 size, QFile& archive, const QString& archivePath)
{
    if (!scratch.seek(0))
        return Status::failure(writeError(archivePath, scratch));
    std::vector<char> block(ReadBlock);
    for (qint64 left = size; left > 0;) {
        const qint64 got = scratch.read(block.data(), std::min(left, ReadBlock));
        if (got <= 0)
            return Status::failure(writeError(archivePath, scratch));
        if (archive.write(block.data(), got) != got)
            return Status::failure(writeError(archivePath, archive));
        left -= got;
    }
    return Status::success();
}

// Writes one member at the archive's end: its header with the figures open, its data, then the header again.
// packed: the member as packed ahead; none, to compress it here.
Status writeMember(QFile& archive, const QString& archivePath, const ArchiveWriter::Member& member, Packed* packed)
{
    if (packed && !packed->status)
        return packed->status;
    QFile source(member.sourcePath);
    if (!packed && !source.open(QIODevice::ReadOnly))
        return Status::failure(readError(member.sourcePath, source));

    MemberHeader header;
    header.method = "-lh5-";
    header.modified = member.modified;
    header.name = member.name;
    const qint64 headerAt = archive.pos();
    QByteArray bytes = header.encode();
    if (archive.write(bytes) != bytes.size())
        return Status::failure(writeError(archivePath, archive));
    const qint64 dataAt = archive.pos();

    Result<Written> written
        = packed ? Result<Written>(packed->written) : compress(source, archive, member.sourcePath, archivePath);
    if (written && written->paid && packed) {
        if (Status copied = copyScratch(*packed->scratch, written->stored, archive, archivePath); !copied)
            return copied;
    }
    if (written && !written->paid) {
        header.method = "-lh0-";
        if (!source.isOpen() && !source.open(QIODevice::ReadOnly))
            return Status::failure(readError(member.sourcePath, source));
        if (!archive.seek(dataAt))
            return Status::failure(writeError(archivePath, archive));
        written = store(source, archive, member.sourcePath, archivePath);
        if (written && !archive.resize(dataAt + written->stored))
            return Status::failure(writeError(archivePath, archive));
    }
    if (!written)
        return written.status();
    header.storedSize = static_cast<std::uint32_t>(written->stored);
    header.originalSize = static_cast<std::uint32_t>(written->original);
    header.crc = written->crc;
    bytes = header.encode();
    if (!archive.seek(headerAt) || archive.write(bytes) != bytes.size() || !archive.seek(dataAt + written->stored))
        return Status::failure(writeError(archivePath, archive));
    return Status::success();
}

} // namespace

ArchiveWriter::ArchiveWriter(const QString& archivePath, int threads)
    : m_archive(archivePath)
    , m_threads(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()))
{
}

Status ArchiveWriter::track(Status status)
{
    if (!status.ok())
        m_failed = true;
    return status;
}

Status ArchiveWriter::open()
{
    return track(m_archive.open());
}

Status ArchiveWriter::addFile(const QString& sourcePath, const QString& memberName)
{
    if (m_failed)
        return Status::failure(QStringLiteral("書庫の作成は中止されました。"));
    const QFileInfo info(sourcePath);
    if (!info.isFile())
        return track(Status::failure(QStringLiteral("%1 は通常のファイルではありません。").arg(sourcePath)));
    if (info.size() > MaxMemberSize)
        return track(Status::failure(tooLarge(sourcePath)));
    const auto name = cp932::encode(memberName);
    if (!name)
        return track(Status::failure(QStringLiteral("%1: %2").arg(memberName, name.message())));
    if (name->size() > MemberHeader::MaxName)
        return track(Status::failure(QStringLiteral("%1: 名前が長すぎます。").arg(memberName)));
    m_members.push_back({ sourcePath, *name, unixTime(info) });
    return Status::success();
}

// The thread of commit() writes the archive in order; helpers take the members after the one it is on. Whoever
// claims a member first packs it: the writing thread straight into the archive, a helper into a scratch file.
Status ArchiveWriter::packMembers()
{
    const std::size_t count = m_members.size();
    const QString& archivePath = m_archive.targetPath();
    QFile& archive = m_archive.file();
    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> stop { false };
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::optional<Packed>> packed(count);
    const auto help = [&] {
        while (!stop) {
            const std::size_t index = next.fetch_add(1);
            if (index >= count)
                return;
            Packed member = packAhead(m_members[index], archivePath);
            {
                const std::lock_guard lock(mutex);
                packed[index] = std::move(member);
            }
            done.notify_all();
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < std::min<std::size_t>(static_cast<std::size_t>(m_threads), count); ++i)
        helpers.emplace_back(help);

    Status status = Status::success();
    for (std::size_t index = 0; index < count && status; ++index) {
        std::size_t unclaimed = index;
        if (next.compare_exchange_strong(unclaimed, index + 1)) {
            status = writeMember(archive, archivePath, m_members[index], nullptr);
            continue;
        }
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return packed[index].has_value(); });
        Packed member = std::move(*packed[index]);
        packed[index].reset();
        lock.unlock();
        status = writeMember(archive, archivePath, m_members[index], &member);
    }
    stop = true;
    for (std::thread& helper : helpers)
        helper.join();
    return status;
}

Status ArchiveWriter::commit()
{
    if (m_failed)
        return Status::failure(QStringLiteral("書庫の作成は中止されました。"));
    if (Status packedAll = track(packMembers()); !packedAll)
        return packedAll;
    QFile& archive = m_archive.file();
    if (archive.write("\0", 1) != 1)
        return track(Status::failure(writeError(m_archive.targetPath(), archive)));
    return track(m_archive.commit());
}

} // namespace krm::lha
