#pragma once
// RESTORE2, the window of the restore program: the backup grid (the sets found on a medium, the source side)
// and the project grid (this computer's projects, the target side) between two panels, the drive list, the
// source and target number boxes and the two buttons. F1 and 実行(F1) run the restore; Esc and 終了（ESC） end
// the program.
//
// When the source box gets the focus and the drive list shows another drive than the one last asked about,
// the window asks for the medium and, on Yes, scans it (MediaScan.h); the box's keys then move through the
// listed sets (SourceList.h); a backup grid that lists no set takes no focus. A run started on a drive whose
// sets are not listed scans it first and, when that changes the list, stops on the new list. startUp() is the
// window's load handler: when it gives false the program ends without showing the window.

#include "family/FamilyWindow.h"
#include "platform/HighlightedRows.h"
#include "restore/RestoreRun.h"
#include "restore/SourceList.h"

#include <QList>

#include <utility>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTableView;

namespace krm {
class DriveList;
class NumberBox;
class ProjectPicker;
} // namespace krm

namespace krm::restore {

class SourceListModel;

class RestoreWindow : public FamilyWindow, private RestoreRunView {
    Q_OBJECT
public:
    explicit RestoreWindow(Services services, QWidget* parent = nullptr);
    ~RestoreWindow() override;

    bool startUp();

    // What the restore run works with.
    ProjectPicker& picker() { return *m_picker; }
    const SourceList& sourceList() const { return m_sourceList; }
    NumberBox* sourceBox() const { return m_sourceBox; }
    NumberBox* targetBox() const { return m_targetBox; }
    DriveList* driveList() const { return m_drives; }
    QPushButton* exitButton() const { return m_exitButton; }
    // SourceDrive: the medium's drive as last asked about ("d:"); empty until then.
    const QString& sourceDrive() const { return m_sourceDrive; }
    // The first two characters of the drive list's drive.
    QString listedDrive() const;
    // RestMSG, the restore-in-progress picture.
    void setRestMessageVisible(bool visible);
    bool isRestMessageVisible() const;

    // What the last run did.
    const RestoreRun::Outcome& lastRun() const { return m_lastRun; }

public slots:
    // The click handler of cmdRestore (and of F1).
    void runRestore();

protected:
    void runMainAction() override { runRestore(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void showRestMessage(bool visible) override;
    bool listSetsOf(const QString& drive) override;
    void focusExit() override;
    void focusTarget() override;
    void refreshProjects() override;
    void setupBackupGrid();
    void takeSourceGridFocusOnlyWithSets();
    // The number and name of each listed set.
    QList<std::pair<QString, QString>> listedSets() const;
    void confirmMedium();
    // The medium prompt for SourceDrive; on Yes the medium is scanned. True when it was.
    bool askAndScan();
    void scanMedium();
    bool onSourceKey(QKeyEvent* event);
    void moveSourceRow(int delta, bool highlightNewRow);
    void showSourceNumber(int row);
    int currentSourceRow() const;
    void setCurrentSourceRow(int row);
    void clearSourceHighlights();
    void layOut();

    SourceList m_sourceList;
    QString m_sourceDrive;
    QString m_scannedDrive; // the drive whose sets the backup grid lists
    HighlightedRows m_sourceHighlights;
    int m_shownSourceRow = -1; // the row whose number the source box got last; -1 once the user typed

    QTableView* m_sourceGrid;
    QTableView* m_targetGrid;
    SourceListModel* m_sourceModel;
    QLabel* m_arrow;
    QLabel* m_restMessage;
    DriveList* m_drives;
    NumberBox* m_sourceBox;
    NumberBox* m_targetBox;
    QPushButton* m_runButton;
    QPushButton* m_exitButton;
    ProjectPicker* m_picker;
    RestoreRun::Outcome m_lastRun;
};

} // namespace krm::restore
