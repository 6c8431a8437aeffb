#pragma once
// The store behind the restore window's list of backup sets: a table of cells, 2 columns by 500 rows at
// start, that the grid reads through bookmarks. Column 0 holds the project number of a listed set, column 1
// its project name.
//
// A bookmark names a row by its index as decimal text (a leading blank is allowed); no bookmark (nullopt)
// stands for "no row", before the first or after the last. A cell never filled is empty: a Null value, shown
// blank, equal to 0 when compared with a number, "" as text. Requests outside the store are refused: Null
// cell, no bookmark, false.

#include "db/Value.h"

#include <QString>

#include <optional>
#include <vector>

namespace krm::restore {

using Bookmark = std::optional<QString>;

class RowStore {
public:
    static constexpr int Columns = 2;
    static constexpr int InitialRows = 500;
    // The row index of a request that lies outside the store.
    static constexpr int NoRow = -9999;

    RowStore() { reset(); }

    // 2 x 500 empty cells again.
    void reset();
    int rowCount() const { return m_rows; }
    int columnCount() const { return Columns; }

    static Bookmark makeBookmark(int row);
    // Without a bookmark: offset - 1 for offsets of 0 or more (offset 1 is the first row), rowCount() +
    // offset for negative ones (offset -1 is the last row); else the bookmark's number + offset. NoRow when
    // the result lies outside the rows.
    int rowIndex(const Bookmark& bookmark, int offset) const;
    Bookmark relativeBookmark(const Bookmark& bookmark, int offset) const;

    // Null (nullopt) outside the store; an empty cell is a Null db::Value.
    std::optional<db::Value> readCell(const Bookmark& bookmark, int column) const;
    bool storeCell(const Bookmark& bookmark, int column, const db::Value& value);
    // One empty row at the end; gives its bookmark.
    Bookmark addRow();
    // Removes the row, the rows after it move up. False outside the rows.
    bool deleteRow(const Bookmark& bookmark);

    // Row-index forms of the cell access (the same range rules).
    db::Value cell(int row, int column) const;
    bool setCell(int row, int column, const db::Value& value);
    // Column 0 of a row as a number (an empty cell is 0) and as text (an empty cell is "").
    qint64 numberAt(int row) const;
    QString numberText(int row) const;
    QString nameAt(int row) const;

private:
    bool inRange(int row, int column) const { return row >= 0 && row < m_rows && column >= 0 && column < Columns; }

    int m_rows = 0;
    std::vector<db::Value> m_cells; // row-major, Columns per row
};

} // namespace krm::restore
