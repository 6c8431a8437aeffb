// The host steps of a folder taking another's place: each does what it says or fails naming the entry, and a
// name that is taken, or a swap the file system cannot make, is told apart with nothing moved.

#include "platform/FolderSwap.h"
#include "tests/support/EachFileSystem.h"
#include "tests/support/RenameStop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace krm {
namespace {

class FolderSwapTest : public ::testing::Test {
protected:
    QString at(const char* name) const { return root.path() + QLatin1Char('/') + QString::fromUtf8(name); }
    void write(const char* name, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(at(name)).absolutePath());
        QFile file(at(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const char* name) const
    {
        QFile file(at(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    }

    QTemporaryDir root;
};

TEST_F(FolderSwapTest, EntriesAreToldApartWithoutFollowingALink)
{
    write("set/kbackup.001", "volume");
    ASSERT_TRUE(QFile::link(at("set"), at("link")));
    EXPECT_EQ(folderswap::Entry::Folder, folderswap::entryAt(at("set")));
    EXPECT_EQ(folderswap::Entry::Other, folderswap::entryAt(at("set/kbackup.001")));
    EXPECT_EQ(folderswap::Entry::Other, folderswap::entryAt(at("link")));
    EXPECT_EQ(folderswap::Entry::None, folderswap::entryAt(at("none")));
}

TEST_F(FolderSwapTest, ANewFolderIsNeverOneThatWasThere)
{
    EXPECT_TRUE(folderswap::makeNewFolder(at("new"), QStringLiteral("d:\\krmback\\new")).ok());
    const Status again = folderswap::makeNewFolder(at("new"), QStringLiteral("d:\\krmback\\new"));
    EXPECT_FALSE(again.ok());
    EXPECT_TRUE(again.message().startsWith(QStringLiteral("d:\\krmback\\new: フォルダを作成できません（")))
        << again.message().toStdString();
    ASSERT_TRUE(QFile::link(at("elsewhere"), at("planted")));
    EXPECT_FALSE(folderswap::makeNewFolder(at("planted"), QStringLiteral("planted")).ok());
    EXPECT_FALSE(QFileInfo::exists(at("elsewhere")));
}

TEST_F(FolderSwapTest, TwoFoldersAreSwappedInOneStep)
{
    write("one/a", "1");
    write("two/b", "2");
    const auto swapped = folderswap::exchange(at("one"), at("two"), QStringLiteral("one"));
    ASSERT_TRUE(swapped.ok()) << swapped.message().toStdString();
    ASSERT_TRUE(*swapped); // the test folder's file system can
    EXPECT_EQ("2", read("one/b"));
    EXPECT_EQ("1", read("two/a"));
    const auto missing = folderswap::exchange(at("one"), at("none"), QStringLiteral("d:\\krmback\\GENBA001"));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.message().startsWith(QStringLiteral("d:\\krmback\\GENBA001: 入れ替えられません（")));
    EXPECT_EQ("2", read("one/b"));
}

// On a file system that knows neither one-step swap nor one-step refusal (RenameStop.h), the swap says so with
// nothing moved, and a rename tests the name first.
using FolderSwapOnEachFileSystemTest = testing::OnEachFileSystem<FolderSwapTest>;
INSTANTIATE_TEST_SUITE_P(Renames, FolderSwapOnEachFileSystemTest, ::testing::Bool(), testing::fileSystemName);

TEST_F(FolderSwapTest, WithoutASwapInOneStepNothingMoves)
{
    write("one/a", "1");
    write("two/b", "2");
    testing::renameInTwoSteps(true);
    const auto swapped = folderswap::exchange(at("one"), at("two"), QStringLiteral("one"));
    testing::renameInTwoSteps(false);
    ASSERT_TRUE(swapped.ok()) << swapped.message().toStdString();
    EXPECT_FALSE(*swapped);
    EXPECT_EQ("1", read("one/a"));
    EXPECT_EQ("2", read("two/b"));
}

TEST_P(FolderSwapOnEachFileSystemTest, ARenameNeverReplacesWhatIsThere)
{
    struct Case {
        const char* name;
        const char* taker; // what holds the name already; none: it is free
        bool folder;
        bool renamed;
    };
    const Case cases[] = {
        { "a free name", nullptr, false, true },
        { "a folder in its place", "taken/x", true, false },
        { "a file in its place", "taken", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root.path()).removeRecursively();
        QDir().mkpath(root.path());
        write("from/kbackup.001", "volume");
        if (c.taker)
            write(c.taker, "theirs");
        const auto moved = folderswap::renameUnlessTaken(at("from"), at("taken"), QStringLiteral("taken"));
        ASSERT_TRUE(moved.ok()) << moved.message().toStdString();
        EXPECT_EQ(c.renamed, *moved);
        EXPECT_EQ(c.renamed ? QByteArray("volume") : QByteArray("missing"), read("taken/kbackup.001"));
        EXPECT_EQ(c.renamed ? QByteArray("missing") : QByteArray("volume"), read("from/kbackup.001"));
        if (c.taker) {
            EXPECT_EQ("theirs", read(c.taker));
        }
    }
    const auto gone = folderswap::renameUnlessTaken(at("none"), at("other"), QStringLiteral("d:\\krmback\\other"));
    EXPECT_FALSE(gone.ok());
    EXPECT_TRUE(gone.message().startsWith(QStringLiteral("d:\\krmback\\other: 名前を付けられません（")));
}

// A file takes a free name whole, never a taken one; where the file system cannot refuse in one step, through a
// second name.
TEST_P(FolderSwapOnEachFileSystemTest, AFileIsRenamedOnlyToAFreeName)
{
    write("work.tmp", "new document");
    const auto named = folderswap::renameUnlessTaken(at("work.tmp"), at("doc.pdf"), QStringLiteral("doc.pdf"));
    ASSERT_TRUE(named.ok()) << named.message().toStdString();
    EXPECT_TRUE(*named);
    EXPECT_EQ("new document", read("doc.pdf"));
    EXPECT_EQ("missing", read("work.tmp"));

    write("work.tmp", "another document");
    const auto taken = folderswap::renameUnlessTaken(at("work.tmp"), at("doc.pdf"), QStringLiteral("doc.pdf"));
    ASSERT_TRUE(taken.ok()) << taken.message().toStdString();
    EXPECT_FALSE(*taken);
    EXPECT_EQ("new document", read("doc.pdf"));
    EXPECT_EQ("another document", read("work.tmp"));
}

TEST_F(FolderSwapTest, AFileGetsASecondNameAndAFolderItsEntriesOnTheMedium)
{
    write("set/メモ.txt", "the user's note");
    ASSERT_TRUE(QDir().mkpath(at("new")));
    ASSERT_TRUE(folderswap::linkOrCopy(at("set/メモ.txt"), at("new/メモ.txt"), QStringLiteral("メモ.txt")).ok());
    EXPECT_EQ("the user's note", read("new/メモ.txt"));
    struct stat info { };
    ASSERT_EQ(0, ::stat(QFile::encodeName(at("set/メモ.txt")).constData(), &info));
    EXPECT_EQ(2u, info.st_nlink);
    EXPECT_FALSE(folderswap::linkOrCopy(at("set/メモ.txt"), at("new/メモ.txt"), QStringLiteral("メモ.txt")).ok());

    EXPECT_TRUE(folderswap::syncFolderAndFiles(at("new"), QStringLiteral("d:\\krmback\\GENBA001")).ok());
    EXPECT_TRUE(folderswap::syncFolder(root.path(), QStringLiteral("d:\\krmback")).ok());
    const Status missing = folderswap::syncFolderAndFiles(at("none"), QStringLiteral("d:\\krmback\\none"));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.message().startsWith(QStringLiteral("d:\\krmback\\none: ")));
}

// An office keeps its data on another disk through a link: the sync of the linked folder syncs the folder it
// points at instead of failing, and the link stays a link.
TEST_F(FolderSwapTest, TheSyncOfALinkedFolderSyncsTheFolderItPointsAt)
{
    write("other-disk/DATA/GENBA001.MDB", "the site database");
    ASSERT_TRUE(QFile::link(at("other-disk/DATA"), at("DATA")));
    EXPECT_TRUE(folderswap::syncFolder(at("DATA"), QStringLiteral("c:\\KRM\\DATA")).ok());
    EXPECT_TRUE(folderswap::syncFolderAndFiles(at("DATA"), QStringLiteral("c:\\KRM\\DATA")).ok());
    EXPECT_TRUE(QFileInfo(at("DATA")).isSymLink());
    // A link to a file is still no folder.
    ASSERT_TRUE(QFile::link(at("other-disk/DATA/GENBA001.MDB"), at("file-link")));
    EXPECT_FALSE(folderswap::syncFolder(at("file-link"), QStringLiteral("c:\\file-link")).ok());
}

} // namespace
} // namespace krm
