#pragma once
// BACKUP2, the window of the backup program: the project grid between two panels, the drive list, the
// number box and the two buttons. F1 and 実行(F1) run the backup; Esc and 終了（ESC） end the program.
// startUp() is the window's load handler: when it gives false the program ends without showing the window.

#include "backup/BackupRun.h"
#include "family/FamilyWindow.h"

class QPushButton;
class QTableView;

namespace krm {
class DriveList;
class NumberBox;
class ProjectPicker;
} // namespace krm

namespace krm::backup {

class BackupWindow : public FamilyWindow, private BackupRunView {
    Q_OBJECT
public:
    explicit BackupWindow(Services services, QWidget* parent = nullptr);
    ~BackupWindow() override;

    bool startUp();
    // The click handler of cmdBackUp.
    void runBackup();

    ProjectPicker& picker() { return *m_picker; }
    // What the last run did.
    const BackupRun::Outcome& lastRun() const { return m_lastRun; }

protected:
    void runMainAction() override { runBackup(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void showWait(const QString& firstLine) override { FamilyWindow::showWait(firstLine); }
    void closeWait() override { hideWait(); }
    void focusExit() override;
    void layOut();

    QTableView* m_grid;
    DriveList* m_drives;
    NumberBox* m_numberBox;
    QPushButton* m_runButton;
    QPushButton* m_exitButton;
    ProjectPicker* m_picker;
    BackupRun::Outcome m_lastRun;
};

} // namespace krm::backup
