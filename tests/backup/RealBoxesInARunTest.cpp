// The questions a backup run asks, shown by the real message boxes while the run's own event pump keeps user
// input out of the window: each box takes the key the user presses, and the run goes on with that answer.

#include "backup/BackupWindow.h"
#include "family/DriveList.h"
#include "fixtures/RegistryBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "forms/QtMessageBoxes.h"
#include "tests/support/RealBoxAnswers.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TestServices.h"
#include "tests/support/WindowTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace krm::backup {
namespace {

// A box whose text contains fragment is answered by pressing key.
struct Answer {
    const char16_t* fragment;
    Qt::Key key;
};

struct Case {
    const char* what;
    const char* drive; // the drive list's entry when F1 is pressed
    std::vector<Answer> answers;
    BackupRun::End end;
    const char* setDrive; // the one drive that gets a backup folder, or none
    const char* volume; // the processing volume the run must leave, or none
};

TEST(RealBoxesInARun, EachQuestionTakesItsKeyAndTheRunGoesOnWithTheAnswer)
{
    // The cases cover a c: warning refused, which ends NotConfirmed and writes no folder, and a c:
    // warning accepted. On a: the takeoff data is declined and the processing data accepted before
    // the medium prompt. Escape at that prompt still ends the run as Completed: the backup folder
    // exists but holds no volume.
    const Case cases[] = {
        { "C: warning answered No", "c:", { { u"「C:」　は特別な場所です", Qt::Key_N } }, BackupRun::End::NotConfirmed,
            nullptr, nullptr },
        { "C: warning answered Yes, the final message closed by Enter",
            "c:", { { u"「C:」　は特別な場所です", Qt::Key_Y }, { u"バックアップ完了", Qt::Key_Return } },
            BackupRun::End::Completed, "c:", "c:\\krmback\\GENBA001\\kbackup.001" },
        { "medium prompt answered OK", "a:",
            { { u"ひろいデータ [ Hiroi001.MDB ]をバックアップします。", Qt::Key_N },
                { u"加工帳データ [ GENBA001.MDB ]をバックアップします。", Qt::Key_Y },
                { u"1個中1番目のメディアを入れて下さい", Qt::Key_Return },
                { u"加工帳のバックアップできました。", Qt::Key_Return }, { u"バックアップ完了", Qt::Key_Return } },
            BackupRun::End::Completed, "a:", "a:\\krmback\\GENBA001\\kbackup.001" },
        { "medium prompt answered Cancel", "a:",
            { { u"ひろいデータ [ Hiroi001.MDB ]をバックアップします。", Qt::Key_N },
                { u"加工帳データ [ GENBA001.MDB ]をバックアップします。", Qt::Key_Y },
                { u"1個中1番目のメディアを入れて下さい", Qt::Key_Escape }, { u"バックアップ完了", Qt::Key_Return } },
            BackupRun::End::Completed, "a:", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh drive tree for each case, so the folder checks below see only this case's run.
        testing::TempDriveTree tree;
        fixtures::buildRegistry(tree.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")),
            { .schemaLevel = 2, .projects = { fixtures::project(1, QStringLiteral("本町ビル")) } });
        fixtures::buildSiteDatabase(tree.host(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")), {});

        QtMessageBoxes boxes;
        testing::RecordingProcessLauncher launcher;
        BackupWindow window(testing::testServices(boxes, launcher));
        // Parenting the real boxes to the window makes them show over it.
        boxes.setParent(&window);
        ASSERT_TRUE(window.startUp());
        testing::showAndActivate(&window);
        testing::child<DriveList>(&window, QStringLiteral("Drive1"))->setDrive(QString::fromLatin1(c.drive));

        testing::RealBoxAnswers answers;
        for (const Answer& answer : c.answers)
            answers.answer(QString::fromUtf16(answer.fragment), answer.key);
        bool everyBoxInsideTheRun = true;
        // Each box, as it comes up, checks that the run is still going, so every question is asked
        // from inside the run.
        answers.beforeAnswer = [&](const QString&) { everyBoxInsideTheRun &= window.isRunning(); };
        testing::pressKey(Qt::Key_F1);

        EXPECT_TRUE(everyBoxInsideTheRun);
        EXPECT_FALSE(window.isRunning());
        EXPECT_EQ(int(c.end), int(window.lastRun().end));
        // Equal counts mean every scripted question came up and no extra one went unanswered.
        EXPECT_EQ(c.answers.size(), std::size_t(answers.answeredTexts().size()));
        // Only the drive named by setDrive may have a krmback folder; every other drive must have
        // none.
        for (const char* drive : { "a:", "c:", "d:" }) {
            const bool expected = c.setDrive && QString::fromLatin1(c.setDrive) == QString::fromLatin1(drive);
            EXPECT_EQ(expected, tree.exists(QString::fromLatin1(drive) + QStringLiteral("\\krmback"))) << drive;
        }
        // A volume exists on a: or c: only when the case names one, and its bytes must then match
        // GENBA001.MDB.
        EXPECT_EQ(c.volume != nullptr,
            tree.exists(QStringLiteral("a:\\krmback\\GENBA001\\kbackup.001"))
                || tree.exists(QStringLiteral("c:\\krmback\\GENBA001\\kbackup.001")));
        if (c.volume) {
            EXPECT_EQ(tree.readFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")),
                tree.readFile(QString::fromLatin1(c.volume)));
        }
    }
}

} // namespace
} // namespace krm::backup
