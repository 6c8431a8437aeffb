#pragma once
// The start-up of the weld tally (the load handler of VELMO without its widgets): refuses a second running copy,
// reads the settings, finds the selected project and its customer in the registry database, opens the site
// database, creates the saved-tally tables that are missing, and makes the first tally.
//
// It ends the program, after its message, when another copy runs ("既に起動中です"), when STEEL.INI selects no
// site database by name (GENBA + three digits + .MDB), when a database cannot be opened or read, when the site
// database holds no processing table as a table (before anything is written into it), or when the processing
// table holds no weld ("圧接がありません"; the saved tallies are kept).
// When no part name is registered it warns ("部位名未入力") and the window then offers only its exit.

#include <QString>

namespace krm {
class Clock;
class MessageBoxes;
class SettingsStore;
} // namespace krm

namespace krm::weldtally {

class TallySession;

// What the start-up asks of its window.
class TallyStartUpView {
public:
    virtual ~TallyStartUpView() = default;
    // The wait window "計算中", shown without blocking from before the settings are read until the first tally.
    virtual void showWait() = 0;
    virtual void closeWait() = 0;
};

enum class StartUpEnd { AlreadyRunning, DatabaseFailed, NoWeldData, Ready };

StartUpEnd runTallyStartUp(
    TallySession& session, MessageBoxes& boxes, const SettingsStore& store, const Clock& clock, TallyStartUpView& view);

// The texts of the start-up's messages.
QString noPartNameText();

} // namespace krm::weldtally
