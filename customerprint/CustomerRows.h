#pragma once
// The customers of T_取引先, as the label printer reads them: from the registry database for the printed list
// and labels, from the customer database Kyaku.mdb for the selection window's grid. A missing field (Null, or
// a column the table lacks) has no value.
//
// Errors: db::DbError from the database layer (no table T_取引先, a closed database, a lock that did not go).

#include "db/Database.h"
#include "db/DbError.h"
#include "platform/Result.h"

#include <QString>

#include <optional>
#include <vector>

namespace krm::customerprint {

struct Customer {
    std::optional<qint64> code; // 会社コード
    std::optional<QString> name; // 会社名
    std::optional<QString> postcode; // 郵便番号
    std::optional<QString> address1; // 住所1
    std::optional<QString> address2; // 住所2
    std::optional<QString> tel; // TEL1
    std::optional<QString> fax; // FAX
};

// The customers whose 会社コード lies in [first, last], ascending.
std::vector<Customer> customersInRange(db::Database& database, qint32 first, qint32 last);
// The first customer with that 会社コード, or none.
std::optional<Customer> customerNumbered(db::Database& database, qint32 code);
// Every row of T_取引先 in the table's stored order.
db::QueryResult allCustomerRows(db::Database& database);

// Opens a database of customers (a Windows path on the current drive or with its drive) to read it; the
// failure names the file: "データベースを開けません。", the path and why, or for another program's lock, which
// stops the first read of the file, the read failure of unreadableDatabaseText.
Result<db::Database> openCustomerDatabase(const QString& winPath);
// What a message says of a read that failed: another program's lock is told as a lock that stopped the
// reading (the database layer's text speaks of an update).
QString readFailureText(const db::DbError& error);
// The message of a database that could not be read: "データベースを読めません。", the path and why.
QString unreadableDatabaseText(const QString& winPath, const db::DbError& error);

// The customers of rows read from T_取引先.
std::vector<Customer> customersOf(const db::QueryResult& rows);

} // namespace krm::customerprint
