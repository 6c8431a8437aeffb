#pragma once
// The state of one run of the weld tally, kept from start-up to exit: the settings and selected project, the
// two open databases (the site database for the tally, its saved tallies and the processing table; the registry
// database for the part names), the tally grid and the flag of counts changed by hand.
//
// Database errors are thrown (db::DbError); the window reports them.

#include "weldtally/TallyGrid.h"
#include "weldtally/TimeStamps.h"
#include "weldtally/VelmoSettings.h"

#include "db/Database.h"

#include <memory>
#include <optional>

namespace krm {
class SingleInstance;
} // namespace krm

namespace krm::weldtally {

class TallySession {
public:
    VelmoSettings settings;
    SelectedProject project;
    std::optional<db::Database> siteDb; // TallyDb and ProcessingDb
    std::optional<db::Database> registryDb; // PartNameDb
    std::shared_ptr<SingleInstance> runningCopy; // held while the program runs
    TallyGrid grid; // GridArray
    bool valuesChanged = false; // ValuesChanged
    bool partNamesRegistered = true; // false: the window offers nothing but its exit
    bool hasWelds = false; // GroupCount above 0: some floor and part holds a weld row
    int savedTallyCount = 0; // SavedTallyCount, of the latest list of saved tallies
    TimeStamps started; // CreateDateLabel, CreateTimeLabel

    db::Database& site() { return *siteDb; }
    db::Database& registry() { return *registryDb; }

    // Counts the tally again from the processing table (the first tally and 値戻し): every hand change is
    // gone and ValuesChanged is cleared. Also records whether any part name is registered.
    void recount();

    // A count committed in the grid: the text without its commas, read as a number and rounded to a whole one
    // (0 when it does not start with one), goes into that cell of that row, and every total is made again. Only count
    // cells of data rows take a count; anything else changes nothing. Gives whether the cell took the count.
    bool commitCount(int row, int column, const QString& text);

    // The clean-up at exit: totals rows (floor 99), where 圧接 holds any, are taken out of it; then both
    // databases are closed.
    void closeAtExit();
};

} // namespace krm::weldtally
