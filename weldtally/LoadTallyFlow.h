#pragma once
// What the load dialog LoadFiles does, without its widgets: the list of saved tallies and the load of the chosen
// one into the session's grid. A chosen name whose tally has no rows (its rows were discarded) is offered for
// removal instead: "保存された中に圧接データがありません｡" / "この名称データを削除しますか?".

#include "weldtally/SavedTallyList.h"

namespace krm {
class MessageBoxes;
} // namespace krm

namespace krm::weldtally {

class TallySession;

class LoadTallyFlow {
public:
    LoadTallyFlow(TallySession& session, MessageBoxes& boxes)
        : m_session(session)
        , m_boxes(boxes)
    {
    }

    // The list fill; false, after its warning, when no tally is saved.
    bool fill() { return m_list.fill(m_session, m_boxes); }
    const SavedTallyList& list() const { return m_list; }

    enum class Outcome {
        Loaded, // the session's grid is the saved tally; memos() are its memo lines
        NameRemoved, // the name without rows was deleted and left the list
        Kept, // the name without rows stays; or the load failed (its message was shown)
        NoEntry, // nothing to load: the list is empty or no entry is chosen
    };
    Outcome load(int index);
    const MemoLines& memos() const { return m_memos; }

private:
    TallySession& m_session;
    MessageBoxes& m_boxes;
    SavedTallyList m_list;
    MemoLines m_memos;
};

} // namespace krm::weldtally
