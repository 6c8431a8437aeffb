#include "lha/ArchiveWriter.h"

#include "lha/BitWriter.h"
#include "lha/Crc16.h"
#include "lha/Lh5Encoder.h"
#include "lha/MemberHeader.h"
#include "platform/Cp932.h"
#include "platform/WriteFailure.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace krm::lha {
namespace {

constexpr qint64 kMaxMemberSize = 0xFFFFFFFFLL;
constexpr qint64 kReadBlock = 1 << 18;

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
    std::vector<char> block(kReadBlock);
    for (;;) {
        const qint64 got = source.read(block.data(), kReadBlock);
        if (got < 0)
            return Result<Written>::failure(readError(sourcePath, source));
        if (got == 0)
            break;
        written.original += got;
        if (written.original > kMaxMemberSize)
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
    std::vector<char> block(kReadBlock);
    Crc16 crc;
    Written written;
    for (;;) {
        const qint64 got = source.read(block.data(), kReadBlock);
        if (got < 0)
            return Result<Written>::failure(readError(sourcePath, source));
        if (got == 0)
            break;
        written.original += got;
        if (written.original > kMaxMemberSize)
            return Result<Written>::failure(tooLarge(sourcePath));
        crc.update(block.data(), static_cast<std::size_t>(got));
        if (archive.write(block.data(), got) != got)
            return Result<Written>::failure(writeError(archivePath, archive));
    }
    written.stored = written.original;
    written.crc = crc.value();
    return written;
}

} // namespace

ArchiveWriter::ArchiveWriter(const QString& archivePath)
    : m_archive(archivePath)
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
    const QString& archivePath = m_archive.targetPath();
    QFile& archive = m_archive.file();

    const QFileInfo info(sourcePath);
    if (!info.isFile())
        return track(Status::failure(QStringLiteral("%1 は通常のファイルではありません。").arg(sourcePath)));
    if (info.size() > kMaxMemberSize)
        return track(Status::failure(tooLarge(sourcePath)));
    const auto name = cp932::encode(memberName);
    if (!name)
        return track(Status::failure(QStringLiteral("%1: %2").arg(memberName, name.message())));
    if (name->size() > MemberHeader::kMaxName)
        return track(Status::failure(QStringLiteral("%1: 名前が長すぎます。").arg(memberName)));
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return track(Status::failure(readError(sourcePath, source)));

    MemberHeader header;
    header.method = "-lh5-";
    header.modified = unixTime(info);
    header.name = *name;
    const qint64 headerAt = archive.pos();
    QByteArray bytes = header.encode();
    if (archive.write(bytes) != bytes.size())
        return track(Status::failure(writeError(archivePath, archive)));
    const qint64 dataAt = archive.pos();

    auto written = compress(source, archive, sourcePath, archivePath);
    if (written && !written->paid) {
        header.method = "-lh0-";
        if (!archive.seek(dataAt))
            return track(Status::failure(writeError(archivePath, archive)));
        written = store(source, archive, sourcePath, archivePath);
        if (written && !archive.resize(dataAt + written->stored))
            return track(Status::failure(writeError(archivePath, archive)));
    }
    if (!written)
        return track(written.status());
    header.storedSize = static_cast<std::uint32_t>(written->stored);
    header.originalSize = static_cast<std::uint32_t>(written->original);
    header.crc = written->crc;
    bytes = header.encode();
    if (!archive.seek(headerAt) || archive.write(bytes) != bytes.size() || !archive.seek(dataAt + written->stored))
        return track(Status::failure(writeError(archivePath, archive)));
    return Status::success();
}

Status ArchiveWriter::commit()
{
    if (m_failed)
        return Status::failure(QStringLiteral("書庫の作成は中止されました。"));
    QFile& archive = m_archive.file();
    if (archive.write("\0", 1) != 1)
        return track(Status::failure(writeError(m_archive.targetPath(), archive)));
    return track(m_archive.commit());
}

} // namespace krm::lha
