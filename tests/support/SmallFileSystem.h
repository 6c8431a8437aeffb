#pragma once
// A small file system of its own over a folder of the test (a tmpfs of the size asked for), to show what a
// full disk does to a writer. Mounting needs privileges that a build machine may not give: mount() then says
// so and the test skips itself (GTEST_SKIP). Unmounted when the object goes.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>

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

    // Mounts over hostFolder (which must exist); what the folder held is hidden until the object goes. One
    // mounted read only can be read but nothing written into it, whoever the writer is.
    enum class Access { ReadWrite, ReadOnly };
    bool mount(const QString& hostFolder, qint64 bytes, Access access = Access::ReadWrite)
    {
        const QByteArray path = QFile::encodeName(hostFolder);
        const QByteArray options = "size=" + QByteArray::number(bytes);
        const unsigned long flags = access == Access::ReadOnly ? MS_RDONLY : 0;
        if (::mount("tmpfs", path.constData(), "tmpfs", flags, options.constData()) != 0)
            return false;
        m_path = path;
        return true;
    }

    // Takes all but `room` bytes of the mounted file system with a file of that name, so that it is full but
    // for that room.
    bool fillLeaving(qint64 room, const QString& fileName = QStringLiteral("filler"))
    {
        QFile file(QFile::decodeName(m_path) + u'/' + fileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'x');
        while (file.write(block) == block.size() && file.flush()) { }
        file.close();
        // tmpfs counts whole pages: give back what the room needs.
        return file.resize(std::max<qint64>(0, file.size() - room));
    }

private:
    QByteArray m_path;
};

} // namespace krm::testing
