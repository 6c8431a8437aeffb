#pragma once
// Databases made from a fuzz input: a fresh file in the run's folder, and rows whose every value the input
// chooses (any kind in any column, as a planted or damaged file may hold them).

#include "db/Database.h"
#include "fuzz/FuzzInput.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace krm::fuzz {

// A new, empty database file of that name in the run's folder.
db::Database freshDatabase(const QString& name);

// Up to maxRows rows of the input's values into the columns; a row the table refuses (a key given twice) is
// skipped. valueOf, where given, chooses a column's value in place of the input.
using ValueOf = std::function<std::optional<db::Value>(const QString& column, FuzzInput& input)>;
void insertRows(db::Database& database, const QString& table, const QStringList& columns, FuzzInput& input, int maxRows,
    const ValueOf& valueOf = {});

} // namespace krm::fuzz
