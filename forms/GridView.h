#pragma once
// The grid view of the programs' windows: a table view without the type-to-search of Qt's item views, so a
// typed character never moves the current row behind the owner's back (the owner's keys move it).

#include <QTableView>

namespace krm {

class HighlightedRows;

class GridView : public QTableView {
public:
    using QTableView::QTableView;

    void keyboardSearch(const QString&) override { }

    // While the grid has the keyboard focus, its current row is framed (the focus mark); off unless set.
    void setFocusMark(bool shown);
    bool showsFocusMark() const { return m_focusMark; }
    // Where the mark is drawn: the current row's visible cells, in the viewport; empty without the mark.
    QRect focusMarkRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    bool m_focusMark = false;
};

// Shows the highlighted rows as the grid's selected rows, whole rows, and no other row as selected.
void showHighlightedRows(QAbstractItemView* grid, const HighlightedRows& highlighted);

} // namespace krm
