#pragma once
// What the save dialog SaveFiles does, without its widgets: the names it lists, the proposed name, the check of
// a typed character, and the save itself with its questions.
//
// The save checks the name (at most 40 characters, not empty), asks for each listed tally of the same name
// whether to overwrite it, asks the final "[ name ] を保存しますか？", and only then writes: the overwritten
// tallies are deleted and the new one written in one transaction, so a No, a Cancel or a database error leaves
// every saved tally whole. Both stamps of the save come from one reading of the clock.

#include "weldtally/SavedTallies.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace krm {
class Clock;
class MessageBoxes;
} // namespace krm

namespace krm::weldtally {

class TallySession;

// What the save asks of its dialog.
class SaveTallyView {
public:
    virtual ~SaveTallyView() = default;
    virtual QString nameText() const = 0;
    virtual void setNameText(const QString& text) = 0;
    // Gives the name box the focus, with its whole text selected or with nothing selected.
    virtual void focusName(bool selectAll) = 0;
    virtual void clearListSelection() = 0;
    // SaveMemoChk is ticked.
    virtual bool memosChecked() const = 0;
};

class SaveTallyFlow {
public:
    // Reads the names of the saved tallies. Throws db::DbError.
    SaveTallyFlow(TallySession& session, MessageBoxes& boxes, const Clock& clock);

    const std::vector<SavedTallyEntry>& entries() const { return m_entries; }
    // FormatSaveDate & "  " & FormatSaveTime of now: "2024年05月07日　  09時05分03秒".
    QString proposedName() const;

    // The save button (F1, Enter): true when the tally was saved and the dialog closes; ValuesChanged is then
    // cleared.
    bool save(SaveTallyView& view, const MemoLines& memos);

private:
    TallySession& m_session;
    MessageBoxes& m_boxes;
    const Clock& m_clock;
    std::vector<SavedTallyEntry> m_entries;
};

// "2024年05月07日　" and "09時05分03秒".
QString formatSaveDate(const QDateTime& moment);
QString formatSaveTime(const QDateTime& moment);

// The names of saved tallies hold none of , ! " # & % ; : * | $ ': the warning for such a typed character, or
// nothing for any other.
std::optional<QString> refusedCharacterWarning(QChar typed);

// More than 40 characters (each character counts one, half-width or full-width).
bool isTooLongName(const QString& name);
// The message of a name longer than 40 characters, title "名前が長すぎます", stop icon.
void showTooLongName(MessageBoxes& boxes);

} // namespace krm::weldtally
