#pragma once
// How the weld tally reports a database error: "エラー番号＝" and the error's number, a line break and its text.

#include <QString>

namespace krm::db {
class DbError;
}

namespace krm {

QString databaseErrorText(const db::DbError& error);

} // namespace krm
