#pragma once
// The checks over all rows before a register, and the rows a register writes. A row takes part when its upper
// bound or its stock length is not blank; within it the checks run in the order below (a stock length that is no
// plain number is refused by D right after EndNotANumber) and the first failing one, in the first failing row,
// stops the register.

#include "stocklength/DecimalNumber.h"
#include "stocklength/RowTable.h"

#include <QString>

#include <optional>
#include <vector>

namespace krm::stocklength {

struct RowCheckFailure {
    enum class Check {
        FirstStartMissing, // the first row's lower bound is blank
        FirstStartInvalid, // the first row's lower bound is not a whole length of at least 1
        EndNotANumber, // the upper bound is not blank and not a plain whole number
        StartNotFollowing, // A: the lower bound is not the previous row's upper bound + 1
        EndBelowStart, // B: the upper bound (not 0) is below the lower bound
        EndMissing, // C: a stock length without an upper bound
        StockInvalid, // D: a stock length that is no plain number, or (not 0) outside 3.5-12.0 or off the steps
        StockMissing, // E: a range without a stock length, which would otherwise be dropped unseen
    };
    Check check;
    // The box the message names (its text is selected and highlighted).
    int row;
    RowField field;
    QString text;
    QString title;
};

std::optional<RowCheckFailure> checkRows(const RowTable& rows);

// The first row's lower bound, the one bound typed by hand: given, and a whole length (wholeLength).
std::optional<RowCheckFailure> checkFirstLowerBound(const RowTable& rows);
// An upper bound or a stock length that is not blank is a plain number (plainNumber): a text that is none never
// stands for 0, which would ask for automatic calculation.
std::optional<RowCheckFailure> checkPlainNumber(const RowTable& rows, int row, RowField field);

// One row as the table stores it: bounds in millimetres as the boxes give them, the stock length in
// millimetres as the stock check accepted it (0 for automatic calculation, also for a blank that shows one).
struct StoredRow {
    DecimalNumber from;
    DecimalNumber to;
    qint64 stock = 0;
    bool operator==(const StoredRow&) const = default;
};

// Every row that takes part, in order, for rows that passed checkRows: the register writes what the screen
// shows, row for row.
std::vector<StoredRow> storedRows(const RowTable& rows);

} // namespace krm::stocklength
