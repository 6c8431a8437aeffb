/*
 * Carries out the manager's delete and rename against the site database by saved-tally key, and
 * reads the list again after each write so positions stay in step with the dialog. Questions,
 * warnings and database errors all go through MessageBoxes.
 */
#include "weldtally/TallyManagerFlow.h"

#include "weldtally/SaveTallyFlow.h"
#include "weldtally/TallySession.h"

#include "db/DbError.h"
#include "platform/MessageBoxes.h"

namespace krm::weldtally {

TallyManagerFlow::DeleteOutcome TallyManagerFlow::remove(const std::vector<int>& selected)
{
    if (selected.empty())
        return DeleteOutcome::NoEntry;
    const QString question = selected.size() > 1
        ? QStringLiteral("選択された複数のファイルを削除しますか?")
        : QStringLiteral("[ %1 ] のファイルを削除しますか?").arg(m_list.at(selected.front()).name);
    if (m_boxes.ask(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("削除の確認"), 1) != MsgAnswer::Yes)
        return DeleteOutcome::Declined;
    std::vector<SavedTallyKey> keys;
    for (int index : selected)
        keys.push_back(m_list.at(index).key);
    // If the delete throws, the list is not read again, so unless the old list was empty the
    // outcome is Deleted and the dialog shows the same entries.
    try {
        deleteTallies(m_session.site(), keys);
        m_list.read(m_session);
    } catch (const db::DbError& error) {
        m_boxes.inform(error.numberedTextNaming());
    }
    return m_list.isEmpty() ? DeleteOutcome::NoneLeft : DeleteOutcome::Deleted;
}

bool TallyManagerFlow::refusesSeveral(const std::vector<int>& selected)
{
    if (selected.size() < 2)
        return false;
    m_boxes.inform(QStringLiteral("名前の変更は一つしかできません"), QStringLiteral("一つにしてください"));
    return true;
}

TallyManagerFlow::RenameOutcome TallyManagerFlow::rename(
    const std::vector<int>& selected, int current, const QString& typed)
{
    if (refusesSeveral(selected))
        return RenameOutcome::MoreThanOne;
    if (typed.isEmpty()) {
        m_boxes.ask(
            QStringLiteral("名前が入力されていません"), MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("名前未入力"));
        return RenameOutcome::Refused;
    }
    if (isTooLongName(typed)) {
        showTooLongName(m_boxes);
        return RenameOutcome::TooLong;
    }
    // Example: nothing selected and current row 4 renames entry 4; -1 or a row past the end gives
    // NoEntry with no message.
    const int index = selected.empty() ? current : selected.front();
    if (index < 0 || index >= m_list.size())
        return RenameOutcome::NoEntry;
    // Trimming comes after the length check, so the limit applies to the text as typed.
    const QString name = trimHalfWidthBlanks(typed);
    try {
        renameTally(m_session.site(), m_list.at(index).key, name);
        m_list.read(m_session);
    } catch (const db::DbError& error) {
        m_boxes.inform(error.numberedTextNaming());
        // A failed write keeps naming mode open in the dialog.
        return RenameOutcome::Refused;
    }
    m_boxes.inform(QStringLiteral(" [ %1 ]と言う名に変更しました").arg(name), QStringLiteral("名前の変更"));
    return RenameOutcome::Renamed;
}

} // namespace krm::weldtally
