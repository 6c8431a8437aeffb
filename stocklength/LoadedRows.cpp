/*
 * Keeps one diameter's stored rows as exact decimals, compares them with the texts in the row
 * boxes, and writes them back into the boxes as formatted texts.
 */
#include "stocklength/LoadedRows.h"

#include "stocklength/CombinationDatabase.h"
#include "stocklength/NumberText.h"

namespace krm::stocklength {

LoadedRows LoadedRows::fromRecords(const db::QueryResult& records)
{
    LoadedRows loaded;
    for (int record = 0; record < records.rowCount(); ++record) {
        const DecimalNumber stock = Get_FieldNumber(records.at(record, column::Stock));
        loaded.m_rows.push_back(
            { Get_FieldNumber(records.at(record, column::From)), Get_FieldNumber(records.at(record, column::To)),
                stock.scaled(-3).rounded(4, DecimalNumber::Rounding::HalfEven) });
    }
    return loaded;
}

bool LoadedRows::changedIn(const RowTable& screen) const
{
    // Loaded rows beyond RowCapacity are never compared or shown.
    const int loaded = std::min(count(), RowCapacity);
    for (int row = 1; row <= loaded; ++row) {
        const LoadedRow& stored = m_rows.at(row - 1);
        if (textBoxValue(screen.text(row, RowField::Start)) != stored.from
            || textBoxValue(screen.text(row, RowField::End)) != stored.to
            || textBoxValue(screen.text(row, RowField::Stock)) != stored.stockMetres)
            return true;
    }
    // In the rows after the loaded ones only the stock box counts, and any value other than 0
    // there is a change.
    for (int row = loaded + 1; row <= RowCapacity; ++row) {
        if (!textBoxValue(screen.text(row, RowField::Stock)).isZero())
            return true;
    }
    return false;
}

void LoadedRows::putBack(RowTable& screen) const
{
    const int loaded = std::min(count(), RowCapacity);
    for (int row = 1; row <= loaded; ++row) {
        const LoadedRow& stored = m_rows.at(row - 1);
        // A stored 0 is shown as an empty stock box flagged automatic rather than as "0.0".
        const bool automatic = stored.stockMetres.isZero();
        screen.setRow(row,
            { formatNumber(stored.from, Picture::Grouped), formatNumber(stored.to, Picture::Grouped),
                automatic ? QString() : formatNumber(stored.stockMetres, Picture::GroupedOneDecimal), automatic });
    }
}

void LoadedRows::showIn(RowTable& screen) const
{
    putBack(screen);
    screen.clearAfter(std::min(count(), RowCapacity));
    screen.fillFirstLowerBound();
}

} // namespace krm::stocklength
