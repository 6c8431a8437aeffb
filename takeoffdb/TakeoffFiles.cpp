#include "takeoffdb/TakeoffFiles.h"

#include "db/TableRows.h"

namespace krm {

db::RowEditor settingsRowEditor(db::TableRows& rows)
{
    return rows.isEmpty() ? rows.addNew() : rows.edit(0);
}

} // namespace krm
