#pragma once
// The list fill of the load dialog and the tally manager: every saved tally by its key and name (trimmed of
// half-width blanks), in the order the table holds them; with none, the warning "過去のデータがありません". The
// number found becomes SavedTallyCount. The list's selection and current entry stay with the dialog.

#include "weldtally/SavedTallies.h"

#include <vector>

namespace krm {
class MessageBoxes;
} // namespace krm

namespace krm::weldtally {

class TallySession;

class SavedTallyList {
public:
    // Reads the list; false, after the warning, when no tally is saved, or after its message when the list
    // cannot be read.
    bool fill(TallySession& session, MessageBoxes& boxes);
    // Reads the list without a message; throws db::DbError.
    void read(TallySession& session);

    const std::vector<SavedTallyEntry>& entries() const { return m_entries; }
    int size() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    const SavedTallyEntry& at(int index) const { return m_entries.at(static_cast<size_t>(index)); }
    void removeAt(int index) { m_entries.erase(m_entries.begin() + index); }

    // The names, for the list box.
    QStringList names() const;

private:
    std::vector<SavedTallyEntry> m_entries;
};

} // namespace krm::weldtally
