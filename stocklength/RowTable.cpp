/*
 * Holds the texts of the row boxes in an array indexed 0..RowCapacity, with row 0 kept empty so
 * that the row above row 1 reads as blank. Writers ignore rows outside 1..RowCapacity, while
 * readers use at(), which throws std::out_of_range outside 0..RowCapacity. insertAfter and remove
 * shift whole rows, then rebuild lower bounds from followingStart and fillFirstLowerBound.
 */
#include "stocklength/RowTable.h"

#include "stocklength/NumberText.h"

namespace krm::stocklength {

const QString& RowTable::text(int row, RowField field) const
{
    const RowTexts& texts = m_rows.at(row);
    switch (field) {
    case RowField::Start:
        return texts.start;
    case RowField::End:
        return texts.end;
    case RowField::Stock:
        return texts.stock;
    }
    return texts.start;
}

void RowTable::setText(int row, RowField field, const QString& text)
{
    // Row 0 stands for no row and holds nothing.
    if (row < 1 || row > RowCapacity)
        return;
    RowTexts& texts = m_rows.at(row);
    switch (field) {
    case RowField::Start:
        texts.start = text;
        break;
    case RowField::End:
        texts.end = text;
        break;
    case RowField::Stock:
        texts.stock = text;
        break;
    }
}

void RowTable::setRow(int row, const RowTexts& texts)
{
    if (row >= 1 && row <= RowCapacity)
        m_rows.at(row) = texts;
}

bool RowTable::isEmpty(int row) const
{
    const RowTexts& texts = m_rows.at(row);
    // The lower bound is not considered, so a row holding only its lower bound is empty.
    return trimBlanks(texts.end).isEmpty() && trimBlanks(texts.stock).isEmpty();
}

bool RowTable::hasStock(int row) const
{
    const RowTexts& texts = m_rows.at(row);
    return !trimBlanks(texts.stock).isEmpty() || texts.automaticStock;
}

void RowTable::stockTyped(int row)
{
    if (row >= 1 && row <= RowCapacity)
        m_rows.at(row).automaticStock = false;
}

void RowTable::clearAfter(int row)
{
    // clearAfter(0) empties rows 1 to RowCapacity; row RowCapacity or more clears nothing.
    for (int later = std::max(row + 1, 1); later <= RowCapacity; ++later)
        m_rows.at(later) = RowTexts();
}

void RowTable::fillFirstLowerBound()
{
    if (m_rows[1].start.isEmpty())
        m_rows[1].start = QStringLiteral("1");
}

QString RowTable::followingStart(const QString& end)
{
    const DecimalNumber value = textBoxValue(end);
    // For example, "1,500" gives "1,501", while "0" gives a blank.
    if (value <= DecimalNumber())
        return QString();
    return formatNumber(value + DecimalNumber::fromInteger(1), Picture::Grouped);
}

RowTable::InsertOutcome RowTable::insertAfter(int selected)
{
    if (selected >= RowCapacity)
        return InsertOutcome::NoRoom;
    // This is checked before anything moves, so a refused insert leaves the table as it was.
    if (!isEmpty(RowCapacity))
        return InsertOutcome::LastRowFilled;
    for (int row = RowCapacity; row >= selected + 2; --row)
        m_rows.at(row) = m_rows.at(row - 1);
    const int inserted = selected + 1;
    m_rows.at(inserted).start = followingStart(m_rows.at(selected).end);
    // With selected 0, row 0's blank end gives a blank start, which this turns into "1".
    fillFirstLowerBound();
    m_rows.at(inserted).end.clear();
    m_rows.at(inserted).stock.clear();
    m_rows.at(inserted).automaticStock = false;
    // The pushed-down row loses its lower bound until the new row's upper bound is entered.
    if (inserted + 1 <= RowCapacity)
        m_rows.at(inserted + 1).start.clear();
    return InsertOutcome::Inserted;
}

bool RowTable::remove(int selected)
{
    if (selected < 1 || selected > RowCapacity)
        return false;
    for (int row = selected; row < RowCapacity; ++row)
        m_rows.at(row) = m_rows.at(row + 1);
    m_rows.at(selected).start = followingStart(m_rows.at(selected - 1).end);
    fillFirstLowerBound();
    m_rows.at(RowCapacity) = RowTexts();
    return true;
}

} // namespace krm::stocklength
