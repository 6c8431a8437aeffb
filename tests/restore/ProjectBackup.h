#pragma once
// A project's backup set made with the backup program's own run, for the tests of what the restore reads.

#include "backup/BackupRun.h"

#include <QString>

namespace krm::testing {

// The backup run's view where no window is: it shows and focuses nothing.
class SilentBackupView final : public backup::BackupRunView {
public:
    void showWait(const QString&) override { }
    void closeWait() override { }
    void focusExit() override { }
};

// Backs project `number` of the office on c: up to d: (a test failure when the run does not complete); gives
// the project's name.
QString backUpToDriveD(int number);

} // namespace krm::testing
