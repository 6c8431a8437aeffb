#pragma once
// BACKUP2, the window of the backup program: the project grid between two panels, the drive list, the
// number box and the two buttons. F1 and 実行(F1) run the backup; Esc and 終了（ESC） end the program.
// startUp() is the window's load handler: when it gives false the program ends without showing the window.

#include "backup/BackupRun.h"
#include "common/ArchiverCall.h"
#include "common/FamilyState.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace krm {

class DriveList;
class EventPump;
class KeyPreview;
class MessageBoxes;
class NumberBox;
class Panel3D;
class ProcessLauncher;
class ProjectPicker;
class WaitDialog;

class BackupWindow : public QWidget, private BackupRunView {
    Q_OBJECT
public:
    BackupWindow(MessageBoxes& boxes, ProcessLauncher& launcher, QWidget* parent = nullptr);
    ~BackupWindow() override;

    bool startUp();
    // The click handler of cmdBackUp.
    void runBackup();
    // The end of the program: closes the window and emits ended().
    void endProgram();

    FamilyState& state() { return m_state; }
    ProjectPicker& picker() { return *m_picker; }
    bool isRunning() const { return m_running; }

    // Tests replace the pump that keeps user input out while volumes are written.
    std::function<std::unique_ptr<EventPump>()> makeEventPump;
    // The archiver the collectors call.
    ArchiverCall archiver;
    // What the last run did.
    const BackupRun::Outcome& lastRun() const { return m_lastRun; }

signals:
    void ended();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool onKey(int key, Qt::KeyboardModifiers modifiers);
    void showWait(const QString& firstLine) override;
    void closeWait() override;
    void focusExit() override;
    void layOut();

    MessageBoxes& m_boxes;
    ProcessLauncher& m_launcher;
    FamilyState m_state;

    Panel3D* m_topPanel;
    Panel3D* m_bottomPanel;
    QTableView* m_grid;
    QLabel* m_label1;
    QLabel* m_label2;
    QLabel* m_label3;
    QLabel* m_label4;
    QLabel* m_label5;
    DriveList* m_drives;
    NumberBox* m_numberBox;
    QPushButton* m_runButton;
    QPushButton* m_exitButton;
    WaitDialog* m_wait;
    ProjectPicker* m_picker;
    KeyPreview* m_keys;
    bool m_running = false;
    BackupRun::Outcome m_lastRun;
};

}  // namespace krm
