#pragma once
// The stock-length editor behind the window 定尺･取合せの設定: its start-up on the combination database, the
// diameter groups (border switches, rebuild, choosing a group and showing its rows), the register of the rows
// on the screen into every diameter of the chosen group, the unsaved-change test and the exit.
//
// A register, a group choice, a rebuild, the start-up and the exit each run as one action: while it runs its
// event pump keeps user input out of the window, and an action asked for inside another one is not started.

#include "db/Database.h"
#include "platform/EventPump.h"
#include "stocklength/DiameterGroups.h"
#include "stocklength/LoadedRows.h"
#include "stocklength/RowEntry.h"

#include <functional>
#include <memory>
#include <optional>

namespace krm {
class MessageBoxes;
class SingleInstance;
namespace db {
class DbError;
}
} // namespace krm

namespace krm::stocklength {

class EditorView;

class StockLengthEditor {
public:
    StockLengthEditor(EditorView& view, MessageBoxes& boxes, EventPumpFactory makePump);
    ~StockLengthEditor();

    // First step of the start-up: false, after its message, when another copy of the program runs.
    bool claimSingleCopy();
    // The start-up on the data: opens (or creates, with its sample rows) the database and the table, reads the
    // groups and chooses group 1 when there are two or more. False, after its message, when the program must
    // end: the database does not open, the table cannot be made or its groups cannot be read.
    bool openTable();

    RowEntry& entry() { return m_entry; }
    const RowTable& rows() const { return m_entry.rows(); }

    // Border switch k (1..11) on or off; the groups follow only at the rebuild.
    void switchBorder(int border);
    // グループ登録: new groups from the borders on the screen; no group is chosen afterwards.
    void rebuildGroups();
    // A group button: after the unsaved-change question, the group's rows are shown.
    void chooseGroup(int group);
    // 登 録 （F1): the rows on the screen into every diameter of the chosen group.
    void registerRows();
    // Keys the window sees first: F1 registers (while the register button is enabled), Esc asks to exit.
    // True when the key was taken.
    bool windowKey(int key);
    // The exit handling of the back button and of a close request: true when the program ends.
    bool requestExit();

    const DiameterGroups& groups() const { return m_groups; }
    const Borders& screenBorders() const { return m_screenBorders; }
    int selectedGroup() const { return m_selectedGroup; }
    const LoadedRows& loaded() const { return m_loaded; }
    bool rowsChanged() const { return m_rowsChanged; }
    bool registerEnabled() const { return m_registerEnabled; }
    bool isConnected() const { return m_connection.has_value(); }

private:
    // Runs one action under its pump; false when another action is running.
    bool runAction(const std::function<void(EventPump&)>& body);

    void startGroups(EventPump& pump);
    void buildGroups(const Borders& borders, EventPump& pump);
    void chooseGroupNow(int group, EventPump& pump);
    void registerNow(EventPump& pump);
    // Check_RowsChanged and the question: true when the caller may go on (nothing changed, or the changes were
    // discarded); a Yes registers instead.
    bool settleChanges(EventPump& pump);
    void setRegisterEnabled(bool enabled);
    void reportReadError(const db::DbError& error);

    EditorView& m_view;
    MessageBoxes& m_boxes;
    EventPumpFactory m_makePump;
    RowEntry m_entry;
    std::shared_ptr<SingleInstance> m_singleCopy;
    std::optional<db::Database> m_connection;
    LoadedRows m_loaded;
    DiameterGroups m_groups;
    Borders m_screenBorders {};
    int m_selectedGroup = 0;
    bool m_rowsChanged = false;
    bool m_registerEnabled = false;
    bool m_busy = false;
};

} // namespace krm::stocklength
