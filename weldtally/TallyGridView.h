#pragma once
// VelmoGrid, the tally grid of the tally window: one model shown in three panes side by side that always show
// the same rows. The left pane holds 階 and 部位, the middle pane the count columns of the display option, the
// right pane (when the option has one) 合計 and 階合計. Only the middle pane moves sideways; the pane that carries
// the vertical scroll bar moves all three, and so do the wheel, the keys and the ↑/↓ buttons on any pane.
//
// The panes stay in step because their rows have the same room: while the middle pane shows a horizontal scroll
// bar, the side panes show one too (with nothing to scroll), so every pane has the same rows' height, the same
// scroll range and, scrolled to the end, the totals row on its last line.
//
// Every column is 1000 twips wide; headings in "MS ゴシック" 12 pt bold, white on blue, 1.3 lines high; cells in
// "MS ゴシック" 12 pt, rows 1.2 times the font's line. The grid is as high as the heading, the rows it shows
// (every data row and the totals row, at most 19) and the horizontal scroll bar where one shows, as the panes
// draw them. While editing is on, a count cell of a data row takes up to six digits, typed after a click; F2
// never starts an edit.

#include <QWidget>

class QTableView;

namespace krm::weldtally {

class TallyDisplay;
class TallyTableModel;

class TallyGridView : public QWidget {
    Q_OBJECT
public:
    explicit TallyGridView(TallyTableModel* model, QWidget* parent = nullptr);

    // The most rows the grid shows at once: 18 data rows and the totals row.
    static constexpr int MaxShownRows = 19;

    // The columns and scroll bars of the three panes as the display gives them; the rows stay where they are.
    void applyDisplay(const TallyDisplay& display);
    // Back to the first row.
    void scrollToFirstRow();
    // Editing on or off; on gives the middle pane the focus.
    void setEditing(bool editing);
    // Scrolls all panes by a number of rows (negative: up); the grid stops at its first and last row.
    void scrollRows(int rows);
    // The first row shown.
    int topRow() const;

    // The grid's height for a tally of that many data rows; margin: with the 85 twips that the first layout
    // leaves below the last row (a loaded tally is shown without).
    void setDataRows(int dataRows, bool margin);
    // The grid's height with the most rows, a horizontal scroll bar and the margin: what the window keeps free
    // for it.
    int tallestHeight() const;

    // Pane 0 (left), 1 (middle) or 2 (right).
    QTableView* pane(int index) const;

private:
    void syncVerticalScrolling();
    // The side panes take a horizontal scroll bar while the middle pane shows one, and the grid's height
    // follows.
    void matchHorizontalBars();
    bool middleShowsHorizontalBar() const;
    int heightFor(int shownRows, bool horizontalBar, bool margin) const;

    QTableView* m_panes[3];
    TallyTableModel* m_model;
    int m_shownRows = 1;
    bool m_margin = true;
};

} // namespace krm::weldtally
