// A new set beside the earlier one: it takes the set's name only when committed, and what a killed run left
// is sorted out by the next one.

#include "backupset/StagedSet.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "platform/WorkNames.h"
#include "tests/backupset/BackupSetTestSupport.h"
#include "tests/support/EachFileSystem.h"
#include "tests/support/LeftOverNames.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/RenameStop.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace krm {
namespace {

using testing::filesIn;
using testing::TempDriveTree;

using Files = std::map<QString, QByteArray>;

const QString Set = QStringLiteral("d:\\krmback\\GENBA001");
const QString Kept = QStringLiteral("GENBA001.20240315-093000");

class StagedSetTest : public ::testing::Test {
protected:
    void writeSet(const QString& folder, const Files& files) const
    {
        for (const auto& [name, bytes] : files)
            drives.writeFile(folder + QLatin1Char('\\') + name, bytes);
    }
    Files filesOf(const QString& folder) const
    {
        Files files;
        for (const QString& name : filesIn(drives.host(folder)))
            files[name] = drives.readFile(folder + QLatin1Char('\\') + name);
        return files;
    }
    // Every entry of d:\krmback, hidden ones included.
    QStringList rootEntries() const
    {
        return QDir(drives.host(QStringLiteral("d:\\krmback")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // The earlier set alone on the drive, then a run that writes the fresh one and stops (SIGKILL) in its commit
    // right after the rename to a name matching stopAfter.
    void commitKilledAfterRenameTo(const char* stopAfter, const SetReplacement& replacement) const
    {
        QDir(drives.host(QStringLiteral("d:\\krmback"))).removeRecursively();
        writeSet(Set, earlier);
        const pid_t child = ::fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            testing::stopAfterRenameTo(stopAfter);
            StagedSet staged(QStringLiteral("d:"), QStringLiteral("GENBA001"));
            if (staged.begin()) {
                writeSet(staged.folder(), fresh);
                (void)staged.commit(replacement); // the stop ends it
            }
            ::_exit(3); // the stop did not come
        }
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }

    TempDriveTree drives;
    const Files earlier { { "kojfile.dat", "old record" }, { "kbackup.inf", "old inf" }, { "kbackup.001", "old" },
        { "Mokbackup.001", "old wooden" }, { "メモ.txt", "the user's note" } };
    const Files fresh { { "kojfile.dat", "new record" }, { "kbackup.inf", "new inf" }, { "kbackup.001", "new" } };
};

// Where a set is moved, each case runs where the file system moves it in one step and where it takes two.
using StagedSetOnEachFileSystemTest = testing::OnEachFileSystem<StagedSetTest>;
INSTANTIATE_TEST_SUITE_P(Renames, StagedSetOnEachFileSystemTest, ::testing::Bool(), testing::fileSystemName);

TEST_P(StagedSetOnEachFileSystemTest, TheNewSetTakesTheSetsNameOnlyWhenCommitted)
{
    struct Case {
        const char* name;
        bool earlierSet;
        bool commit;
        Files expected;
    };
    Files replaced = fresh;
    replaced["メモ.txt"] = "the user's note"; // a file of no set is carried over
    const Case cases[] = {
        { "the first set", false, true, fresh },
        { "an earlier set replaced", true, true, replaced },
        { "not committed: the earlier set as it was", true, false, earlier },
        { "not committed and no earlier set: nothing", false, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(drives.host(QStringLiteral("d:\\krmback"))).removeRecursively();
        if (c.earlierSet)
            writeSet(Set, earlier);
        {
            StagedSet staged(QStringLiteral("d:"), QStringLiteral("GENBA001"));
            ASSERT_TRUE(staged.begin().ok());
            EXPECT_EQ(c.earlierSet, staged.hasEarlierSet());
            EXPECT_TRUE(worknames::isWorkName(winpath::fileName(staged.folder()), QStringLiteral("new")));
            writeSet(staged.folder(), fresh);
            // While the new set is written, the earlier one is untouched.
            EXPECT_EQ(c.earlierSet ? earlier : Files {}, filesOf(Set));
            if (c.commit) {
                ASSERT_TRUE(staged.commit().ok());
            }
        }
        EXPECT_EQ(c.expected, filesOf(Set));
        // No work folder stays behind.
        EXPECT_EQ(c.expected.empty() ? QStringList {} : QStringList { QStringLiteral("GENBA001") }, rootEntries());
    }
}

TEST_P(StagedSetOnEachFileSystemTest, TheEarlierSetCanBeKeptAsideUnderAGivenName)
{
    writeSet(Set, earlier);
    StagedSet staged(QStringLiteral("d:"), QStringLiteral("GENBA001"));
    ASSERT_TRUE(staged.begin().ok());
    writeSet(staged.folder(), fresh);
    ASSERT_TRUE(staged.commit({ SetReplacement::Earlier::KeptAside, QStringLiteral("GENBA001_20240315_093000") }).ok());
    EXPECT_EQ(earlier, filesOf(QStringLiteral("d:\\krmback\\GENBA001_20240315_093000")));
    EXPECT_EQ("new record", drives.readFile(Set + QStringLiteral("\\kojfile.dat")));

    // A name that is no plain folder name is refused before anything moves.
    StagedSet again(QStringLiteral("d:"), QStringLiteral("GENBA001"));
    ASSERT_TRUE(again.begin().ok());
    EXPECT_FALSE(again.commit({ SetReplacement::Earlier::KeptAside, QStringLiteral("..\\GENBA002") }).ok());
    EXPECT_EQ("new record", drives.readFile(Set + QStringLiteral("\\kojfile.dat")));
}

TEST_P(StagedSetOnEachFileSystemTest, AKeptNameThatIsTakenGetsANumberAfterItAndNoSetIsLost)
{
    // Two resets of one project within a second: the kept name is taken by the first one's kept set, the next
    // name by a file.
    const Files keptBefore { { "kojfile.dat", "kept record" }, { "kbackup.inf", "kept inf" },
        { "kbackup.001", "kept" } };
    writeSet(Set, earlier);
    writeSet(QStringLiteral("d:\\krmback\\") + Kept, keptBefore);
    drives.writeFile(QStringLiteral("d:\\krmback\\") + Kept + QStringLiteral("-2"), "someone's file");

    StagedSet staged(QStringLiteral("d:"), QStringLiteral("GENBA001"));
    ASSERT_TRUE(staged.begin().ok());
    writeSet(staged.folder(), fresh);
    const Status committed = staged.commit({ SetReplacement::Earlier::KeptAside, Kept });
    ASSERT_TRUE(committed.ok()) << committed.message().toStdString();
    EXPECT_EQ(Kept + QStringLiteral("-3"), staged.keptAs());
    EXPECT_EQ(earlier, filesOf(QStringLiteral("d:\\krmback\\") + staged.keptAs()));
    EXPECT_EQ(keptBefore, filesOf(QStringLiteral("d:\\krmback\\") + Kept));
    EXPECT_EQ("someone's file", drives.readFile(QStringLiteral("d:\\krmback\\") + Kept + QStringLiteral("-2")));
    EXPECT_EQ("new record", drives.readFile(Set + QStringLiteral("\\kojfile.dat")));
}

TEST_P(StagedSetOnEachFileSystemTest, AKillAfterAnyStepOfKeepingTheEarlierSetLeavesEverySet)
{
    // The run killed right after the earlier set took its kept name, and right after the new set took the
    // set's name.
    struct Case {
        const char* stopAfter;
        Files left; // under the set's name
    };
    for (const Case& c : { Case { "GENBA001.2*", {} }, Case { "GENBA001", fresh } }) {
        SCOPED_TRACE(c.stopAfter);
        commitKilledAfterRenameTo(c.stopAfter, { SetReplacement::Earlier::KeptAside, Kept });
        if (HasFatalFailure())
            return;
        // The earlier set is a set of its own at once: no clean-up takes it for leftover work.
        EXPECT_EQ(earlier, filesOf(QStringLiteral("d:\\krmback\\") + Kept));
        Files left = c.left;
        if (!left.empty())
            left["メモ.txt"] = "the user's note";
        EXPECT_EQ(left, filesOf(Set));

        // The next run removes what the killed one left under a work name and writes its own set.
        StagedSet next(QStringLiteral("d:"), QStringLiteral("GENBA001"));
        ASSERT_TRUE(next.begin().ok());
        writeSet(next.folder(), fresh);
        ASSERT_TRUE(next.commit({ SetReplacement::Earlier::KeptAside, Kept }).ok());
        QStringList entries = rootEntries();
        entries.sort();
        QStringList expected { QStringLiteral("GENBA001"), Kept };
        if (!c.left.empty())
            expected << next.keptAs();
        expected.sort();
        EXPECT_EQ(expected, entries);
        EXPECT_EQ(earlier, filesOf(QStringLiteral("d:\\krmback\\") + Kept));
    }
}

TEST_P(StagedSetOnEachFileSystemTest, AKillAfterAnyStepOfReplacingTheEarlierSetLeavesACompleteSet)
{
    // Killed right after the earlier set was moved aside (the second road's first step: nothing under the set's
    // name until the next begin puts it back), and right after the new set took the set's name (the earlier one
    // left under a work name, for the next begin to remove).
    Files replaced = fresh;
    replaced["メモ.txt"] = "the user's note";
    struct Case {
        const char* stopAfter;
        bool twoStepsOnly;
        Files left; // under the set's name after the kill
        Files atNextBegin; // under the set's name once the next run has begun
    };
    const Case cases[] = {
        { ".GENBA001~*.old", true, {}, earlier },
        { "GENBA001", false, replaced, replaced },
    };
    for (const Case& c : cases) {
        if (c.twoStepsOnly && !inTwoSteps())
            continue;
        SCOPED_TRACE(c.stopAfter);
        commitKilledAfterRenameTo(c.stopAfter, {});
        if (HasFatalFailure())
            return;
        EXPECT_EQ(c.left, filesOf(Set));

        StagedSet next(QStringLiteral("d:"), QStringLiteral("GENBA001"));
        ASSERT_TRUE(next.begin().ok());
        EXPECT_TRUE(next.hasEarlierSet());
        EXPECT_EQ(c.atNextBegin, filesOf(Set));
        QStringList entries = rootEntries();
        entries.sort();
        QStringList expected { QStringLiteral("GENBA001"), winpath::fileName(next.folder()) };
        expected.sort();
        EXPECT_EQ(expected, entries);
    }
}

TEST_F(StagedSetTest, ASetFolderThatIsALinkOrAFileIsRefusedAndNothingIsWritten)
{
    drives.writeFile(QStringLiteral("c:\\KRM\\DATA\\kbackup.inf"), "the office's file");
    drives.makeFolder(QStringLiteral("d:\\elsewhere"));
    struct Case {
        const char* name;
        std::function<void()> plant;
        QString refusal;
    };
    const Case cases[] = {
        { "the set folder a link",
            [this] {
                drives.makeFolder(QStringLiteral("d:\\krmback"));
                QFile::link(drives.host(QStringLiteral("c:\\KRM\\DATA")), drives.driveRoot('d') + "/krmback/GENBA001");
            },
            QStringLiteral("d:\\krmback\\GENBA001 はリンクです。") },
        { "the sets' folder a link",
            [this] { QFile::link(drives.host(QStringLiteral("c:\\KRM\\DATA")), drives.driveRoot('d') + "/krmback"); },
            QStringLiteral("d:\\krmback はリンクです。") },
        { "a file in the set's place", [this] { drives.writeFile(Set, "a file"); },
            QStringLiteral("d:\\krmback\\GENBA001 はフォルダではありません。") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(drives.driveRoot('d') + "/krmback");
        QDir(drives.driveRoot('d') + "/krmback").removeRecursively();
        c.plant();
        StagedSet staged(QStringLiteral("d:"), QStringLiteral("GENBA001"));
        const Status begun = staged.begin();
        EXPECT_EQ(c.refusal, begun.message());
        EXPECT_EQ(
            QStringList({ QStringLiteral("kbackup.inf") }), filesIn(drives.host(QStringLiteral("c:\\KRM\\DATA"))));
    }
}

TEST_P(StagedSetOnEachFileSystemTest, WhatAKilledRunLeftIsPutRightAtTheNextBegin)
{
    // A run killed while it wrote its set, and one killed between the two steps of a swap, when the earlier
    // set had been moved aside and the new one not yet put in its place.
    const QString killedWriting = testing::leftOverWorkName(QStringLiteral("GENBA002"), QStringLiteral("new"));
    const QString movedAside = testing::leftOverWorkName(QStringLiteral("GENBA001"), QStringLiteral("old"));
    const QString stillRunning = worknames::make(QStringLiteral("GENBA003"), QStringLiteral("new"));
    writeSet(QStringLiteral("d:\\krmback\\") + killedWriting, fresh);
    writeSet(QStringLiteral("d:\\krmback\\") + movedAside, earlier);
    writeSet(QStringLiteral("d:\\krmback\\") + stillRunning, fresh);

    StagedSet staged(QStringLiteral("d:"), QStringLiteral("GENBA001"));
    ASSERT_TRUE(staged.begin().ok());
    EXPECT_TRUE(staged.hasEarlierSet());
    EXPECT_EQ(earlier, filesOf(Set));
    QStringList expected { QStringLiteral("GENBA001"), stillRunning, winpath::fileName(staged.folder()) };
    QStringList entries = rootEntries();
    expected.sort();
    entries.sort();
    EXPECT_EQ(expected, entries);
}

// A work folder that a killed run left and that cannot be removed stops the begin, and the message names the
// set whose work it was as the user knows it, and the folder on the medium, never its host path.
TEST_F(StagedSetTest, ALeftOverThatCannotBeRemovedIsNamedByItsSet)
{
    const QString killed = testing::leftOverWorkName(QStringLiteral("GENBA002"), QStringLiteral("new"));
    const QString folder = QStringLiteral("d:\\krmback\\") + killed;
    writeSet(folder, fresh);
    // Only an immutable file refuses its removal to whoever runs the test, and marking one takes root.
    testing::ReadOnlyFile stuck(drives.host(folder + QStringLiteral("\\kbackup.001")));
    if (!stuck.effective() || ::geteuid() != 0)
        GTEST_SKIP() << "no file here refuses its removal";

    StagedSet staged(QStringLiteral("d:"), QStringLiteral("GENBA001"));
    const Status begun = staged.begin();
    ASSERT_FALSE(begun.ok());
    EXPECT_TRUE(begun.message().startsWith(QStringLiteral("d:\\krmback\\GENBA002 の作業用フォルダ ") + folder
        + QStringLiteral("（前に止まった実行の残り）: ")))
        << begun.message().toStdString();
    EXPECT_FALSE(begun.message().contains(drives.root())) << begun.message().toStdString();
}

} // namespace
} // namespace krm
