#include "platform/ProcessLauncher.h"

#include "platform/WinFs.h"

#include <QFileInfo>
#include <QProcess>

namespace krm {
namespace {

bool isExecutableFile(const QString& host)
{
    const QFileInfo info(host);
    return info.isFile() && info.isExecutable();
}

} // namespace

Result<QString> HostProcessLauncher::executableFor(const QString& winPath)
{
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    if (isExecutableFile(*host))
        return *host;
    if (winPath.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        const auto bare = winfs::hostPath(winPath.left(winPath.size() - 4));
        if (bare && isExecutableFile(*bare))
            return *bare;
    }
    return Status::failure(
        QStringLiteral("プログラム %1 を起動できません（見つからないか実行できません）。").arg(winPath));
}

Status HostProcessLauncher::startDetached(const QString& winPath)
{
    const auto program = executableFor(winPath);
    if (!program)
        return program.status();
    if (!QProcess::startDetached(*program, {}, QFileInfo(*program).absolutePath()))
        return Status::failure(QStringLiteral("プログラム %1 を起動できません。").arg(winPath));
    return Status::success();
}

Status HostProcessLauncher::runAndWait(const QString& winPath)
{
    const auto program = executableFor(winPath);
    if (!program)
        return program.status();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setWorkingDirectory(QFileInfo(*program).absolutePath());
    process.start(*program, {});
    if (!process.waitForStarted(-1))
        return Status::failure(
            QStringLiteral("プログラム %1 を起動できません: %2").arg(winPath, process.errorString()));
    process.waitForFinished(-1);
    return Status::success();
}

} // namespace krm
