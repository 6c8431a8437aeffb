#include "backupset/FileVolumeSink.h"

#include "platform/WinFs.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace krm {
namespace {

// Large enough that a copy across file systems is not held up by system calls; bounded, and allocated once.
constexpr qsizetype kBufferSize = 256 * 1024;

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Status syncFolder(const QString& hostFolder)
{
    const int fd = ::open(QFile::encodeName(hostFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Status::success(); // nothing to sync through; the rename itself has happened
    const int result = ::fsync(fd);
    ::close(fd);
    return result == 0 || errno == EINVAL ? Status::success() : Status::failure(systemMessage(errno));
}

} // namespace

FileVolumeSink::~FileVolumeSink()
{
    abandon();
}

Status FileVolumeSink::writeFailure(int error) const
{
    if (error == ENOSPC || error == EDQUOT)
        return Status::failure(QStringLiteral("%1: ディスクの空き容量が足りません。").arg(m_winPath));
    return Status::failure(QStringLiteral("%1: 書き込めません（%2）。").arg(m_winPath, systemMessage(error)));
}

Status FileVolumeSink::begin(const QString& winPath)
{
    abandon();
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    m_winPath = winPath;
    m_targetHost = *host;
    const QFileInfo target(m_targetHost);
    m_partHost = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    m_fd = ::open(QFile::encodeName(m_partHost).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        const int error = errno;
        m_partHost.clear();
        return writeFailure(error);
    }
    return Status::success();
}

Status FileVolumeSink::append(QFile& source, qint64 length)
{
    if (m_fd < 0)
        return Status::failure(QStringLiteral("%1: 書き込みが始まっていません。").arg(m_winPath));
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
        return writeFailure(error);
    }
    return length > 0 ? appendThroughBuffer(sourceFd, length) : Status::success();
}

Status FileVolumeSink::appendThroughBuffer(int sourceFd, qint64 length)
{
    if (m_buffer.isEmpty())
        m_buffer.resize(kBufferSize);
    while (length > 0) {
        const ssize_t got
            = ::read(sourceFd, m_buffer.data(), static_cast<size_t>(std::min<qint64>(length, kBufferSize)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Status::failure(QStringLiteral("読み込めません（%1）。").arg(systemMessage(errno)));
        if (got == 0)
            return Status::failure(QStringLiteral("元のファイルが途中で終わっています。"));
        const Status written = writeAll(m_buffer.constData(), got);
        if (!written)
            return written;
        length -= got;
    }
    return Status::success();
}

Status FileVolumeSink::appendBytes(const QByteArray& bytes)
{
    if (m_fd < 0)
        return Status::failure(QStringLiteral("%1: 書き込みが始まっていません。").arg(m_winPath));
    return writeAll(bytes.constData(), bytes.size());
}

Status FileVolumeSink::writeAll(const char* data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t put = ::write(m_fd, data + done, static_cast<size_t>(size - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return writeFailure(errno);
        done += put;
    }
    return Status::success();
}

Status FileVolumeSink::commit(bool durable)
{
    if (m_fd < 0)
        return Status::failure(QStringLiteral("%1: 書き込みが始まっていません。").arg(m_winPath));
    if (durable && ::fsync(m_fd) != 0) {
        const Status failure = writeFailure(errno);
        abandon();
        return failure;
    }
    // close reports a write the medium could not take after all.
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        const Status failure = writeFailure(errno);
        abandon();
        return failure;
    }
    if (std::rename(QFile::encodeName(m_partHost).constData(), QFile::encodeName(m_targetHost).constData()) != 0) {
        const Status failure = writeFailure(errno);
        abandon();
        return failure;
    }
    m_partHost.clear();
    return durable ? syncFolder(QFileInfo(m_targetHost).absolutePath()) : Status::success();
}

void FileVolumeSink::abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_partHost.isEmpty()) {
        ::unlink(QFile::encodeName(m_partHost).constData());
        m_partHost.clear();
    }
}

} // namespace krm
