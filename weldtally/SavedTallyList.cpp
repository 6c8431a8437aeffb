/*
 * Reads the saved tallies of the site database into the list and keeps session.savedTallyCount
 * equal to its size; fill() turns a read failure or an empty list into a message and false.
 */
#include "weldtally/SavedTallyList.h"

#include "weldtally/TallySession.h"

#include "db/DbError.h"
#include "platform/MessageBoxes.h"

#include <QStringList>

namespace krm::weldtally {

void SavedTallyList::read(TallySession& session)
{
    m_entries = listSavedTallies(session.site());
    session.savedTallyCount = size();
}

bool SavedTallyList::fill(TallySession& session, MessageBoxes& boxes)
{
    try {
        read(session);
    } catch (const db::DbError& error) {
        boxes.inform(error.numberedTextNaming());
        // A failed read leaves neither stale entries nor a stale count behind.
        m_entries.clear();
        session.savedTallyCount = 0;
        return false;
    }
    if (!m_entries.empty())
        return true;
    boxes.ask(QStringLiteral("過去のデータがありません"), MsgButtons::Ok, MsgIcon::Warning,
        QStringLiteral("過去のデータがありません"));
    return false;
}

QStringList SavedTallyList::names() const
{
    QStringList names;
    for (const SavedTallyEntry& entry : m_entries)
        names << entry.name;
    return names;
}

} // namespace krm::weldtally
