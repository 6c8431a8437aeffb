/*
 * Loads the chosen saved tally into the session's grid or, when the tally has no rows, asks
 * whether to delete its name and keeps the list in step with the database.
 */
#include "weldtally/LoadTallyFlow.h"

#include "weldtally/PartNameTable.h"
#include "weldtally/TallySession.h"

#include "db/DbError.h"
#include "platform/MessageBoxes.h"

namespace krm::weldtally {

LoadTallyFlow::Outcome LoadTallyFlow::load(int index)
{
    // An index of -1 (nothing chosen) or one past the list returns NoEntry before any database
    // read.
    if (index < 0 || index >= m_list.size())
        return Outcome::NoEntry;
    const SavedTallyKey key = m_list.at(index).key;
    try {
        // The part names are read again on each load, so they come from the table that the current
        // setting selects.
        const PartNameTable partNames = PartNameTable::read(m_session.registry(), m_session.settings.partTableMode);
        std::optional<LoadedTally> loaded = loadTally(m_session.site(), key, partNames);
        if (loaded) {
            m_session.grid = std::move(loaded->grid);
            m_memos = { loaded->memo1, loaded->memo2 };
            return Outcome::Loaded;
        }
        // A nullopt from loadTally means 圧接 holds no rows under this key. Only Ok deletes the
        // name.
        if (m_boxes.ask(QStringLiteral("保存された中に圧接データがありません｡\rこの名称データを削除しますか?"),
                MsgButtons::OkCancel, MsgIcon::None, QStringLiteral("圧接データなし"))
            != MsgAnswer::Ok)
            return Outcome::Kept;
        deleteTallies(m_session.site(), { key });
    } catch (const db::DbError& error) {
        m_boxes.inform(error.numberedTextNaming());
        return Outcome::Kept;
    }
    m_list.removeAt(index);
    return Outcome::NameRemoved;
}

} // namespace krm::weldtally
