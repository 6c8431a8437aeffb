/*
 * Keeps the backup-set list as a row-major vector of db::Value cells, Columns per row, and turns
 * each bookmark into a row index through rowIndex. Every bookmark-taking method passes through
 * rowIndex first and then through the range-checked index forms cell and setCell, so a request
 * outside the rows yields NoRow, a Null value or false.
 */
#include "restore/RowStore.h"

#include "office/TextNumbers.h"

namespace krm::restore {

void RowStore::reset()
{
    m_rows = InitialRows;
    m_cells.assign(static_cast<size_t>(InitialRows * Columns), db::Value());
}

Bookmark RowStore::makeBookmark(int row)
{
    return QString::number(row);
}

int RowStore::rowIndex(const Bookmark& bookmark, int offset) const
{
    qint64 row = 0;
    // Without a bookmark the offset counts from an end: offset 1 gives row 0 and offset -1 with
    // 500 rows gives 499, while offset 0 gives -1 and so NoRow.
    if (!bookmark)
        row = offset >= 0 ? qint64(offset) - 1 : qint64(m_rows) + offset;
    else
        row = leadingNumber(*bookmark) + offset;
    // The range check is made on the 64-bit row before it is narrowed to int.
    return row < 0 || row >= m_rows ? NoRow : static_cast<int>(row);
}

Bookmark RowStore::relativeBookmark(const Bookmark& bookmark, int offset) const
{
    const int row = rowIndex(bookmark, offset);
    if (row == NoRow)
        return std::nullopt;
    return makeBookmark(row);
}

std::optional<db::Value> RowStore::readCell(const Bookmark& bookmark, int column) const
{
    const int row = rowIndex(bookmark, 0);
    if (!inRange(row, column))
        return std::nullopt;
    return cell(row, column);
}

bool RowStore::storeCell(const Bookmark& bookmark, int column, const db::Value& value)
{
    return setCell(rowIndex(bookmark, 0), column, value);
}

Bookmark RowStore::addRow()
{
    // The bookmark is made before the count grows, so with 500 rows the new row is "500".
    const Bookmark added = makeBookmark(m_rows);
    ++m_rows;
    m_cells.resize(static_cast<size_t>(m_rows * Columns));
    return added;
}

bool RowStore::deleteRow(const Bookmark& bookmark)
{
    const int row = rowIndex(bookmark, 0);
    if (row == NoRow)
        return false;
    // Erasing shifts the later rows up, so an old bookmark "6" now names the row that was 7.
    const auto first = m_cells.begin() + static_cast<qsizetype>(row) * Columns;
    m_cells.erase(first, first + Columns);
    --m_rows;
    // The storage keeps one row even when the store has none.
    if (m_rows == 0)
        m_cells.assign(Columns, db::Value());
    return true;
}

db::Value RowStore::cell(int row, int column) const
{
    if (!inRange(row, column))
        return db::Value();
    return m_cells.at(static_cast<size_t>(row * Columns + column));
}

bool RowStore::setCell(int row, int column, const db::Value& value)
{
    if (!inRange(row, column))
        return false;
    m_cells.at(static_cast<size_t>(row * Columns + column)) = value;
    return true;
}

qint64 RowStore::numberAt(int row) const
{
    // A cell with no integer, such as a Null one, reads as 0.
    return cell(row, 0).toInteger().value_or(0);
}

QString RowStore::numberText(int row) const
{
    return cell(row, 0).toText();
}

QString RowStore::nameAt(int row) const
{
    return cell(row, 1).toText();
}

} // namespace krm::restore
