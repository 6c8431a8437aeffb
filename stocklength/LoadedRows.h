#pragma once
// The rows last read from the table for one diameter: the first diameter of the group last shown, or the last
// diameter a register wrote. The editor compares the screen with them to notice unsaved changes and puts them
// back when the user discards the changes.

#include "db/QueryResult.h"
#include "stocklength/DecimalNumber.h"
#include "stocklength/RowTable.h"

#include <vector>

namespace krm::stocklength {

struct LoadedRow {
    DecimalNumber from;
    DecimalNumber to;
    DecimalNumber stockMetres; // 定尺 / 1000, to four decimals
    bool operator==(const LoadedRow&) const = default;
};

class LoadedRows {
public:
    LoadedRows() = default;
    // The records of one diameter in their order (columns 開始切り寸, 終了切り寸, 定尺; Null reads as 0).
    static LoadedRows fromRecords(const db::QueryResult& records);

    int count() const { return int(m_rows.size()); }
    const std::vector<LoadedRow>& rows() const { return m_rows; }

    // Check_RowsChanged: a loaded row whose three values differ from its row on the screen, or a stock length
    // other than 0 in a row after the loaded ones (their bounds are not looked at).
    bool changedIn(const RowTable& screen) const;

    // The loaded rows in the picture of the boxes ("###,##0", stock "###,##0.0" or blank for 0, a blank that
    // stands for the stored 0) in rows 1 to count; the rows after them keep their texts.
    void putBack(RowTable& screen) const;
    // The loaded rows put back, every row after them empty, and row 1's lower bound "1" when nothing was loaded.
    void showIn(RowTable& screen) const;

private:
    std::vector<LoadedRow> m_rows;
};

} // namespace krm::stocklength
