#pragma once
// What the new template Compact.mdb must be before the conversion takes it for the template.
//
// Its file, before anything is done with it: a regular file under this one name (not a link, folder, pipe or
// device, and without a second name, which the carry-over would write through as well), and not the file of
// the template itself. Each refusal names what the file is.
//
// Its content, before it takes the template's name: it passes the engine's integrity check (a damaged page
// that the carry-over never reads included) and holds the registrations table 登録名, the 15
// common-specification tables, and the set names, set number and six sets of the specification-set selector,
// which every takeoff database is copied with.

#include "platform/Result.h"

#include <QString>

namespace krm {
namespace db {
class Database;
}
} // namespace krm

namespace krm::takeoffdb {

Status checkNewTemplateFile(const QString& newTemplateWinPath, const QString& templateWinPath);

// Checks the database as its connection sees it, uncommitted changes included. Never throws.
Status checkConvertedTemplate(db::Database& newTemplate);

} // namespace krm::takeoffdb
