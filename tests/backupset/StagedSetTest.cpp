// A new set beside the earlier one: it takes the set's name only when committed, and what a killed run left
// is sorted out by the next one.

#include "backupset/StagedSet.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "platform/WorkNames.h"
#include "tests/backupset/BackupSetTestSupport.h"
#include "tests/support/LeftOverNames.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace krm {
namespace {

using testing::filesIn;
using testing::TempDriveTree;

using Files = std::map<QString, QByteArray>;

const QString kSet = QStringLiteral("d:\\krmback\\GENBA001");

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
    TempDriveTree drives;
    const Files earlier { { "kojfile.dat", "old record" }, { "kbackup.inf", "old inf" }, { "kbackup.001", "old" },
        { "Mokbackup.001", "old wooden" }, { "メモ.txt", "the user's note" } };
    const Files fresh { { "kojfile.dat", "new record" }, { "kbackup.inf", "new inf" }, { "kbackup.001", "new" } };
};

TEST_F(StagedSetTest, TheNewSetTakesTheSetsNameOnlyWhenCommitted)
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
            writeSet(kSet, earlier);
        {
            StagedSet staged(QStringLiteral("d:"), QStringLiteral("GENBA001"));
            ASSERT_TRUE(staged.begin().ok());
            EXPECT_EQ(c.earlierSet, staged.hasEarlierSet());
            EXPECT_TRUE(worknames::isWorkName(winpath::fileName(staged.folder()), QStringLiteral("new")));
            writeSet(staged.folder(), fresh);
            // While the new set is written, the earlier one is untouched.
            EXPECT_EQ(c.earlierSet ? earlier : Files {}, filesOf(kSet));
            if (c.commit) {
                ASSERT_TRUE(staged.commit().ok());
            }
        }
        EXPECT_EQ(c.expected, filesOf(kSet));
        // No work folder stays behind.
        EXPECT_EQ(c.expected.empty() ? QStringList {} : QStringList { QStringLiteral("GENBA001") }, rootEntries());
    }
}

TEST_F(StagedSetTest, TheEarlierSetCanBeKeptAsideUnderAGivenName)
{
    writeSet(kSet, earlier);
    StagedSet staged(QStringLiteral("d:"), QStringLiteral("GENBA001"));
    ASSERT_TRUE(staged.begin().ok());
    writeSet(staged.folder(), fresh);
    ASSERT_TRUE(staged.commit({ SetReplacement::Earlier::KeptAside, QStringLiteral("GENBA001_20240315_093000") }).ok());
    EXPECT_EQ(earlier, filesOf(QStringLiteral("d:\\krmback\\GENBA001_20240315_093000")));
    EXPECT_EQ("new record", drives.readFile(kSet + QStringLiteral("\\kojfile.dat")));

    // A name that is no plain folder name is refused before anything moves.
    StagedSet again(QStringLiteral("d:"), QStringLiteral("GENBA001"));
    ASSERT_TRUE(again.begin().ok());
    EXPECT_FALSE(again.commit({ SetReplacement::Earlier::KeptAside, QStringLiteral("..\\GENBA002") }).ok());
    EXPECT_EQ("new record", drives.readFile(kSet + QStringLiteral("\\kojfile.dat")));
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
        { "a file in the set's place", [this] { drives.writeFile(kSet, "a file"); },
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

TEST_F(StagedSetTest, WhatAKilledRunLeftIsPutRightAtTheNextBegin)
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
    EXPECT_EQ(earlier, filesOf(kSet));
    QStringList expected { QStringLiteral("GENBA001"), stillRunning, winpath::fileName(staged.folder()) };
    QStringList entries = rootEntries();
    expected.sort();
    entries.sort();
    EXPECT_EQ(expected, entries);
}

} // namespace
} // namespace krm
