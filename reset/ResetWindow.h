#pragma once
// BACKUP2 of the reset program ("データごわさん"): the project grid with each project's selection flag (column
// 選), the number box, the range boxes, the no-confirmation mark and the three buttons. F1 and 実行(F1) run the
// reset; F3 and 連続削除(F3) start range mode; Esc and 終了（ESC） end the program.
//
// Marking: a click in the grid toggles the clicked project's flag; a number and Enter in the number box toggles
// that project's flag; in range mode a first and a last number set the flag of every project between them.
// Every change is written to the registry database at once. States of marking:
//   normal        number box shown, range boxes hidden, 実行(F1) and 連続削除(F3) shown, key preview on
//   range entry   range boxes and "～" shown, number box and both buttons hidden; key preview off while a
//                 range box has the focus, so that Enter, Esc and the arrows reach the box
//   range marked  as range entry, but 実行(F1) shown at its range place with the focus, key preview on
// Esc in a range box goes back to the normal state, with the buttons at their normal places; so does the end
// of a run (returnToNormalState).
//
// startUp() is the window's load handler (ResetStartUp.h): false ends the program without showing the
// window; after an unattended start the window runs the reset as soon as it is shown and then ends.

#include "family/FamilyWindow.h"
#include "reset/MarkingRules.h"
#include "reset/ResetRun.h"
#include "reset/ResetStartUp.h"
#include "reset/ResetState.h"
#include "reset/WipeView.h"

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace krm {
class NumberBox;
class ProjectPicker;
} // namespace krm

namespace krm::reset {

class ResetWindow : public FamilyWindow, private ResetStartUpView, private ResetRunView {
    Q_OBJECT
public:
    explicit ResetWindow(Services services, QWidget* parent = nullptr);
    ~ResetWindow() override;

    bool startUp();

    // The click handler of cmdBackUp (F1, and the start of an unattended run).
    void runReset();
    // The click handler of cmdDelAll (F3): range mode.
    void enterRangeMode();
    // Back to the normal state of marking, as Esc in a range box does.
    void returnToNormalState();

    // The status line MSGTXT: shown whenever it is given text.
    void showStatus(const QString& text) override;
    void hideStatus();

    ResetState& resetState() { return m_reset; }
    ProjectPicker& picker() { return *m_picker; }
    // Goasan_Check, the no-confirmation mark "連続自動".
    bool isNoConfirmationMarked() const override;

protected:
    void runMainAction() override { runReset(); }
    bool onWindowKey(int key) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One overrider for the frame's start-up view and the reset's.
    void centreAndPreviewKeys() override { FamilyWindow::centreAndPreviewKeys(); }
    void tickNoConfirmationMark() override;
    void hideNoConfirmationFrame() override;
    // ResetRunView.
    void untickNoConfirmationMark() override;
    void setRunControlsEnabled(bool enabled) override;
    void showProjectRow(qint64 number) override;
    void focusNumberBox() override;
    void endInteractiveRun() override;
    // WipeView; showStatus above is its status line.
    void setNoticeVisible(bool visible) override;
    void setProgressVisible(bool visible) override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgressValue(int value) override;
    int progressValue() const override;
    int progressMaximum() const override;
    void setBusyPointer(bool busy) override;

    void onMarkChanged(bool ticked);
    // Marking (ResetMarking.cpp).
    bool onNumberBoxKey(QKeyEvent* event);
    void moveRow(NumberBoxMove key);
    void toggleFlagOf(int row);
    void rangeStartFocused();
    bool onRangeStartKey(QKeyEvent* event);
    void rangeEndFocused();
    bool onRangeEndKey(QKeyEvent* event);
    void markRange(qint64 first, qint64 last);
    // A registry write that failed is shown; false then.
    bool written(const std::function<void()>& write);
    void layOut();

    // Places of the bottom panel that range mode changes, in twips.
    static constexpr double NumberBoxLeft = 1680;
    static constexpr double BoxTop = 885;
    static constexpr double RangeStartTop = 480;
    static constexpr double ButtonTop = 840;
    static constexpr double RunButtonLeft = 2520;
    static constexpr double RangeRunButtonLeft = 9960;

    ResetState m_reset;

    QTableView* m_grid;
    QLabel* m_notice; // the set is kept on drive C: for a while
    NumberBox* m_numberBox;
    NumberBox* m_rangeStartBox;
    QLabel* m_rangeDash;
    NumberBox* m_rangeEndBox;
    QPushButton* m_runButton;
    QPushButton* m_rangeButton;
    QPushButton* m_exitButton;
    QGroupBox* m_markFrame;
    QCheckBox* m_mark;
    QLabel* m_markResetLabel; // "ごわさん"
    QLabel* m_markUnattendedLabel; // "連続自動"
    QLabel* m_status;
    QProgressBar* m_progress;
    ProjectPicker* m_picker;
};

} // namespace krm::reset
