#include "platform/ProcessLauncher.h"
#include "platform/SingleInstance.h"
#include "tests/support/TempDriveTree.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace krm {
namespace {

using testing::TempDriveTree;

void writeScript(const TempDriveTree& tree, const QString& winPath, const QByteArray& body)
{
    tree.writeFile(winPath, "#!/bin/sh\n" + body);
    QFile::setPermissions(tree.host(winPath), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool waitForFile(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        if (QFile::exists(path))
            return true;
        QThread::msleep(20);
    }
    return false;
}

TEST(ProcessLauncher, StartsTheDatabaseToolDetached)
{
    TempDriveTree tree;
    const QString marker = tree.root() + "/db-started";
    writeScript(tree, QStringLiteral("\\KRM\\DBTOOL\\DB.exe"), "touch '" + marker.toUtf8() + "'\n");
    HostProcessLauncher launcher;
    ASSERT_TRUE(launcher.startDetached(QStringLiteral("\\krm\\dbtool\\db.exe")).ok());
    EXPECT_TRUE(waitForFile(marker));
}

TEST(ProcessLauncher, WaitsForTheTransmissionProgramToEnd)
{
    TempDriveTree tree;
    const QString marker = tree.root() + "/sent";
    // The program sees the drive map of its caller; it is found without the ".exe" too.
    writeScript(
        tree, QStringLiteral("\\krm\\QVSENDBF"), "sleep 0.3\necho \"$KRM_DRIVES\" > '" + marker.toUtf8() + "'\n");
    HostProcessLauncher launcher;
    ASSERT_TRUE(launcher.runAndWait(QStringLiteral("\\krm\\QVSENDBF.exe")).ok());
    ASSERT_TRUE(QFile::exists(marker)); // written before the wait returned
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(tree.driveRoot('c').toUtf8()));
}

TEST(ProcessLauncher, MissingOrNotExecutableProgramsFail)
{
    TempDriveTree tree;
    tree.writeFile(QStringLiteral("\\KRM\\DBTOOL\\DB.exe"), "not a program");
    HostProcessLauncher launcher;
    EXPECT_FALSE(launcher.startDetached(QStringLiteral("\\KRM\\DBTOOL\\DB.exe")).ok());
    EXPECT_FALSE(launcher.runAndWait(QStringLiteral("\\krm\\QVSENDBF.exe")).ok());
    EXPECT_FALSE(launcher.runAndWait(QStringLiteral("e:\\krm\\QVSENDBF.exe")).ok());
}

TEST(SingleInstance, RefusesASecondCopyAndForgetsACrashedOne)
{
    TempDriveTree tree;
    {
        auto first = SingleInstance::acquire(QStringLiteral("Velmo"));
        ASSERT_TRUE(first.ok()) << first.message().toStdString();
        EXPECT_TRUE(SingleInstance::isRunning(QStringLiteral("Velmo")));
        EXPECT_FALSE(SingleInstance::isRunning(QStringLiteral("Lunder")));
    }
    EXPECT_FALSE(SingleInstance::isRunning(QStringLiteral("Velmo")));

    // A copy that dies without letting go of the lock.
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t child = fork();
    if (child == 0) {
        auto held = SingleInstance::acquire(QStringLiteral("Velmo"));
        char byte = held.ok() ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1); // a parent that gets no byte fails the test
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(1, read(ready[0], &byte, 1));
    EXPECT_EQ('y', byte);
    EXPECT_TRUE(SingleInstance::isRunning(QStringLiteral("Velmo")));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(SingleInstance::isRunning(QStringLiteral("Velmo")));
    close(ready[0]);
    close(ready[1]);
}

} // namespace
} // namespace krm
