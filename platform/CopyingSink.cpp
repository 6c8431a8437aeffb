#include "platform/CopyingSink.h"

#include "platform/SystemErrorText.h"
#include "platform/WriteFailure.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace krm {
namespace {

// Large enough that a copy across file systems is not held up by system calls; bounded, and allocated once.
constexpr qsizetype BufferSize = 256 * 1024;

} // namespace

void CopyingSink::setTarget(int targetHandle, const QString& shownName)
{
    m_fd = targetHandle;
    m_shownName = shownName;
}

Status CopyingSink::append(QFile& source, qint64 length)
{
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
        return Status::failure(writeFailureText(m_shownName, error));
    }
    return length > 0 ? appendThroughBuffer(sourceFd, length) : Status::success();
}

Status CopyingSink::appendThroughBuffer(int sourceFd, qint64 length)
{
    if (m_buffer.isEmpty())
        m_buffer.resize(BufferSize);
    while (length > 0) {
        const ssize_t got
            = ::read(sourceFd, m_buffer.data(), static_cast<size_t>(std::min<qint64>(length, BufferSize)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Status::failure(QStringLiteral("読み込めません（%1）。").arg(systemErrorText(errno)));
        if (got == 0)
            return Status::failure(QStringLiteral("元のファイルが途中で終わっています。"));
        if (Status written = appendBytes(m_buffer.constData(), got); !written)
            return written;
        length -= got;
    }
    return Status::success();
}

Status CopyingSink::appendBytes(const char* data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t put = ::write(m_fd, data + done, static_cast<size_t>(size - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return Status::failure(writeFailureText(m_shownName, errno));
        done += put;
    }
    return Status::success();
}

} // namespace krm
