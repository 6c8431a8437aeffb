#pragma once
// The contents of every table of a database file, read whole, for tests that compare a database before and
// after a run: every table and row must come through unchanged apart from the columns the run is meant to
// write.

#include "db/Database.h"
#include "db/QueryResult.h"
#include "db/TableSchema.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace krm::testing {

// Table name -> its rows in rowid order.
using DatabaseContents = std::map<QString, db::QueryResult>;

inline DatabaseContents contentsOf(const QString& hostPath)
{
    db::Database database = db::Database::open(hostPath);
    DatabaseContents contents;
    for (const QString& table : database.tables())
        contents[table]
            = database.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteIdentifier(table)));
    return contents;
}

// Same tables, same rows, same values, except in the columns listed for a table (which may also be new in
// `after`). Each difference is one test failure naming table, row and column.
inline void expectSameApartFrom(const DatabaseContents& before, const DatabaseContents& after,
    const std::map<QString, QStringList>& writtenColumns = {})
{
    QStringList beforeTables, afterTables;
    for (const auto& entry : before)
        beforeTables << entry.first;
    for (const auto& entry : after)
        afterTables << entry.first;
    ASSERT_EQ(beforeTables, afterTables);

    for (const auto& [table, rows] : before) {
        const db::QueryResult& changed = after.at(table);
        const auto written = writtenColumns.find(table);
        const QStringList skip = written == writtenColumns.end() ? QStringList() : written->second;
        for (const QString& column : changed.columnNames())
            EXPECT_TRUE(rows.columnIndex(column) >= 0 || skip.contains(column))
                << "new column " << table.toStdString() << "." << column.toStdString();
        ASSERT_EQ(rows.rowCount(), changed.rowCount()) << table.toStdString();
        for (int column = 0; column < rows.columnCount(); ++column) {
            const QString& name = rows.columnNames().at(column);
            if (skip.contains(name))
                continue;
            const int changedColumn = changed.columnIndex(name);
            ASSERT_GE(changedColumn, 0) << "column gone " << table.toStdString() << "." << name.toStdString();
            for (int row = 0; row < rows.rowCount(); ++row) {
                EXPECT_EQ(debugText(rows.at(row, column)).toStdString(),
                    debugText(changed.at(row, changedColumn)).toStdString())
                    << table.toStdString() << " row " << row << " column " << name.toStdString();
            }
        }
    }
}

} // namespace krm::testing
