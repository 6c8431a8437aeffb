#include "platform/WinFs.h"
#include "platform/Drives.h"
#include "platform/SystemErrorText.h"
#include "platform/Wildcard.h"
#include "platform/WriteFailure.h"
#include "tests/support/TempDriveTree.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>

namespace krm {
namespace {

using testing::TempDriveTree;

TEST(Wildcard, FollowsWindowsRules)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        { "HEIMEN3D", "*.*", true }, // no point, still matched by *.*
        { "kbackup.001", "*.0??", true },
        { "kbackup.012", "*.0??", true },
        { "kbackup.inf", "*.0??", false },
        { "kbackup.0", "*.0??", true }, // '?' may stand for nothing at the end
        { "kbackup.1001", "*.0??", false },
        { "GENBA001.MDB", "genba*", true },
        { "genbaORG.mdb", "GENBA*", true },
        { "Hiroi001.mdb", "genba*", false },
        { "picture.BMP", "*.bmp", true },
        { "picture.bmpx", "*.bmp", false },
        { "MokuzoData", "MokuzoData.*", true },
        { "a.b.c", "*.c", true },
        { "abc", "a?c", true },
        { "ac", "a?c", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(c.matches, matchesWildcard(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)));
    }
}

TEST(Drives, MapsLettersAndCompletesPaths)
{
    TempDriveTree tree;
    Drives& drives = Drives::instance();
    EXPECT_EQ(QStringList({ "a:", "c:", "d:" }), drives.driveList());
    EXPECT_EQ(QChar('c'), drives.currentDrive());
    EXPECT_EQ(QStringLiteral("c:\\KRM"), drives.appPath());
    EXPECT_EQ(QStringLiteral("c:\\KRM\\DATA\\x.mdb"), drives.absolute(QStringLiteral("\\KRM\\DATA\\x.mdb")));
    EXPECT_EQ(QStringLiteral("d:\\krmback"), drives.absolute(QStringLiteral("D:\\krmback\\GENBA001\\..")));
    // ".." at the root stays at the root: no path leaves its drive.
    EXPECT_EQ(QStringLiteral("c:\\etc\\passwd"), drives.absolute(QStringLiteral("\\..\\..\\etc\\passwd")));
    EXPECT_TRUE(drives.isReady('D'));
    EXPECT_FALSE(drives.isMapped('e'));
}

TEST(Drives, KeepsACurrentFolderPerDrive)
{
    TempDriveTree tree;
    tree.makeFolder(QStringLiteral("c:\\krmlha\\Heimen"));
    tree.makeFolder(QStringLiteral("d:\\work"));
    Drives& drives = Drives::instance();
    ASSERT_TRUE(drives.setCurrentFolder(QStringLiteral("\\KRMLHA\\heimen")).ok());
    ASSERT_TRUE(drives.setCurrentFolder(QStringLiteral("d:\\work")).ok());
    EXPECT_EQ(QChar('c'), drives.currentDrive());
    EXPECT_EQ(QStringLiteral("c:\\KRMLHA\\heimen.lzh"), drives.absolute(QStringLiteral("..\\heimen.lzh")));
    EXPECT_EQ(QStringLiteral("d:\\work\\x"), drives.absolute(QStringLiteral("d:x")));
    EXPECT_FALSE(drives.setCurrentFolder(QStringLiteral("\\no\\such")).ok());
    EXPECT_EQ(QStringLiteral("\\KRMLHA\\heimen"), drives.currentFolder('c'));
}

