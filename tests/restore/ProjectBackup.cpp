/*
 * Backs up one project of the office on c: by driving the backup program's own run, with scripted
 * message boxes, a recording process launcher, no event pump and a view that shows nothing, and
 * then reads the project's name back from the registry.
 */
#include "tests/restore/ProjectBackup.h"

#include "db/Database.h"
#include "office/FamilyStartUp.h"
#include "office/FamilyState.h"
#include "platform/EventPump.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

namespace krm::testing {

QString backUpToDriveD(int number)
{
    FamilyState state;
    ScriptedMessageBoxes boxes;
    RecordingProcessLauncher launcher;
    FamilyStartUp startUp(state, boxes, launcher);
    EXPECT_TRUE(startUp.openRegistryDb());
    // The run's closing message box is scripted before the run starts, so that it is an expected
    // box rather than an unexpected one.
    boxes.expect(QStringLiteral("バックアップ完了"));
    NullEventPump pump;
    SilentBackupView view;
    backup::BackupRun backup(state, testServices(boxes, launcher), pump, view);
    EXPECT_EQ(backup::BackupRun::End::Completed, backup.run(QString::number(number), QStringLiteral("d:")).end);
    return state.registry()
        .query(QStringLiteral("SELECT 工事名 FROM 工事テーブル WHERE 番号 = ?"), { db::Value(number) })
        .at(0, 0)
        .text();
}

} // namespace krm::testing
