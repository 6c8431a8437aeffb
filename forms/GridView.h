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
};

// Shows the highlighted rows as the grid's selected rows, whole rows, and no other row as selected.
void showHighlightedRows(QAbstractItemView* grid, const HighlightedRows& highlighted);

} // namespace krm
