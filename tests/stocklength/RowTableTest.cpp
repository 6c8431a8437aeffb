/*
 * Unit tests for RowTable, a grid of row texts (lower bound, upper bound, stock length), and for
 * checkRows and storedRows, which check such a table and turn it into the rows a register writes.
 * They also test LoadedRows, which shows stored records in a table and tells whether the table has
 * changed against them. The helpers table and filled build tables straight through setRow; the
 * insert and remove tests treat row 60 as the last row. Several cases use a fourth RowTexts
 * member, true, marking a blank stock box that stands for a stored 0.
 */
#include "stocklength/RowTable.h"
#include "stocklength/LoadedRows.h"
#include "stocklength/RowChecks.h"

#include <gtest/gtest.h>

namespace krm::stocklength {
namespace {

using Check = RowCheckFailure::Check;

// Rows 1..n as (start, end, stock).
RowTable table(std::initializer_list<RowTexts> rows)
{
    RowTable result;
    // Rows are numbered from 1, as insertAfter, remove and the checks number them.
    int row = 1;
    for (const RowTexts& texts : rows)
        result.setRow(row++, texts);
    return result;
}

// Rows 1..n typed as a list of consecutive ranges: row k from k*100-99 to k*100, 4.5 m.
RowTable filled(int count)
{
    RowTable result;
    for (int row = 1; row <= count; ++row)
        result.setRow(row, { QString::number(row * 100 - 99), QString::number(row * 100), QStringLiteral("4.5") });
    return result;
}

// insertAfter opens a row after the selected one. The lower bound that followed the selected row
// stays in the new row, while the following row's upper bound and stock length move down one.
TEST(RowTable, InsertAfterTheSelectedRow)
{
    RowTable rows
        = table({ { "1", "300", "4.5" }, { "301", "450", "3.5" }, { "451", "600", "5.0" }, { "601", "700", "4.0" } });
    ASSERT_EQ(RowTable::InsertOutcome::Inserted, rows.insertAfter(3));
    EXPECT_EQ(RowTexts({ "451", "600", "5.0" }), rows.row(3));
    EXPECT_EQ(RowTexts({ "601", "", "" }), rows.row(4));
    EXPECT_EQ(RowTexts({ "", "700", "4.0" }), rows.row(5)); // its lower bound follows once row 4 is entered
    EXPECT_EQ(RowTexts(), rows.row(6));

    // Inserting after 0 treats row 1 the same way: its lower bound 1 stays, and its upper bound
    // and stock move to row 2.
    ASSERT_EQ(RowTable::InsertOutcome::Inserted, rows.insertAfter(0)); // no row selected yet: a new first row
    EXPECT_EQ(RowTexts({ "1", "", "" }), rows.row(1));
    EXPECT_EQ(RowTexts({ "", "300", "4.5" }), rows.row(2));
    EXPECT_EQ(RowTexts({ "301", "450", "3.5" }), rows.row(3));
}

// When no row can be added, insertAfter leaves the table as it was and reports why. NoRoom comes
// when the selected row is row 60, whatever the table holds; LastRowFilled comes when row 60 holds
// a typed row that would be pushed out.
TEST(RowTable, InsertNeverNamesOrLosesARowBeyondTheLast)
{
    struct Case {
        const char* what;
        int filledRows;
        int selected;
        RowTable::InsertOutcome outcome;
    };
    const Case cases[] = {
        { "last row selected", 60, 60, RowTable::InsertOutcome::NoRoom },
        { "last row selected, table short", 5, 60, RowTable::InsertOutcome::NoRoom },
        { "row 59 with a filled last row", 60, 59, RowTable::InsertOutcome::LastRowFilled },
        { "row 10 with a filled last row", 60, 10, RowTable::InsertOutcome::LastRowFilled },
        { "row 59, last row empty", 59, 59, RowTable::InsertOutcome::Inserted },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowTable rows = filled(c.filledRows);
        const RowTable before = rows;
        EXPECT_EQ(c.outcome, rows.insertAfter(c.selected));
        if (c.outcome != RowTable::InsertOutcome::Inserted) {
            EXPECT_EQ(before, rows);
            continue;
        }
        // An insert after row 59 leaves rows 1 to 59 as they were. The new row 60 starts at row
        // 59's upper bound plus one, 5900 + 1, shown grouped as 5,901.
        for (int row = 1; row <= 59; ++row)
            EXPECT_EQ(before.row(row), rows.row(row)) << row;
        EXPECT_EQ(RowTexts({ "5,901", "", "" }), rows.row(60));
    }
    // A last row holding only the lower bound that Enter gave it is no typed row.
    RowTable rows = filled(59);
    rows.setText(60, RowField::Start, QStringLiteral("5,901"));
    EXPECT_EQ(RowTable::InsertOutcome::Inserted, rows.insertAfter(10));
}

// remove keeps the selected row's lower bound there and gives it the upper bound and stock of the
// row below. Every later row moves up whole, and row 60 is emptied. Removing row 5 of filled(60)
// joins 401 with row 6's 600, and the old row 60, 5901 to 6000, becomes row 59.
TEST(RowTable, DeleteTheSelectedRow)
{
    struct Case {
        const char* what;
        int selected;
        RowTexts first;
        RowTexts atSelected;
    };
    const Case cases[] = {
        { "row 5 after row 4 ending at 400", 5, { "1", "100", "4.5" }, { "401", "600", "4.5" } },
        { "row 1", 1, { "1", "200", "4.5" }, { "1", "200", "4.5" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowTable rows = filled(60);
        ASSERT_TRUE(rows.remove(c.selected));
        EXPECT_EQ(c.first, rows.row(1));
        EXPECT_EQ(c.atSelected, rows.row(c.selected));
        EXPECT_EQ(RowTexts({ "5901", "6000", "4.5" }), rows.row(59));
        EXPECT_EQ(RowTexts(), rows.row(60));
    }
    RowTable rows = filled(3);
    const RowTable before = rows;
    EXPECT_FALSE(rows.remove(0)); // no row selected
    EXPECT_EQ(before, rows);
}

// checkRows returns the first failing check with the row and box it names, or nothing when the
// list passes. For a passing table the row and field columns are not compared.
TEST(RowChecks, FirstFailingCheckNamesItsBox)
{
    struct Case {
        const char* what;
        RowTable rows;
        std::optional<Check> check;
        int row;
        RowField field;
    };
    // For StartNotFollowing the failure names the row before the bad lower bound and that row's
    // upper-bound box, so 302 after 300 points at row 1, End. The first lower bound is checked
    // before anything else, yet a first row with no upper bound or stock passes whatever its lower
    // bound holds. A marked blank stock passes where a typed blank fails with StockMissing.
    const Case cases[] = {
        { "a consecutive list", table({ { "1", "300", "4.5" }, { "301", "1,000", "12.0" }, { "1,001", "0", "0.0" } }),
            std::nullopt, 0, RowField::End },
        { "lower bound not the previous upper bound + 1", table({ { "1", "300", "4.5" }, { "302", "400", "4.5" } }),
            Check::StartNotFollowing, 1, RowField::End },
        { "upper bound below lower bound", table({ { "1", "1,000", "4.5" }, { "1,001", "900", "4.5" } }),
            Check::EndBelowStart, 2, RowField::End },
        { "stock without upper bound", table({ { "1", "", "0.0" } }), Check::EndMissing, 1, RowField::End },
        { "stock off the steps", table({ { "1", "300", "4.3" } }), Check::StockInvalid, 1, RowField::Stock },
        { "stock too long", table({ { "1", "300", "12.5" } }), Check::StockInvalid, 1, RowField::Stock },
        { "range without stock", table({ { "1", "300", "4.5" }, { "301", "400", "" } }), Check::StockMissing, 2,
            RowField::Stock },
        { "an empty row between restarts the list at 1",
            table({ { "1", "300", "4.5" }, { "", "", "" }, { "1", "400", "4.5" } }), std::nullopt, 0, RowField::End },
        { "A before B", table({ { "1", "300", "4.5" }, { "500", "400", "4.5" } }), Check::StartNotFollowing, 1,
            RowField::End },
        // The first lower bound is typed by hand: it must be given, as a whole length.
        { "first lower bound blank", table({ { "", "300", "4.5" }, { "301", "400", "4.5" } }), Check::FirstStartMissing,
            1, RowField::Start },
        { "first lower bound of blanks", table({ { "  ", "300", "4.5" } }), Check::FirstStartMissing, 1,
            RowField::Start },
        { "first lower bound abc", table({ { "abc", "300", "4.5" } }), Check::FirstStartInvalid, 1, RowField::Start },
        { "first lower bound -100", table({ { "-100", "300", "4.5" } }), Check::FirstStartInvalid, 1, RowField::Start },
        { "first lower bound 1.5", table({ { "1.5", "300", "4.5" } }), Check::FirstStartInvalid, 1, RowField::Start },
        { "first lower bound 0", table({ { "0", "0", "0.0" } }), Check::FirstStartInvalid, 1, RowField::Start },
        { "first lower bound before the other checks", table({ { "2.5", "1", "4.3" } }), Check::FirstStartInvalid, 1,
            RowField::Start },
        { "first lower bound 1,000", table({ { "1,000", "1,300", "4.5" } }), std::nullopt, 0, RowField::End },
        { "first row empty", table({ { "abc", "", "" } }), std::nullopt, 0, RowField::End },
        { "a blank that stands for a stored 0",
            table({ { "1", "300", "4.5" }, { "301", "1,000", "", true }, { "1,001", "0", "", true } }), std::nullopt, 0,
            RowField::End },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<RowCheckFailure> failure = checkRows(c.rows);
        ASSERT_EQ(c.check.has_value(), failure.has_value());
        if (!failure)
            continue;
        EXPECT_EQ(*c.check, failure->check);
        EXPECT_EQ(c.row, failure->row);
        EXPECT_EQ(c.field, failure->field);
    }
    // Besides naming the box, a failure carries the text and title of its message.
    const std::optional<RowCheckFailure> missing = checkRows(table({ { "1", "300", "" } }));
    ASSERT_TRUE(missing);
    EXPECT_EQ(QStringLiteral("定尺が、入力されていません。\r\r"), missing->text);
    EXPECT_EQ(QStringLiteral("入力なし"), missing->title);
}

TEST(RowChecks, WhatARegisterDoesWithEachBoxText)
{
    // One row from 1: its upper bound and stock length as the boxes hold them, and what a register then stores
    // (to, stock in millimetres) or which check refuses it. A text that is no plain number is never 0.
    struct Case {
        const char* end;
        const char* stock;
        std::optional<Check> check;
        qint64 to;
        qint64 storedStock;
    };
    // An upper bound must be a whole number of 0 or more, with no sign, decimal or full-width
    // digit; otherwise it fails as EndNotANumber. Every refused stock text fails as StockInvalid,
    // letters, signs, -0 and .5 included. A stock that is no number is refused even when the upper
    // bound is blank, as "" with "x" shows, while "" with "4.5" fails EndMissing.
    const Case cases[] = {
        // plain numbers
        { "300", "4.5", std::nullopt, 300, 4500 },
        { "1,000", "12.0", std::nullopt, 1000, 12000 },
        { " 300 ", " 4 ", std::nullopt, 300, 4000 },
        { "300", "4.", std::nullopt, 300, 4000 },
        { "300", "4.52", std::nullopt, 300, 4500 },
        // 0: automatic calculation, as typed
        { "0", "0.0", std::nullopt, 0, 0 },
        { "300", "0", std::nullopt, 300, 0 },
        // blanks
        { "", "4.5", Check::EndMissing, 0, 0 },
        { "300", "", Check::StockMissing, 0, 0 },
        { "", "", std::nullopt, -1, 0 }, // an empty row takes no part
        // letters
        { "x", "4.5", Check::EndNotANumber, 0, 0 },
        { "300", "x", Check::StockInvalid, 0, 0 },
        { "300", "abc", Check::StockInvalid, 0, 0 },
        { "300x", "4.5", Check::EndNotANumber, 0, 0 },
        { "300", "4.5x", Check::StockInvalid, 0, 0 },
        { "", "x", Check::StockInvalid, 0, 0 },
        // full-width digits (pasted: typed ones come in half-width)
        { "４２５０", "4.5", Check::EndNotANumber, 0, 0 },
        { "300", "４．５", Check::StockInvalid, 0, 0 },
        // signs
        { "-300", "4.5", Check::EndNotANumber, 0, 0 },
        { "+300", "4.5", Check::EndNotANumber, 0, 0 },
        { "300", "-4.5", Check::StockInvalid, 0, 0 },
        { "300", "-0", Check::StockInvalid, 0, 0 },
        // decimals
        { "300.5", "4.5", Check::EndNotANumber, 0, 0 },
        { "300", "4.5.0", Check::StockInvalid, 0, 0 },
        { "300", ".5", Check::StockInvalid, 0, 0 }, // 0.5 m: a number, off the range
        { "300", "4.3", Check::StockInvalid, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("まで '") + c.end + "' 定尺 '" + c.stock + "'");
        const RowTable rows = table({ { "1", QString::fromUtf8(c.end), QString::fromUtf8(c.stock) } });
        const std::optional<RowCheckFailure> failure = checkRows(rows);
        ASSERT_EQ(c.check.has_value(), failure.has_value()) << (failure ? failure->text.toStdString() : "");
        if (failure) {
            EXPECT_EQ(*c.check, failure->check);
            EXPECT_EQ(1, failure->row);
            // Upper-bound failures point at the End box and the other checks here at the Stock
            // box; the row is always 1 because the table has one row.
            EXPECT_EQ(c.check == Check::EndNotANumber || c.check == Check::EndMissing ? RowField::End : RowField::Stock,
                failure->field);
            continue;
        }
        const std::vector<StoredRow> stored = storedRows(rows);
        // A negative to marks the empty row, for which storedRows yields nothing.
        if (c.to < 0) {
            EXPECT_TRUE(stored.empty());
            continue;
        }
        ASSERT_EQ(1u, stored.size());
        // A stored row holds both bounds as DecimalNumber and the stock in millimetres, so "300"
        // with "4.52" stores 1 to 300 at 4500.
        EXPECT_EQ(
            StoredRow({ DecimalNumber::fromInteger(1), DecimalNumber::fromInteger(c.to), c.storedStock }), stored[0]);
    }
    // This message asks for an integer of 0 or more, matching the acceptance of 0 as an upper
    // bound above.
    const std::optional<RowCheckFailure> letters = checkRows(table({ { "1", "x", "4.5" } }));
    ASSERT_TRUE(letters);
    EXPECT_EQ(
        QStringLiteral("切寸法の「まで」の値は、0以上の整数でなくてはなりません。\r\r修正して下さい。"), letters->text);
    EXPECT_EQ(QStringLiteral("切寸法の「まで」の値・エラー"), letters->title);
}

// storedRows keeps every row that takes part, in order. The marked blank stock becomes 0, and an
// upper bound of 0 is stored as a zero DecimalNumber.
TEST(RowChecks, StoredRowsAreTheRowsThatTakePart)
{
    const RowTable rows = table({ { "1", "300", "4.52" }, { "301", "1,000", "12.0" }, { "1,001", "2,000", "", true },
        { "2,001", "0", "0.0" } });
    ASSERT_FALSE(checkRows(rows));
    const std::vector<StoredRow> stored = storedRows(rows);
    ASSERT_EQ(4u, stored.size());
    EXPECT_EQ(StoredRow({ DecimalNumber::fromInteger(1), DecimalNumber::fromInteger(300), 4500 }), stored[0]);
    EXPECT_EQ(StoredRow({ DecimalNumber::fromInteger(301), DecimalNumber::fromInteger(1000), 12000 }), stored[1]);
    EXPECT_EQ(StoredRow({ DecimalNumber::fromInteger(1001), DecimalNumber::fromInteger(2000), 0 }), stored[2]);
    EXPECT_EQ(StoredRow({ DecimalNumber::fromInteger(2001), DecimalNumber(), 0 }), stored[3]);
}

// LoadedRows::fromRecords reads the three columns of stored records, and showIn writes them into a
// table with grouped bounds such as 2,001. A stored stock of 0 shows as a marked blank, so the row
// passes checkRows and registers 0 again.
TEST(LoadedRows, AStoredAutomaticStockLengthRegistersAgainUntilTypedOver)
{
    db::QueryResult records({ "開始切り寸", "終了切り寸", "定尺" },
        { { db::Value(1), db::Value(300), db::Value(4500) }, { db::Value(301), db::Value(2000), db::Value(0) },
            { db::Value(2001), db::Value(0), db::Value(0) } });
    RowTable screen;
    LoadedRows::fromRecords(records).showIn(screen);
    EXPECT_EQ(RowTexts({ "2,001", "0", "", true }), screen.row(3));
    ASSERT_FALSE(checkRows(screen));
    EXPECT_EQ(StoredRow({ DecimalNumber::fromInteger(2001), DecimalNumber(), 0 }), storedRows(screen).at(2));

    // The blank moves with its row; a new row has none.
    RowTable inserted = screen;
    // Inserting after row 1 moves row 2's upper bound and its marked blank stock down to row 3.
    // The new row 2, given only an upper bound, has no stock, and hasStock reports false.
    ASSERT_EQ(RowTable::InsertOutcome::Inserted, inserted.insertAfter(1));
    inserted.setText(2, RowField::End, QStringLiteral("200"));
    EXPECT_EQ(RowTexts({ "", "2,000", "", true }), inserted.row(3));
    EXPECT_FALSE(inserted.hasStock(2));

    // Typed into and left blank: a stock length left out.
    screen.stockTyped(3);
    const std::optional<RowCheckFailure> failure = checkRows(screen);
    ASSERT_TRUE(failure);
    EXPECT_EQ(Check::StockMissing, failure->check);
    EXPECT_EQ(3, failure->row);
}

// changedIn compares a table with the loaded rows by value, so a stock written 4.50 equals the
// loaded 4.5. After the loaded rows, only a stock length other than 0.0 counts as a change; an
// upper bound alone does not.
TEST(LoadedRows, ChangesAgainstTheLoadedRows)
{
    db::QueryResult records({ "開始切り寸", "終了切り寸", "定尺" },
        { { db::Value(1), db::Value(300), db::Value(4500) }, { db::Value(301), db::Value(0), db::Value(12000) } });
    const LoadedRows loaded = LoadedRows::fromRecords(records);
    RowTable screen;
    loaded.showIn(screen);
    EXPECT_EQ(RowTexts({ "1", "300", "4.5" }), screen.row(1));
    EXPECT_EQ(RowTexts({ "301", "0", "12.0" }), screen.row(2));
    EXPECT_FALSE(loaded.changedIn(screen));

    struct Case {
        const char* what;
        int row;
        RowField field;
        const char* text;
        bool changed;
    };
    const Case cases[] = {
        { "another stock length in a loaded row", 1, RowField::Stock, "5.0", true },
        { "the same stock length written otherwise", 1, RowField::Stock, "4.50", false },
        { "another upper bound in a loaded row", 2, RowField::End, "400", true },
        { "a stock length after the loaded rows", 3, RowField::Stock, "4.5", true },
        { "0.0 after the loaded rows", 3, RowField::Stock, "0.0", false },
        { "an upper bound alone after the loaded rows", 3, RowField::End, "600", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowTable changed = screen;
        changed.setText(c.row, c.field, QString::fromUtf8(c.text));
        EXPECT_EQ(c.changed, loaded.changedIn(changed));
    }

    // Putting the loaded rows back empties what was typed after them; with nothing loaded row 1 starts at 1.
    RowTable typed = filled(5);
    loaded.showIn(typed);
    EXPECT_EQ(RowTexts({ "301", "0", "12.0" }), typed.row(2));
    EXPECT_EQ(RowTexts(), typed.row(3));
    LoadedRows().showIn(typed);
    EXPECT_EQ(RowTexts({ "1", "", "" }), typed.row(1));
    EXPECT_EQ(RowTexts(), typed.row(2));
}

} // namespace
} // namespace krm::stocklength
