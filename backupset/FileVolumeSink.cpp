#include "backupset/FileVolumeSink.h"

#include "platform/ReplacingFile.h"
#include "platform/WinFs.h"
#include "platform/WriteFailure.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace krm {
namespace {

// Large enough that a copy across file systems is not held up by system calls; bounded, and allocated once.
constexpr qsizetype BufferSize = 256 * 1024;

} // namespace

FileVolumeSink::FileVolumeSink() = default;

FileVolumeSink::~FileVolumeSink()
{
    abandon();
}

Status FileVolumeSink::notBegun() const
{
    return Status::failure(QStringLiteral("%1: 書き込みが始まっていません。").arg(m_winPath));
}

Status FileVolumeSink::begin(const QString& winPath)
{
    abandon();
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    m_winPath = winPath;
    auto file = std::make_unique<ReplacingFile>(*host, winPath);
    if (Status opened = file->open(); !opened)
        return opened;
    m_fd = file->file().handle();
    m_file = std::move(file);
    return Status::success();
}

Status FileVolumeSink::append(QFile& source, qint64 length)
{
    if (!m_file)
        return notBegun();
    const int sourceFd = source.handle();
    while (length > 0 && m_kernelCopy) {
        const ssize_t copied = ::copy_file_range(sourceFd, nullptr, m_fd, nullptr, static_cast<size_t>(length), 0);
        if (copied > 0) {
            length -= copied;
            continue;
        }
        if (copied == 0)
            return Status::failure(QStringLiteral("元のファイルが途中で終わっています。"));
        const int error = errno;
        if (error == EINTR)
            continue;
        // Different file systems, or one that cannot copy by itself: go through the buffer from here on.
        if (error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF) {
            m_kernelCopy = false;
            break;
        }
        return Status::failure(writeFailureText(m_winPath, error));
    }
    return length > 0 ? appendThroughBuffer(sourceFd, length) : Status::success();
}

Status FileVolumeSink::appendThroughBuffer(int sourceFd, qint64 length)
{
    if (m_buffer.isEmpty())
        m_buffer.resize(BufferSize);
    while (length > 0) {
        const ssize_t got
            = ::read(sourceFd, m_buffer.data(), static_cast<size_t>(std::min<qint64>(length, BufferSize)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Status::failure(
                QStringLiteral("読み込めません（%1）。").arg(QString::fromLocal8Bit(std::strerror(errno))));
        if (got == 0)
            return Status::failure(QStringLiteral("元のファイルが途中で終わっています。"));
        if (Status written = writeAll(m_buffer.constData(), got); !written)
            return written;
        length -= got;
    }
    return Status::success();
}

Status FileVolumeSink::appendBytes(const QByteArray& bytes)
{
    if (!m_file)
        return notBegun();
    return writeAll(bytes.constData(), bytes.size());
}

Status FileVolumeSink::writeAll(const char* data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t put = ::write(m_fd, data + done, static_cast<size_t>(size - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return Status::failure(writeFailureText(m_winPath, errno));
        done += put;
    }
    return Status::success();
}

Status FileVolumeSink::commit(bool durable)
{
    if (!m_file)
        return notBegun();
    const Status committed
        = m_file->commit(durable ? ReplacingFile::Durability::Synced : ReplacingFile::Durability::Normal);
    m_file.reset();
    m_fd = -1;
    return committed;
}

void FileVolumeSink::abandon()
{
    // The work file goes with it.
    m_file.reset();
    m_fd = -1;
}

} // namespace krm
