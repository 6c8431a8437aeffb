#pragma once
// VELMO "階・部位別圧接集計", the window of the weld tally: the project and customer labels, the date and memo
// boxes, the display options with the scroll buttons, the three-pane tally grid, the guide and the command
// buttons. startUp() is its load handler; false: the program ends without showing the window.
//
// In the normal state the window sees every key first: F1 値修正, F2 値戻し, F3 読込, F4 and F6 保存, F5 管理,
// F9 印刷 (each consumed), Esc closes the window. In edit mode (上乗せ処理) it sees none: a clicked count cell
// takes a typed count, and 修正終了 is the only way back. When no part name is registered only Esc works.
// Closing the window asks about unsaved hand changes, cleans up and ends the program.

#include "weldtally/SavedTallies.h"
#include "weldtally/TallyDisplay.h"
#include "weldtally/TallySession.h"
#include "weldtally/TallyStartUp.h"
#include "weldtally/WeldListPrinting.h"

#include "platform/Services.h"
#include "printing/Printers.h"

#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace krm {
class KeyPreview;
class SettingsStore;
class WaitDialog;
} // namespace krm

namespace krm::weldtally {

class TallyGridView;
class TallyTableModel;
class TallyTextBox;

// What the command buttons F3, F4/F6, F5 and F9 open; one left empty opens the window's own dialog
// (showLoadDialog and the others below). Tests pass others.
struct TallyDialogs {
    std::function<void()> openLoad {};
    std::function<void()> openSave {};
    std::function<void()> openManager {};
    std::function<void()> openPrint {};
};

class TallyWindow : public QWidget, private TallyStartUpView {
    Q_OBJECT
public:
    explicit TallyWindow(Services services, TallyDialogs dialogs = {}, QWidget* parent = nullptr);
    ~TallyWindow() override;

    bool startUp();
    void showAsMainWindow() { show(); }

    // Opt_Click: applies display option 0, 1 or 2 without changing the selected option button; any other index
    // only refreshes the grid.
    void applyOption(int option);
    int selectedOption() const;
    void selectOption(int option);

    void enterEditMode(); // 値修正（Ｆ１）
    void leaveEditMode(); // 修正終了
    void recount(); // 値戻し（Ｆ２）
    bool isEditMode() const { return m_editMode; }

    // The dialogs of F3, F4 and F6, F5, F9.
    void showLoadDialog();
    void showSaveDialog();
    void showManagerDialog();
    void showPrintDialog();

    // What the weld lists read of the window.
    WeldReportSource reportSource() const;

    TallySession& session() { return m_session; }
    const TallyDisplay& display() const { return m_display; }
    TallyGridView& grid() const { return *m_grid; }

signals:
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The grid was replaced by a loaded tally: it is read again with its height for that many rows.
    void showLoadedTally(const MemoLines& memos);
    void showWait() override;
    void closeWait() override;
    void showTally();
    void offerOnlyExit();
    void setNormalButtonsVisible(bool visible);
    bool onKey(int key);
    void pageColumns();
    void refreshGrid();
    void layOut();
    void fillDateBoxes();
    QPushButton* makeButton(const QString& objectName, const QString& caption, const QString& toolTip);

    TallySession m_session;
    MessageBoxes& m_boxes;
    const SettingsStore& m_store;
    const Clock& m_clock;
    Printers m_printers;
    TallyDialogs m_dialogs;
    std::optional<WeldListPrinting> m_printing; // once start-up has read the tally printer's name
    TallyDisplay m_display;
    TallyTableModel* m_model;
    TallyGridView* m_grid;
    KeyPreview* m_keys;
    WaitDialog* m_wait = nullptr;
    bool m_editMode = false;
    bool m_onlyExit = false;

    QFrame* m_topShape;
    QLabel* m_projectLabel;
    QLabel* m_customerLabel;
    QLabel* m_createDateLabel;
    QLabel* m_createTimeLabel;
    QLabel* m_dateCaption;
    QLabel* m_yearLabel;
    QLabel* m_monthLabel;
    QLabel* m_dayLabel;
    QLabel* m_memo1Label;
    QLabel* m_memo2Label;
    TallyTextBox* m_year;
    TallyTextBox* m_month;
    TallyTextBox* m_day;
    TallyTextBox* m_memo1;
    TallyTextBox* m_memo2;
    QGroupBox* m_options;
    QButtonGroup* m_optionGroup;
    QLabel* m_gridCaption;
    QPushButton* m_scrollUp;
    QPushButton* m_scrollDown;
    QPushButton* m_scrollHorizontal;
    QLabel* m_guide;
    QLabel* m_editLabel;
    QPushButton* m_correct;
    QPushButton* m_recalc;
    QPushButton* m_load;
    QPushButton* m_save;
    QPushButton* m_manage;
    QPushButton* m_print;
    QPushButton* m_exit;
    QPushButton* m_correctEnd;
};

} // namespace krm::weldtally
