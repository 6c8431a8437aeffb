#pragma once
// Tables as the layer describes them: the columns of an existing table, and the statements that create a table
// or add a column in the declared-type convention (ColumnType.h). Text and Memo columns of the tables that we
// create compare without regard to case (COLLATE NOCASE), as Jet compares text.

#include "db/ColumnType.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace krm::db {

// One column of an existing table, in the table's order.
struct ColumnInfo {
    QString name;
    QString declaredType; // as written in the table's definition ("VARCHAR(20)")
    ColumnType type; // the Jet type the declaration stands for
    bool notNull = false;
    bool primaryKey = false;
};

// One column of a table to be created.
struct ColumnDefinition {
    QString name;
    ColumnType type;
};

// "name" with any double quote doubled: a table or column name that can stand anywhere in a statement.
QString quoteIdentifier(const QString& name);

// CREATE TABLE "table" ("a" SMALLINT, "b" VARCHAR(20) COLLATE NOCASE, ..., PRIMARY KEY ("a")). A column of
// type Other gets no declared type.
QString createTableStatement(
    const QString& table, const std::vector<ColumnDefinition>& columns, const QStringList& primaryKey = {});

// ALTER TABLE "table" ADD COLUMN "name" TYPE [COLLATE NOCASE].
QString addColumnStatement(const QString& table, const ColumnDefinition& column);

} // namespace krm::db
