#pragma once
// VelmoGrid, the tally grid of the tally window: one model shown in three panes side by side that always show
// the same rows. The left pane holds 階 and 部位, the middle pane the count columns of the display option, the
// right pane (when the option has one) 合計 and 階合計. Only the middle pane moves sideways; the pane that carries
// the vertical scroll bar moves all three.
//
// Every column is 1000 twips wide; headings in "MS ゴシック" 12 pt bold, white on blue, 1.3 lines high; cells in
// "MS ゴシック" 12 pt, rows 1.2 times the font's line. While editing is on, a count cell of a data row takes up
// to six digits, typed after a click; F2 never starts an edit.

#include <QWidget>

class QTableView;

namespace krm {

class TallyDisplay;
class TallyTableModel;

class TallyGridView : public QWidget {
    Q_OBJECT
public:
    explicit TallyGridView(TallyTableModel* model, QWidget* parent = nullptr);

    // The columns and scroll bars of the three panes as the display gives them.
    void applyDisplay(const TallyDisplay& display);
    // Editing on or off; on gives the middle pane the focus.
    void setEditing(bool editing);
    // Scrolls all panes by a number of rows (negative: up); the grid stops at its first and last row.
    void scrollRows(int rows);
    // The first row shown.
    int topRow() const;

    // The row height in pixels, and the grid's height for a number of rows (heading included).
    int rowHeight() const { return m_rowHeight; }
    void setHeightInRows(int rows, double marginTwips);

    // Pane 0 (left), 1 (middle) or 2 (right).
    QTableView* pane(int index) const;

private:
    void syncVerticalScrolling();

    QTableView* m_panes[3];
    TallyTableModel* m_model;
    int m_rowHeight = 0;
};

} // namespace krm
