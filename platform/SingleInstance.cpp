#include "platform/SingleInstance.h"

#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace krm {
namespace {

QString lockPath(const QString& programName)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/krm-%1-%2.lock").arg(programName).arg(getuid());
}

} // namespace

SingleInstance::~SingleInstance()
{
    ::close(m_fd);
}

Result<std::shared_ptr<SingleInstance>> SingleInstance::acquire(const QString& programName)
{
    const QByteArray path = QFile::encodeName(lockPath(programName));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Status::failure(QStringLiteral("%1 の起動確認ができません。").arg(programName));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Status::failure(QStringLiteral("%1 は既に起動しています。").arg(programName));
    }
    return std::shared_ptr<SingleInstance>(new SingleInstance(fd));
}

bool SingleInstance::isRunning(const QString& programName)
{
    return !acquire(programName).ok();
}

} // namespace krm
