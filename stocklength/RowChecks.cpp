/*
 * Runs the row checks a register needs and lists the rows it writes. failure maps each check to
 * the box it names and to the message text and title shown for it. checkRows walks the rows in
 * order, calling checkFirstLowerBound and checkPlainNumber before the rules that compare values,
 * and returns the first failure it finds. storedRows skips the same empty rows as checkRows and
 * reads the same box values, so what is written matches what was checked. No state is kept between
 * calls.
 */
#include "stocklength/RowChecks.h"

#include "stocklength/NumberText.h"

namespace krm::stocklength {
namespace {

using Check = RowCheckFailure::Check;

// The message texts are kept verbatim, with their carriage returns as line breaks.
RowCheckFailure failure(Check check, int row, RowField field)
{
    switch (check) {
    case Check::FirstStartMissing:
        return { check, row, field,
            QStringLiteral("切寸法の「から」の値が、入力されていません。\r\r"
                           "１行目の「から」の値を入力して下さい。"),
            QStringLiteral("入力なし") };
    case Check::FirstStartInvalid:
        return { check, row, field,
            QStringLiteral("切寸法の「から」の値は、1以上の整数でなくてはなりません。\r\r"
                           "修正して下さい。"),
            QStringLiteral("切寸法の「から」の値・エラー") };
    case Check::EndNotANumber:
        return { check, row, field,
            QStringLiteral("切寸法の「まで」の値は、0以上の整数でなくてはなりません。\r\r"
                           "修正して下さい。"),
            QStringLiteral("切寸法の「まで」の値・エラー") };
    case Check::StartNotFollowing:
        return { check, row, field,
            QStringLiteral("切寸法の「から」の値が、前の「まで」の値+1になっていません。\r\r"
                           "前の「まで」の値を修正して下さい。\r\r"
                           "（前の「まで」でEnterキーを押すと、「から」の値は連動します。）"),
            QStringLiteral("切寸法の「から」の値エラー") };
    case Check::EndBelowStart:
        return { check, row, field, QStringLiteral("「まで」の値を修正して下さい。"),
            QStringLiteral("切寸法の「まで」の値エラー") };
    case Check::EndMissing:
        return { check, row, field,
            QStringLiteral("切寸法の「まで」の値が設定されていませんが、\r\r"
                           "定尺の値が設定されています。\r\r"
                           "切寸法と定尺を組み合わせて設定して下さい。"),
            QStringLiteral("切寸法の「まで」･未設定") };
    case Check::StockInvalid:
        return { check, row, field, QStringLiteral("入力された定尺は、不正です。\r\r修正して下さい。"),
            QStringLiteral("定尺エラー") };
    case Check::StockMissing:
        return { check, row, field, QStringLiteral("定尺が、入力されていません。\r\r"), QStringLiteral("入力なし") };
    }
    // Reached only for a value outside the listed checks; it gives an empty failure.
    return {};
}

} // namespace

std::optional<RowCheckFailure> checkFirstLowerBound(const RowTable& rows)
{
    const QString& start = rows.text(1, RowField::Start);
    // A blank lower bound and a bad one get different messages, so blank is tested first.
    if (trimBlanks(start).isEmpty())
        return failure(Check::FirstStartMissing, 1, RowField::Start);
    if (!wholeLength(start))
        return failure(Check::FirstStartInvalid, 1, RowField::Start);
    return std::nullopt;
}

std::optional<RowCheckFailure> checkPlainNumber(const RowTable& rows, int row, RowField field)
{
    const QString& text = rows.text(row, field);
    // Lower bounds are skipped because after the first row they follow the upper bound above them.
    // Blank boxes are skipped because a blank upper bound is checked by C and a blank stock length
    // by E.
    if (field == RowField::Start || trimBlanks(text).isEmpty())
        return std::nullopt;
    if (field == RowField::End)
        return plainNumber(text, Decimals::None) ? std::nullopt
                                                 : std::optional(failure(Check::EndNotANumber, row, field));
    return plainNumber(text, Decimals::Allowed) ? std::nullopt
                                                : std::optional(failure(Check::StockInvalid, row, field));
}

std::optional<RowCheckFailure> checkRows(const RowTable& rows)
{
    const DecimalNumber one = DecimalNumber::fromInteger(1);
    for (int row = 1; row <= RowCapacity; ++row) {
        if (rows.isEmpty(row))
            continue;
        // The later lower bounds follow the upper bounds above them (check A); the first one is typed.
        if (const std::optional<RowCheckFailure> refused = row == 1 ? checkFirstLowerBound(rows) : std::nullopt)
            return refused;
        for (const RowField field : { RowField::End, RowField::Stock }) {
            if (const std::optional<RowCheckFailure> refused = checkPlainNumber(rows, row, field))
                return refused;
        }
        // textBoxValue reads a blank or non-numeric box as 0, and the comparisons below rely on
        // this.
        const DecimalNumber start = textBoxValue(rows.text(row, RowField::Start));
        const DecimalNumber end = textBoxValue(rows.text(row, RowField::End));
        const bool endBlank = trimBlanks(rows.text(row, RowField::End)).isEmpty();
        const bool stockBlank = trimBlanks(rows.text(row, RowField::Stock)).isEmpty();
        // Row 1 ending at 1000 and row 2 starting at 1000 gives 999 against 1000, so the failure
        // names row 1's upper bound, the box the message asks to change.
        if (row > 1 && start - one != textBoxValue(rows.text(row - 1, RowField::End)))
            return failure(Check::StartNotFollowing, row - 1, RowField::End);
        // An upper bound of 0, typed or blank, is not compared with the lower bound.
        if (!end.isZero() && start > end)
            return failure(Check::EndBelowStart, row, RowField::End);
        if (endBlank && !stockBlank)
            return failure(Check::EndMissing, row, RowField::End);
        if (!stockBlank) {
            const DecimalNumber stock = textBoxValue(rows.text(row, RowField::Stock));
            // A stock length of 0 asks for automatic calculation and is let through; "4.55" is
            // refused because it is off the half-metre steps.
            if (!stock.isZero() && !validStockTenths(stock))
                return failure(Check::StockInvalid, row, RowField::Stock);
        }
        // Whether the row has a stock length is decided by the table's own test, not by the blank
        // check above.
        if (!rows.hasStock(row))
            return failure(Check::StockMissing, row, RowField::Stock);
    }
    return std::nullopt;
}

std::vector<StoredRow> storedRows(const RowTable& rows)
{
    std::vector<StoredRow> stored;
    for (int row = 1; row <= RowCapacity; ++row) {
        if (rows.isEmpty(row))
            continue;
        // A stock length of 0 or blank, or one outside the rule, is stored as 0; "4.5" is stored
        // as 4500.
        const DecimalNumber stock = textBoxValue(rows.text(row, RowField::Stock));
        // The bounds are stored as the boxes read, with their commas removed, so "1,000" becomes
        // 1000.
        stored.push_back({ textBoxValue(rows.text(row, RowField::Start)), textBoxValue(rows.text(row, RowField::End)),
            stockMillimetres(stock).value_or(0) });
    }
    return stored;
}

} // namespace krm::stocklength
