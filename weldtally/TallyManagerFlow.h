#pragma once
// What the tally manager MentFiles does, without its widgets: the list of saved tallies, the delete of the
// selected entries and the rename of one entry. Both act on the keys of the entries chosen, so another tally of
// the same name is never touched; with no entry chosen they do nothing. A new name is at most 40 characters, as
// a saved name is.

#include "weldtally/SavedTallyList.h"

#include <vector>

namespace krm {
class MessageBoxes;
} // namespace krm

namespace krm::weldtally {

class TallySession;

class TallyManagerFlow {
public:
    TallyManagerFlow(TallySession& session, MessageBoxes& boxes)
        : m_session(session)
        , m_boxes(boxes)
    {
    }

    // The list fill; false, after its warning, when no tally is saved.
    bool fill() { return m_list.fill(m_session, m_boxes); }
    const SavedTallyList& list() const { return m_list; }

    enum class DeleteOutcome {
        NoEntry, // nothing selected
        Declined, // answered No: the dialog deselects every entry
        Deleted, // the list holds the rest
        NoneLeft, // nothing is saved any more: the dialog closes
    };
    // 削除(F1) with the selected entries (positions in the list, in list order).
    DeleteOutcome remove(const std::vector<int>& selected);

    enum class RenameOutcome {
        MoreThanOne, // the message was shown; the dialog deselects every entry
        Refused, // an empty name or a failed write: the box keeps the focus
        TooLong, // more than 40 characters: the box is emptied and keeps the focus
        NoEntry, // no entry chosen
        Renamed, // the list is read again
    };
    // Any press of the rename button with two or more entries selected: the message, and true.
    bool refusesSeveral(const std::vector<int>& selected);

    // The second press of the rename button: the selected entry, or the current one when none is selected,
    // gets the typed name without its half-width blanks around it.
    RenameOutcome rename(const std::vector<int>& selected, int current, const QString& typed);

private:
    TallySession& m_session;
    MessageBoxes& m_boxes;
    SavedTallyList m_list;
};

} // namespace krm::weldtally
