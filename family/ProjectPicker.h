#pragma once
// The project-number picker of the backup family: the project grid and the number box move together.
//
// Grid: a click writes the current row's 番号 into the box and gives the box the focus; a key in the grid
// writes the 番号 of the row current when the key arrives into the box (Left and Right are dropped); a row that
// becomes current is added to the list of highlighted rows (ordered, no duplicates).
// Box (when the picker owns its keys): Shift+Insert dropped; Enter locates the typed project and moves the
// focus on; Up, Down, Page Up, Page Down move the grid by 1 or 15 rows and show the new row's number; Left
// locates the typed project and moves the focus back.
// The restore window uses it for its target side and the reset window for its grid, with their own options.

#include "family/ProjectGridModel.h"
#include "platform/HighlightedRows.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <vector>

class QKeyEvent;
class QTableView;
class QWidget;

namespace krm::db {
class Database;
}

namespace krm {

class NumberBox;

struct PickerOptions {
    std::vector<GridColumn> columns;
    QString headingFont = QStringLiteral("MS ゴシック");
    double headingPoints = 18;
    bool headingBold = true;
    QString cellFont = QStringLiteral("MS ゴシック");
    double cellPoints = 16;
    bool ownsNumberBoxKeys = true; // false: the window handles the box's keys itself (reset)
    bool clickFocusesBox = true; // false: the focus stays in the grid after a click (reset)
    // A digit typed in the grid goes into the box, which takes the focus (restore); else a key in the grid
    // puts the current row's number into the box.
    bool gridDigitsToBox = false;

    static PickerOptions backup(); // "No", "工事名" 13250, データパス
    static PickerOptions restoreTarget(); // "No", "ｺﾝﾋﾟｭｰﾀの中の工事名" 5600, データパス; digits to the box
    // "No" 750, "工事名" 13000 showing 長い工事名, データパス, "選" 700 showing 予備; headings 17 point, not
    // bold; the window handles the box's keys, and a click leaves the focus in the grid.
    static PickerOptions reset();
};

// The grid-level settings every grid of the backup family shares: whole rows, no editing, no row headers,
// the heading and cell fonts of the options, and the column widths.
void applyGridLook(QTableView* grid, const PickerOptions& options);

class ProjectPicker : public QObject {
    Q_OBJECT
public:
    ProjectPicker(QTableView* grid, NumberBox* box, PickerOptions options, QObject* parent = nullptr);

    // Reads the rows again (datKoj refresh, readProjectList). Throws db::DbError.
    void refresh(db::Database& registry);
    // Setup_ProjectGrid: columns, widths and fonts.
    void setupGrid();

    // Locate_Project: the row of that number becomes current, searched from the current row on and then from
    // the first; when there is none the current row stays. True when found.
    bool locateProject(qint64 number);
    // Move_ProjectRow: moves by delta rows, stopping at the ends, and shows the new row's number.
    void moveProjectRow(int delta);

    // The grid's key handling: the 番号 of the current row goes into the box (the reset's range marking calls
    // it for the Enter it simulates).
    void showCurrentRowNumber() { showRowNumber(currentRow()); }

    int currentRow() const;
    void setCurrentRow(int row);
    const QList<int>& highlightedRows() const { return m_highlighted.rows(); }
    void clearHighlightedRows();

    ProjectGridModel& model() { return m_model; }
    QTableView* grid() const { return m_grid; }
    NumberBox* box() const { return m_box; }

    // Where Enter and Left in the box send the focus.
    QPointer<QWidget> enterTarget;
    QPointer<QWidget> leftTarget;

signals:
    void gridClicked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onBoxKey(QKeyEvent* event);
    void onCurrentChanged(int row, int previousRow);
    void addHighlight(int row);
    void showRowNumber(int row);
    void applyHighlights();

    QTableView* m_grid;
    NumberBox* m_box;
    PickerOptions m_options;
    ProjectGridModel m_model;
    HighlightedRows m_highlighted;
};

} // namespace krm
