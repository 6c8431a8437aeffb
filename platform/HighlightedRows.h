#pragma once
// The highlighted rows of a grid: the grid control's list of selected rows, which only the program's keys and
// clicks change, apart from the current row. Rows are kept in the order they were highlighted, each once; the
// arrow and page keys take away the row highlighted first before they highlight the new one. The grid shows
// the list (forms/GridView.h); the list itself holds no widget.

#include <QList>

namespace krm {

class HighlightedRows {
public:
    const QList<int>& rows() const { return m_rows; }
    bool contains(int row) const { return m_rows.contains(row); }

    void clear() { m_rows.clear(); }
    // Highlights a row at the end of the list unless it is highlighted already; a negative row is no row.
    void add(int row)
    {
        if (row >= 0 && !m_rows.contains(row))
            m_rows.append(row);
    }
    // Takes away the row highlighted first, if any.
    void dropFirst()
    {
        if (!m_rows.isEmpty())
            m_rows.removeFirst();
    }

private:
    QList<int> m_rows;
};

} // namespace krm
