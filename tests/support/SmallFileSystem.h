#pragma once
// A small file system of its own over a folder of the test (a tmpfs of the size asked for), to show what a
// full disk does to a writer. Mounting needs privileges that a build machine may not give: mount() then says
// so and the test skips itself (GTEST_SKIP). Unmounted when the object goes.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>

namespace krm::testing {

class SmallFileSystem {
public:
    SmallFileSystem() = default;
    ~SmallFileSystem()
    {
        if (!m_path.isEmpty())
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Mounts over hostFolder (which must exist); what the folder held is hidden until the object goes.
    bool mount(const QString& hostFolder, qint64 bytes)
    {
        const QByteArray path = QFile::encodeName(hostFolder);
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) != 0)
            return false;
        m_path = path;
        return true;
    }

private:
    QByteArray m_path;
};

} // namespace krm::testing
