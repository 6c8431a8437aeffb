/*
 * Stores weld tallies in the site database. 圧接名称 holds one row per tally with its name and memos,
 * and 圧接 holds the tally's grid rows; both are keyed by creation date and time. Saves and deletes
 * run inside a db::Transaction that commits only at the end. A load rebuilds a TallyGrid from the
 * saved columns, fills in the part names from the registry table and recomputes floor labels and
 * totals. renameTally is a single update with no transaction.
 */
#include "weldtally/SavedTallies.h"

#include "weldtally/PartNameTable.h"
#include "weldtally/WeldKinds.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QStringList>

namespace krm::weldtally {
namespace {

db::Value optionalText(const std::optional<QString>& text)
{
    // nullopt is written as Null, which a load reads back as empty text.
    return text ? db::Value(*text) : db::Value();
}

// 階, 部位, 太さ, D19 .. D51, 合計: the saved columns of grid columns 0..26, in the table's order.
QStringList savedColumns()
{
    // The order must match grid columns FloorCode..RowTotal: saveTally pairs values with these
    // names by position, and loadTally reads cells by index.
    QStringList columns = { QStringLiteral("階"), QStringLiteral("部位"), QStringLiteral("太さ") };
    for (const WeldKind& kind : weldKinds())
        columns << QString::fromUtf16(kind.savedColumn);
    columns << QStringLiteral("合計");
    return columns;
}

void deleteKeys(db::Database& site, const std::vector<SavedTallyKey>& keys)
{
    for (const SavedTallyKey& key : keys) {
        // The same key deletes the tally's grid rows and its name row.
        const db::Database::Params params = { db::Value(key.date), db::Value(key.time) };
        site.execute(QStringLiteral("DELETE FROM 圧接 WHERE 作成日 = ? AND 作成時間 = ?"), params);
        site.execute(QStringLiteral("DELETE FROM 圧接名称 WHERE 作成日 = ? AND 作成時間 = ?"), params);
    }
}

// A count cell as the grid takes it: Null is 0; a number beyond a Long, or a text that is no number (a damaged
// saved tally), refuses the load instead of reading as 0.
qint64 savedCount(const db::Value& cell, const SavedTallyKey& key)
{
    const QString where = QStringLiteral("%1 %2").arg(key.date, key.time);
    if (cell.isNull())
        return 0;
    const std::optional<qint64> count = cell.toInteger();
    // A cell that is neither an integer nor a real is not a number. One that reads as a real but
    // not as an integer, or as an integer outside isTallyCount, is an overflow.
    if (!count && !cell.toReal())
        throw countNotANumber(where);
    if (!count || !isTallyCount(*count))
        throw countOverflow(where);
    return *count;
}

} // namespace

QString trimHalfWidthBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    // Only U+0020 is trimmed; full-width blanks stay. For example, "  ab " gives "ab".
    while (first < end && text.at(first) == QLatin1Char(' '))
        ++first;
    while (end > first && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(first, end - first);
}

std::vector<SavedTallyEntry> listSavedTallies(db::Database& site)
{
    const db::QueryResult rows
        = site.query(QStringLiteral("SELECT 作成日, 作成時間, 圧接集計名称 FROM 圧接名称 ORDER BY rowid"));
    std::vector<SavedTallyEntry> entries;
    for (const db::QueryResult::Row& row : rows.rows())
        entries.push_back({ { row[0].toText(), row[1].toText() }, trimHalfWidthBlanks(row[2].toText()) });
    return entries;
}

void saveTally(db::Database& site, const TallyToSave& tally, const TallyGrid& grid)
{
    const QStringList columns = savedColumns();
    // For N columns there are N "?," pieces and then "?,?" for the date and time, which gives N+2
    // placeholders, the count of values bound below.
    const QString insertRow = QStringLiteral("INSERT INTO 圧接 (%1,作成日,作成時間) VALUES (%2?,?)")
                                  .arg(columns.join(QLatin1Char(',')), QStringLiteral("?,").repeated(columns.size()));
    // An exception before commit() skips the commit, so the replaced tallies are deleted only
    // together with the new tally being written.
    db::Transaction transaction(site);
    deleteKeys(site, tally.replacing);
    site.execute(QStringLiteral("INSERT INTO 圧接名称 (作成日,作成時間,圧接集計名称,メモ１,メモ２) VALUES (?,?,?,?,?)"),
        { db::Value(tally.stamps.date), db::Value(tally.stamps.time), db::Value(tally.name), optionalText(tally.memo1),
            optionalText(tally.memo2) });
    for (int row = 0; row < grid.dataRowCount(); ++row) {
        db::Database::Params values;
        for (int column = tallycol::FloorCode; column <= tallycol::RowTotal; ++column)
            values.emplace_back(grid.number(row, column));
        values.emplace_back(tally.stamps.date);
        values.emplace_back(tally.stamps.time);
        site.execute(insertRow, values);
    }
    transaction.commit();
}

std::optional<LoadedTally> loadTally(db::Database& site, const SavedTallyKey& key, const PartNameTable& partNames)
{
    const db::Database::Params params = { db::Value(key.date), db::Value(key.time) };
    // The rows with floor 0 come first, because 階<>0 is false for them, and the rest follow by
    // floor and part. For example, floors -1, 0, 2 load as 0, -1, 2.
    const db::QueryResult rows
        = site.query(QStringLiteral("SELECT %1 FROM 圧接 WHERE 作成日 = ? AND 作成時間 = ? ORDER BY 階<>0, 階, 部位")
                         .arg(savedColumns().join(QLatin1Char(','))),
            params);
    // Without grid rows the name row is not read, and the caller offers to delete the name.
    if (rows.isEmpty())
        return std::nullopt;
    const db::QueryResult names
        = site.query(QStringLiteral("SELECT メモ１, メモ２ FROM 圧接名称 WHERE 作成日 = ? AND 作成時間 = ?"), params);

    LoadedTally loaded { TallyGrid(rows.rowCount()), {}, {} };
    // Without a name row both memos stay empty.
    if (!names.isEmpty()) {
        loaded.memo1 = names.at(0, 0).toText();
        loaded.memo2 = names.at(0, 1).toText();
    }
    TallyGrid& grid = loaded.grid;
    for (int row = 0; row < rows.rowCount(); ++row) {
        // A Null or non-integer floor or part reads as 0, whereas a bad count refuses the whole
        // load.
        grid.setNumber(row, tallycol::FloorCode, rows.at(row, 0).toInteger().value_or(0));
        grid.setNumber(row, tallycol::PartNo, rows.at(row, 1).toInteger().value_or(0));
        // The size-pair code of a row is not carried back: it stays 0.
        for (int column = tallycol::FirstCount; column <= tallycol::LastCount; ++column) {
            grid.setNumber(row, column, savedCount(rows.at(row, column), key));
        }
        grid.setPartName(row, partNames.nameOf(grid.number(row, tallycol::PartNo)));
    }
    // The floor labels and the totals are computed from the loaded numbers only after every row is
    // filled.
    grid.labelFloors();
    grid.recomputeTotals();
    return loaded;
}

void deleteTallies(db::Database& site, const std::vector<SavedTallyKey>& keys)
{
    db::Transaction transaction(site);
    deleteKeys(site, keys);
    transaction.commit();
}

void renameTally(db::Database& site, const SavedTallyKey& key, const QString& newName)
{
    // When no name row has this key, the update changes nothing and raises no error.
    site.execute(QStringLiteral("UPDATE 圧接名称 SET 圧接集計名称 = ? WHERE 作成日 = ? AND 作成時間 = ?"),
        { db::Value(newName), db::Value(key.date), db::Value(key.time) });
}

} // namespace krm::weldtally
