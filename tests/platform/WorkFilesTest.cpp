// The work files of the programs and what comes from a medium: unpredictable work names that a later run can
// tell from the work of a running one, files of a medium read only when they are regular files reached
// without a link, and a full disk named as such.

#include "platform/ReplacingFile.h"
#include "platform/WinFs.h"
#include "platform/WorkNames.h"
#include "tests/support/LeftOverNames.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempDriveTree.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace krm {
namespace {

using testing::TempDriveTree;

TEST(WorkNames, AreUnpredictableAndTellAKilledRunsLeftoversFromARunningOnesWork)
{
    const QString first = worknames::make(QStringLiteral("kbackup.001"), QStringLiteral("tmp"));
    EXPECT_NE(first, worknames::make(QStringLiteral("kbackup.001"), QStringLiteral("tmp")));
    EXPECT_TRUE(first.startsWith(QStringLiteral(".kbackup.001~")));
    EXPECT_TRUE(worknames::isWorkNameOf(first, QStringLiteral("KBACKUP.001"), QStringLiteral("tmp")));
    EXPECT_EQ(QStringLiteral("tmp"), worknames::tagOf(first));
    EXPECT_FALSE(worknames::isLeftOver(first)); // this process is running

    const QString dead
        = testing::leftOverWorkName(QStringLiteral("GENBA001"), QStringLiteral("new"), testing::endedProcess());
    EXPECT_TRUE(worknames::isLeftOver(dead));
    EXPECT_EQ(QStringLiteral("GENBA001"), worknames::baseOf(dead));
    // A program killed while its parent has not collected it yet runs no more either.
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0)
        ::_exit(0);
    const QString unreaped = testing::leftOverWorkName(QStringLiteral("GENBA001"), QStringLiteral("new"), killed);
    for (int i = 0; i < 500 && !worknames::isLeftOver(unreaped); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(worknames::isLeftOver(unreaped));
    ::waitpid(killed, nullptr, 0);
    // The old fixed names and the office's own files are no work names.
    for (const char* name : { ".kbackup.001.part", ".kojfile.dat.part", "GENBA001.MDB", ".genbabmp" })
        EXPECT_FALSE(worknames::isWorkName(QString::fromLatin1(name))) << name;
}

TEST(WorkNames, LeftoversAreRemovedWithoutFollowingLinks)
{
    TempDriveTree tree;
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB"), "registry");
    tree.makeFolder(QStringLiteral("\\KRM\\DATA\\keep"));
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\keep\\inside"), "inside");
    const QString folder = tree.host(QStringLiteral("\\KRM\\DATA"));
    const qint64 dead = testing::endedProcess();
    const QString deadFile = testing::leftOverWorkName(QStringLiteral("GENBA001.MDB"), QStringLiteral("tmp"), dead);
    const QString deadFolder = testing::leftOverWorkName(QStringLiteral("GENBA001"), QStringLiteral("new"), dead);
    const QString running = worknames::make(QStringLiteral("GENBA002.MDB"), QStringLiteral("tmp"));
    const QString deadLink = testing::leftOverWorkName(QStringLiteral("BEXLIN.MDB"), QStringLiteral("tmp"), dead);
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\") + deadFile, "half a copy");
    tree.makeFolder(QStringLiteral("\\KRM\\DATA\\") + deadFolder);
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\") + running, "a copy being made");
    // Inside a leftover folder, a link to a folder of the office: the link goes, the folder stays.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/keep"), folder + QLatin1Char('/') + deadFolder + "/link"));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/BEXLIN.MDB"), folder + QLatin1Char('/') + deadLink));

    const auto removed = worknames::removeLeftOvers(folder);
    ASSERT_TRUE(removed.ok()) << removed.message().toStdString();
    EXPECT_EQ(2, *removed);
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected { deadLink, running, QStringLiteral("BEXLIN.MDB"), QStringLiteral("keep") };
    left.sort();
    expected.sort();
    EXPECT_EQ(expected, left);
    EXPECT_EQ("inside", tree.readFile(QStringLiteral("\\KRM\\DATA\\keep\\inside")));
    EXPECT_EQ("registry", tree.readFile(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")));
}

// A left-over folder holding names that are no UTF-8 (written by another system) goes as a whole: each name
// is removed by its bytes.
TEST(WorkNames, LeftoversWithNamesThatAreNoUtf8AreRemoved)
{
    TempDriveTree tree;
    const QString deadFolder
        = testing::leftOverWorkName(QStringLiteral("GENBA001"), QStringLiteral("new"), testing::endedProcess());
    tree.makeFolder(QStringLiteral("d:\\krmback\\") + deadFolder + QStringLiteral("\\sub"));
    const QByteArray folder = QFile::encodeName(tree.host(QStringLiteral("d:\\krmback\\") + deadFolder));
    // "図面.bmp" in CP932, and a byte that no encoding of a name starts with.
    for (const QByteArray& name : { QByteArray("/\x90\x7d\x96\xca.bmp"), QByteArray("/sub/\xff\xfe") }) {
        std::FILE* file = std::fopen((folder + name).constData(), "w");
        ASSERT_NE(nullptr, file);
        std::fclose(file);
    }
    const auto removed = worknames::removeLeftOvers(tree.host(QStringLiteral("d:\\krmback")));
    ASSERT_TRUE(removed.ok()) << removed.message().toStdString();
    EXPECT_EQ(1, *removed);
    EXPECT_FALSE(tree.exists(QStringLiteral("d:\\krmback\\") + deadFolder));
}

TEST(MediumFiles, OnlyRegularFilesReachedWithoutALinkAreRead)
{
    TempDriveTree tree;
    tree.writeFile(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB"), "the office's registry");
    tree.writeFile(QStringLiteral("d:\\krmback\\GENBA001\\kojfile.dat"), "a record");
    tree.makeFolder(QStringLiteral("d:\\krmback\\folder.001"));
    const QString set = tree.host(QStringLiteral("d:\\krmback\\GENBA001"));
    ASSERT_TRUE(QFile::link(tree.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")), set + "/kbackup.001"));
    ASSERT_TRUE(QFile::link(tree.host(QStringLiteral("c:\\KRM\\DATA")), tree.driveRoot('d') + "/krmback/GENBA002"));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(set + "/Hbackup.001").constData(), 0600));

    struct Case {
        const char* path;
        const char* refusal; // empty: read
    };
    const Case cases[] = {
        { "d:\\krmback\\GENBA001\\kojfile.dat", "" },
        { "d:\\krmback\\GENBA001\\kbackup.001", "d:\\krmback\\GENBA001\\kbackup.001 はリンクです。" },
        { "d:\\krmback\\GENBA002\\BEXLIN.MDB", "d:\\krmback\\GENBA002 はリンクです。" },
        { "d:\\krmback\\GENBA001\\Hbackup.001", "通常のファイルではありません。" },
        { "d:\\krmback\\folder.001", "通常のファイルではありません。" },
        { "d:\\krmback\\GENBA001\\none.001", "ファイルが見つかりません。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto bytes = winfs::readRegularFile(QString::fromLatin1(c.path), 1000);
        if (*c.refusal == '\0') {
            ASSERT_TRUE(bytes.ok()) << bytes.message().toStdString();
            EXPECT_EQ("a record", *bytes);
            EXPECT_TRUE(winfs::refuseLinks(QString::fromLatin1(c.path)).ok());
        } else {
            ASSERT_FALSE(bytes.ok());
            EXPECT_TRUE(bytes.message().contains(QString::fromUtf8(c.refusal))) << bytes.message().toStdString();
        }
    }
    // A file larger than asked for is refused without being read.
    const auto large = winfs::readRegularFile(QStringLiteral("d:\\krmback\\GENBA001\\kojfile.dat"), 4);
    ASSERT_FALSE(large.ok());
    EXPECT_TRUE(large.message().contains(QStringLiteral("大きすぎます"))) << large.message().toStdString();
    EXPECT_FALSE(winfs::refuseLinks(QStringLiteral("d:\\krmback\\GENBA002\\new\\deeper")).ok());
}

TEST(ReplacingFileOnAFullDisk, NamesTheFullDisk)
{
    TempDriveTree tree;
    tree.makeFolder(QStringLiteral("d:\\krmback"));
    testing::SmallFileSystem small;
    if (!small.mount(tree.host(QStringLiteral("d:\\krmback")), 256 * 1024))
        GTEST_SKIP() << "cannot mount a small file system here";
    const Status written
        = winfs::writeFileAtomically(QStringLiteral("d:\\krmback\\kojfile.dat"), QByteArray(1024 * 1024, 'x'));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(QStringLiteral("d:\\krmback\\kojfile.dat: ディスクの空き容量が足りません。"), written.message());
    // Nothing of it is left, under its name or another.
    EXPECT_TRUE(QDir(tree.host(QStringLiteral("d:\\krmback")))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

} // namespace
} // namespace krm
