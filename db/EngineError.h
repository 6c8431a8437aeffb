#pragma once
// The engine's failures as the layer's one error type: SQLite's result code and message turned into the number
// the Jet engine used for the same refusal. For the layer's own sources; callers see DbError only.

#include "db/DbError.h"

#include <QString>

struct sqlite3;

namespace krm::db {

// The error of a call that answered code; handle gives the engine's extended code and message, or, when null,
// the code's own text is used.
// A statement that names a view, or makes a table where a view stands, fails with 3343 and viewRefusalText,
// naming the file.
DbError engineError(sqlite3* handle, int code, const QString& sql);

// What a refusal of a view says: "事務所のデータベースにはないビュー「<name>」があります。"
QString viewRefusalText(const QString& name);

} // namespace krm::db