TEST(WinFs, MatchesNamesWithoutRegardToCase)
{
    TempDriveTree tree;
    ASSERT_TRUE(winfs::ensureFolder(QStringLiteral("\\KRM\\DATA")).ok());
    ASSERT_TRUE(winfs::writeFileAtomically(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT"), "record").ok());
    const auto read = winfs::readFile(QStringLiteral("\\krm\\data\\kojfile.dat"));
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    EXPECT_EQ(QByteArray("record"), *read);
    // One file, in its first spelling.
    EXPECT_EQ(QStringList({ "KOJFILE.DAT" }), *winfs::list(QStringLiteral("c:\\krm\\data\\*.*")));
    ASSERT_TRUE(winfs::writeFileAtomically(QStringLiteral("\\krm\\data\\kojfile.dat"), "second").ok());
    EXPECT_EQ(QStringList({ "KOJFILE.DAT" }), *winfs::list(QStringLiteral("c:\\krm\\data\\*.*")));
    EXPECT_EQ(QByteArray("second"), tree.readFile(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT")));
    EXPECT_TRUE(QFile::exists(tree.driveRoot('c') + "/KRM/DATA/KOJFILE.DAT"));
}

TEST(WinFs, EmptiesAFolderMadeInAnotherSpelling)
{
    TempDriveTree tree;
    ASSERT_TRUE(winfs::makeFolder(QStringLiteral("c:\\KrmLha")).ok());
    ASSERT_TRUE(winfs::makeFolder(QStringLiteral("c:\\KrmLha\\Heimen")).ok());
    EXPECT_FALSE(winfs::makeFolder(QStringLiteral("c:\\krmlha")).ok()); // MkDir of an existing folder fails
    for (const char* name : { "HEIMEN2DataFile00", "HEIMEN2DataFile12.dat", "HEIMEN3D" })
        tree.writeFile(QStringLiteral("c:\\KrmLha\\Heimen\\") + name, "x");
    const auto removed = winfs::removeMatching(QStringLiteral("c:\\krmlha\\heimen\\*.*"));
    ASSERT_TRUE(removed.ok()) << removed.message().toStdString();
    EXPECT_EQ(3, *removed);
    EXPECT_TRUE(winfs::list(QStringLiteral("c:\\krmlha\\heimen\\*.*"))->isEmpty());
    EXPECT_TRUE(winfs::folderExists(QStringLiteral("c:\\KRMLHA\\HEIMEN")));
    EXPECT_EQ(QStringList({ "KrmLha" }), *winfs::list(QStringLiteral("c:\\*"), winfs::Entries::Folders));
}

TEST(WinFs, ListsRegularFilesUnlessFoldersAreAsked)
{
    TempDriveTree tree;
    tree.makeFolder(QStringLiteral("\\KRM\\DATA\\GENBA001"));
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\Hiroi001.mdb"), "x");
    EXPECT_TRUE(winfs::list(QStringLiteral("\\KRM\\DATA\\genba*"))->isEmpty());
    EXPECT_EQ(
        QStringList({ "GENBA001" }), *winfs::list(QStringLiteral("\\KRM\\DATA\\genba*"), winfs::Entries::Folders));
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\genba002.mdb"), "x");
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\.hidden"), "x");
    EXPECT_EQ(QStringList({ "genba002.mdb" }), *winfs::list(QStringLiteral("\\KRM\\DATA\\genba*")));
    EXPECT_EQ(QStringList({ "GENBA001", "genba002.mdb", "Hiroi001.mdb" }),
        *winfs::list(QStringLiteral("\\KRM\\DATA\\*.*"), winfs::Entries::FilesAndFolders));
    // A folder that does not exist lists nothing; it is no error.
    EXPECT_TRUE(winfs::list(QStringLiteral("\\nowhere\\*.*"))->isEmpty());
}

TEST(WinFs, FileExistsOnlyForRegularReadableFiles)
{
    TempDriveTree tree;
    tree.makeFolder(QStringLiteral("\\KRM\\DATA\\GENBA001"));
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB"), "x");
    EXPECT_TRUE(winfs::fileExists(QStringLiteral("\\krm\\data\\bexlin.mdb")));
    EXPECT_FALSE(winfs::fileExists(QStringLiteral("\\KRM\\DATA\\GENBA001")));
    EXPECT_FALSE(winfs::fileExists(QStringLiteral("\\KRM\\DATA\\missing.mdb")));
    EXPECT_FALSE(winfs::fileExists(QStringLiteral("e:\\KRM\\DATA\\BEXLIN.MDB")));
}

TEST(WinFs, CopyReplacesTheTargetWhole)
{
    TempDriveTree tree;
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\kbackup.mdb"), "new");
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB"), "an older, longer file");
    ASSERT_TRUE(
        winfs::copyFile(QStringLiteral("\\krm\\data\\kbackup.mdb"), QStringLiteral("\\KRM\\DATA\\genba001.mdb")).ok());
    EXPECT_EQ(QByteArray("new"), tree.readFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")));
    EXPECT_EQ(QStringList({ "GENBA001.MDB", "kbackup.mdb" }), *winfs::list(QStringLiteral("\\KRM\\DATA\\*.*")));
    // A failed copy leaves the target as it was.
    EXPECT_FALSE(
        winfs::copyFile(QStringLiteral("\\KRM\\DATA\\missing"), QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")).ok());
    EXPECT_EQ(QByteArray("new"), tree.readFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")));
}

TEST(WinFs, ReplaceGivesTheFileTheTargetsNameInItsOwnSpelling)
{
    TempDriveTree tree;
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\Compact.mdb"), "new");
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\HIROIKHN.MDB"), "old");
    ASSERT_TRUE(
        winfs::replaceFile(QStringLiteral("\\KRM\\DATA\\compact.mdb"), QStringLiteral("\\KRM\\DATA\\Hiroikhn.mdb"))
            .ok());
    EXPECT_EQ(QStringList({ "HIROIKHN.MDB" }), *winfs::list(QStringLiteral("\\KRM\\DATA\\*.*")));
    EXPECT_EQ(QByteArray("new"), tree.readFile(QStringLiteral("\\KRM\\DATA\\HIROIKHN.MDB")));

    // Without a target the file is simply renamed; a missing source or a folder as the target fails.
    ASSERT_TRUE(
        winfs::replaceFile(QStringLiteral("\\KRM\\DATA\\HIROIKHN.MDB"), QStringLiteral("\\KRM\\DATA\\New.mdb")).ok());
    EXPECT_EQ(QStringList({ "New.mdb" }), *winfs::list(QStringLiteral("\\KRM\\DATA\\*.*")));
    EXPECT_FALSE(
        winfs::replaceFile(QStringLiteral("\\KRM\\DATA\\missing"), QStringLiteral("\\KRM\\DATA\\New.mdb")).ok());
    tree.makeFolder(QStringLiteral("\\KRM\\DATA\\Bak"));
    EXPECT_FALSE(winfs::replaceFile(QStringLiteral("\\KRM\\DATA\\New.mdb"), QStringLiteral("\\KRM\\DATA\\bak")).ok());
    EXPECT_EQ(QByteArray("new"), tree.readFile(QStringLiteral("\\KRM\\DATA\\New.mdb")));
}

TEST(WinFs, TrailingBlanksAndPointsOfANameAreDroppedAsOnWindows)
{
    TempDriveTree tree;
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB"), "site");
    for (const char* name : { "GENBA002.MDB ", "GENBA002.MDB.", "GENBA002.MDB . ", "genba002.mdb  " }) {
        SCOPED_TRACE(name);
        const QString path = QStringLiteral("\\KRM\\DATA\\") + QString::fromLatin1(name);
        EXPECT_TRUE(winfs::fileExists(path));
        EXPECT_EQ(tree.host(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB")), *winfs::hostPath(path));
    }
    EXPECT_TRUE(winfs::folderExists(QStringLiteral("\\KRM \\DATA.")));
    EXPECT_FALSE(winfs::hostPath(QStringLiteral("\\KRM\\DATA\\ . ")).ok());
}

TEST(WinFs, ACopyKeepsTheSourcesModificationTime)
{
    TempDriveTree tree;
    tree.writeFile(QStringLiteral("\\from.bmp"), "picture");
    const QDateTime stamp = QDateTime(QDate(2021, 4, 5), QTime(6, 7, 8), Qt::UTC);
    {
        QFile source(tree.host(QStringLiteral("\\from.bmp")));
        ASSERT_TRUE(source.open(QIODevice::ReadWrite));
        ASSERT_TRUE(source.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(winfs::copyFile(QStringLiteral("\\from.bmp"), QStringLiteral("\\to.bmp")).ok());
    EXPECT_EQ(stamp, QFileInfo(tree.host(QStringLiteral("\\to.bmp"))).lastModified().toUTC());
}

TEST(WinFs, BadPathsFailWithAMessage)
{
    TempDriveTree tree;
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB"), "x");
    struct Case {
        const char* what;
        Status status;
    };
    const Case cases[] = {
        { "unmapped drive", winfs::writeFileAtomically(QStringLiteral("e:\\x.txt"), "x") },
        { "component that is a file",
            winfs::writeFileAtomically(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB\\x.txt"), "x") },
        { "folder under a file", winfs::ensureFolder(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB\\sub")) },
        { "refused character", winfs::writeFileAtomically(QStringLiteral("\\KRM\\DATA\\a|b"), "x") },
        { "missing parent", winfs::makeFolder(QStringLiteral("\\no\\such\\folder")) },
        { "missing file", winfs::removeFile(QStringLiteral("\\KRM\\DATA\\none")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.status.ok());
        EXPECT_FALSE(c.status.message().isEmpty());
    }
    EXPECT_EQ(QByteArray("x"), tree.readFile(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")));
}

// The boxes are Japanese: the system's reasons are too, whatever the locale.
TEST(WinFs, TheSystemsReasonsAreSaidInJapanese)
{
    for (const int error : { EACCES, EPERM, EROFS, ENOENT, ENOTDIR, EISDIR, ENOSPC, EIO, EXDEV, EBUSY, ELOOP }) {
        const QString text = systemErrorText(error);
        EXPECT_FALSE(text.isEmpty()) << error;
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
    }
    EXPECT_EQ(QStringLiteral("システムエラー 200"), systemErrorText(200));
    EXPECT_EQ(QStringLiteral("GENBA001.MDB: 書き込めません（書き込みできないドライブです）。"),
        writeFailureText(QStringLiteral("GENBA001.MDB"), EROFS));

    TempDriveTree tree;
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB"), "x");
    EXPECT_EQ(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB\\x.txt を作成できません: フォルダではありません"),
        winfs::writeFileAtomically(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB\\x.txt"), "x").message());
}

TEST(WinFs, DriveThatIsNotReady)
{
    TempDriveTree tree;
    tree.setDriveReady('a', false);
    EXPECT_FALSE(Drives::instance().isReady('a'));
    EXPECT_TRUE(Drives::instance().isMapped('a'));
    const auto listing = winfs::list(QStringLiteral("a:\\krmback\\*.*"));
    ASSERT_FALSE(listing.ok());
    EXPECT_TRUE(listing.message().contains(QStringLiteral("準備ができていません")));
    EXPECT_FALSE(winfs::fileExists(QStringLiteral("a:\\krmback\\GENBA001\\kojfile.dat")));
    tree.setDriveReady('a', true);
    EXPECT_TRUE(winfs::list(QStringLiteral("a:\\krmback\\*.*")).ok());
}

} // namespace
} // namespace krm
