/*
 * Fills missing long project names in the registry database within one transaction. It opens the
 * registry and reads 工事テーブル. Each row whose 長い工事名 is Null or empty text, and whose 工事名 is neither,
 * gets 工事名 copied into 長い工事名. The count of filled rows is the result, and any database error
 * becomes a failure message naming the registry file.
 */
#include "takeoffdb/LongProjectNames.h"

#include "takeoffdb/TakeoffFiles.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/RowEditor.h"
#include "db/TableRows.h"
#include "db/Transaction.h"
#include "platform/WinPath.h"

namespace krm::takeoffdb {
namespace {

bool isNullOrEmpty(const db::Value& value)
{
    // Only a Text value is tested for emptiness, so a non-Null value of any other kind counts as
    // filled.
    return value.isNull() || (value.kind() == db::Value::Kind::Text && value.text().isEmpty());
}

} // namespace

Result<int> fillLongProjectNames(const QString& registryWinPath)
{
    try {
        db::Database registry = openDatabaseAt(registryWinPath);
        db::TableRows projects = db::TableRows::read(registry, QStringLiteral("工事テーブル"));
        const int name = projects.fieldIndex(QStringLiteral("工事名"));
        const int longName = projects.fieldIndex(QStringLiteral("長い工事名"));
        // A negative index means the field is absent; this is checked before any transaction is
        // opened.
        if (name < 0 || longName < 0)
            return Result<int>::failure(QStringLiteral("工事テーブルに工事名または長い工事名がありません。"));

        db::Transaction transaction(registry);
        int filled = 0;
        for (int row = 0; row < projects.rowCount(); ++row) {
            // Rows that already have a long name, and rows with no name to copy, are passed over,
            // so a second run fills nothing and gives 0.
            if (!isNullOrEmpty(projects.value(row, longName)) || isNullOrEmpty(projects.value(row, name)))
                continue;
            db::RowEditor editor = projects.edit(row);
            editor.set(longName, projects.value(row, name));
            editor.update();
            ++filled;
        }
        // Reached only when every update succeeded; a DbError from any update jumps past the
        // commit to the catch.
        transaction.commit();
        return filled;
    } catch (const db::DbError& error) {
        return Result<int>::failure(databaseErrorText(winpath::fileName(registryWinPath), error));
    }
}

} // namespace krm::takeoffdb
