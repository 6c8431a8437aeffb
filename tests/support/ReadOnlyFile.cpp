/*
 * Takes write permission away and, only if the file stays writable, sets its immutable flag;
 * m_immutable lets the destructor clear that flag before it gives the owner read and write.
 */
#include "tests/support/ReadOnlyFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace krm::testing {

ReadOnlyFile::ReadOnlyFile(QString hostPath)
    : m_path(std::move(hostPath))
{
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (QFileInfo(m_path).isWritable())
        m_immutable = setImmutable(true);
    m_effective = !QFileInfo(m_path).isWritable();
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_immutable)
        setImmutable(false);
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool ReadOnlyFile::setImmutable(bool immutable) const
{
    // A read-only open is enough for the flag calls; false when the open or either call fails.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace krm::testing
