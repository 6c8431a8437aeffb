#pragma once
// The saved tallies of the site database (tables of SavedTallyTables.h). A saved tally is known by its key, the
// (作成日, 作成時間) stamps of its save, never by its name: names may repeat, and every load, overwrite, rename
// and delete acts on the key of the entry the user chose. Names and memo lines go into statements only as
// parameters. Every change is one transaction: it is made whole or not at all. Errors throw db::DbError.

#include "weldtally/TallyGrid.h"
#include "weldtally/TimeStamps.h"

#include <QString>

#include <optional>
#include <vector>

namespace krm::db {
class Database;
}

namespace krm::weldtally {

class PartNameTable;

struct SavedTallyKey {
    QString date; // 作成日 "yyyymmdd"
    QString time; // 作成時間 "hhnnss"
    bool operator==(const SavedTallyKey&) const = default;
};

struct SavedTallyEntry {
    SavedTallyKey key;
    QString name; // 圧接集計名称 without leading and trailing half-width blanks
};

// Leading and trailing half-width blanks removed; full-width blanks stay.
QString trimHalfWidthBlanks(const QString& text);

// Every 圧接名称 row, in the order the table holds them.
std::vector<SavedTallyEntry> listSavedTallies(db::Database& site);

// The two memo lines of the tally window.
struct MemoLines {
    QString memo1;
    QString memo2;
};

struct TallyToSave {
    TimeStamps stamps; // the key of the new tally
    QString name;
    std::optional<QString> memo1; // none: Null
    std::optional<QString> memo2;
    std::vector<SavedTallyKey> replacing; // tallies of the same name the user chose to overwrite
};

// Deletes the tallies being replaced and writes the name row and one 圧接 row per data row of the grid (columns
// 0..26; never the totals row), all in one transaction.
void saveTally(db::Database& site, const TallyToSave& tally, const TallyGrid& grid);

struct LoadedTally {
    TallyGrid grid;
    QString memo1; // Null reads as empty
    QString memo2;
};

// The grid of a saved tally: its rows with floor 0 first, then the other floors, each by floor and part; floor
// labels, part names and every total made anew (the stored 合計 is not read). Nothing when the key has no rows;
// a stored count beyond a Long, or one that is no number, is refused (countOverflow, countNotANumber,
// TallyGrid.h); a Null count is 0.
std::optional<LoadedTally> loadTally(db::Database& site, const SavedTallyKey& key, const PartNameTable& partNames);

// Deletes the tallies (their 圧接 rows and name rows) in one transaction.
void deleteTallies(db::Database& site, const std::vector<SavedTallyKey>& keys);

void renameTally(db::Database& site, const SavedTallyKey& key, const QString& newName);

} // namespace krm::weldtally
