/*
 * Fills the row store from a scan through append and keeps each kept folder in a vector indexed by
 * listed row. The key methods map the box's text or a move to a row index, bounded by
 * LastListedRow and the store's size.
 */
#include "restore/SourceList.h"

#include "office/TextNumbers.h"

#include <algorithm>
#include <limits>

namespace krm::restore {

void SourceList::clear()
{
    // The store goes back to 500 empty rows, so no cell of an earlier scan stays.
    m_store.reset();
    m_keptFolders.clear();
    m_listed = 0;
    m_leftOut = 0;
    m_lastListedRow = 0;
}

bool SourceList::append(qint16 number, const QString& name, const QString& keptFolder)
{
    if (isFull())
        return false;
    m_store.setCell(m_listed, 0, db::Value(number));
    m_store.setCell(m_listed, 1, db::Value(name));
    m_keptFolders.push_back(keptFolder);
    ++m_listed;
    // LastListedRow becomes the index of the row just filled, held within the qint16 range.
    m_lastListedRow = static_cast<qint16>(std::min(m_listed - 1, int(std::numeric_limits<qint16>::max())));
    return true;
}

int SourceList::rowForEnter(const QString& boxText, int shownRow) const
{
    const qint64 wanted = leadingNumber(boxText);
    // The row the box's number came from stays picked when it still holds that number, even though
    // an earlier row may share it.
    if (const int listed = sourceRow(wanted, shownRow); listed >= 0 && listed == shownRow)
        return shownRow;
    int row = 0;
    // Empty rows read as 0 and count in this search, so with rows 0 to 2 listed, box "0" finds row
    // 3, beyond LastListedRow, and gives row 0.
    while (row < m_store.rowCount() && m_store.numberAt(row) != wanted)
        ++row;
    return row > m_lastListedRow ? 0 : row;
}

QString SourceList::keptFolder(int row) const
{
    return row >= 0 && row < static_cast<int>(m_keptFolders.size()) ? m_keptFolders[static_cast<size_t>(row)]
                                                                    : QString();
}

int SourceList::sourceRow(qint64 number, int preferredRow) const
{
    const auto listedWith = [&](int row) {
        // Rows with an empty number cell are skipped, since numberAt would read them as 0.
        return row >= 0 && row < m_listed && row < m_store.rowCount() && !m_store.numberText(row).isEmpty()
            && m_store.numberAt(row) == number;
    };
    if (listedWith(preferredRow))
        return preferredRow;
    for (int row = 0; row < m_listed; ++row) {
        if (listedWith(row))
            return row;
    }
    return -1;
}

int SourceList::rowForLeft(const QString& boxText) const
{
    // With LastListedRow 3, box "7" gives row 3 and "-2" gives row 0.
    return cappedRow(static_cast<int>(std::clamp<qint64>(leadingNumber(boxText), 0, m_lastListedRow)));
}

int SourceList::cappedRow(int row) const
{
    // The upper bound is never below 0, so the clamp stays ordered when the store has no rows.
    return std::clamp(std::min(row, int(m_lastListedRow)), 0, std::max(m_store.rowCount() - 1, 0));
}

int SourceList::movedRow(int row, int delta) const
{
    if (m_store.rowCount() == 0)
        return 0;
    const Bookmark moved = m_store.relativeBookmark(RowStore::makeBookmark(std::max(row, 0)), delta);
    if (!moved)
        return delta < 0 ? 0 : m_store.rowCount() - 1;
    return m_store.rowIndex(moved, 0);
}

} // namespace krm::restore
