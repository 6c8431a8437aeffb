// QVRESTOR as a user runs it: a set of the sample office's project 2 on d:, restored by keys in an X server.

#include "backup/BackupRun.h"
#include "lha/Unlha.h"
#include "office/FamilyStartUp.h"
#include "office/FamilyState.h"
#include "platform/EventPump.h"
#include "platform/WinFs.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestServices.h"

namespace krm::e2e {
namespace {

const QString kMainCaption = QStringLiteral("データバックアップ");
const QString kUntitledBox = QStringLiteral("^ $");
const QString kProgramBox = QStringLiteral("^QVRESTOR$");

class SilentBackupView final : public BackupRunView {
public:
    void showWait(const QString&) override { }
    void closeWait() override { }
    void focusExit() override { }
};

class RestoreEndToEndTest : public EndToEndTest {
protected:
    // Backs the project up to d: with the backup program's own run; gives its name.
    QString backUp(int number)
    {
        FamilyState state;
        testing::ScriptedMessageBoxes boxes;
        testing::RecordingProcessLauncher launcher;
        FamilyStartUp startUp(state, boxes, launcher);
        EXPECT_TRUE(startUp.openRegistryDb());
        boxes.expect(QStringLiteral("バックアップ完了"));
        NullEventPump pump;
        SilentBackupView view;
        BackupRun backup(state, testing::testServices(boxes, launcher), pump, view);
        EXPECT_EQ(BackupRun::End::Completed, backup.run(QString::number(number), QStringLiteral("d:")).end);
        return state.registry()
            .query(QStringLiteral("SELECT 工事名 FROM 工事テーブル WHERE 番号 = ?"), { db::Value(number) })
            .at(0, 0)
            .text();
    }

    // Drive list to d:, the medium question answered Yes, source and target typed, Enter on 実行(F1).
    void restoreByKeys(ProgramUnderTest& program, const QString& window, const QString& source, const QString& target)
    {
        x.keys(window, { "Down", "Return" });
        x.answerBox(program.pid(), kUntitledBox, { "y" }, QStringLiteral("e2e-QVRESTOR-medium"));
        x.type(window, source);
        x.keys(window, { "Return" });
        x.type(window, target);
        x.keys(window, { "Return", "Return" });
    }
};

TEST_F(RestoreEndToEndTest, SetOnDriveDIsRestoredIntoAnotherProject)
{
    const QString name = backUp(2);
    const testing::BackedUpProject source = testing::backedUpProject(tree, 2, name);

    QString window;
    auto program = start(QStringLiteral("QVRESTOR"), kMainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    restoreByKeys(*program, window, QStringLiteral("2"), QStringLiteral("4"));
    x.answerBox(program->pid(), kUntitledBox, { "Return" }, QStringLiteral("e2e-QVRESTOR-done"));
    x.screenshot(window, QStringLiteral("e2e-QVRESTOR"));
    endWithEsc(*program, window);
    testing::expectRestoredAs(tree, source, 4);
}

TEST_F(RestoreEndToEndTest, DamagedVolumeIsReportedAndLeavesDriveCAsItWas)
{
    backUp(2);
    // Only the processing data stays in the set, and its volume is no database any more.
    for (const char* stem : { "Heibackup", "Mokbackup", "Hbackup", "KBbackup" })
        ASSERT_TRUE(
            winfs::removeMatching(QStringLiteral("d:\\krmback\\GENBA002\\%1.*").arg(QString::fromLatin1(stem))).ok());
    QByteArray volume = tree.readFile(QStringLiteral("d:\\krmback\\GENBA002\\kbackup.001"));
    volume.replace(0, 16, QByteArray(16, 'X'));
    tree.writeFile(QStringLiteral("d:\\krmback\\GENBA002\\kbackup.001"), volume);
    const auto before = driveContents(tree, QLatin1Char('c'));

    QString window;
    auto program = start(QStringLiteral("QVRESTOR"), kMainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    restoreByKeys(*program, window, QStringLiteral("2"), QStringLiteral("4"));
    // The kind's failure, then the final message naming it.
    x.answerBox(program->pid(), kProgramBox, { "Return" }, QStringLiteral("e2e-QVRESTOR-failure"));
    x.answerBox(program->pid(), kProgramBox, { "Return" });
    endWithEsc(*program, window);
    expectSameFiles(before, driveContents(tree, QLatin1Char('c')));
}

} // namespace
} // namespace krm::e2e
