#include "customerprint/CustomerRows.h"

#include "platform/WinFs.h"

namespace krm::customerprint {
namespace {

std::optional<QString> textField(const db::QueryResult& rows, int row, int column)
{
    if (column < 0 || rows.at(row, column).isNull())
        return std::nullopt;
    return rows.at(row, column).toText();
}

} // namespace

Result<db::Database> openCustomerDatabase(const QString& winPath)
{
    auto failed = [&winPath](const QString& why) {
        return Result<db::Database>::failure(QStringLiteral("データベースを開けません。\r%1\r%2").arg(winPath, why));
    };
    const Result<QString> host = winfs::hostPath(winPath);
    if (!host)
        return failed(host.message());
    try {
        return db::Database::open(*host);
    } catch (const db::DbError& error) {
        if (error.number() == db::jet::Locked)
            return Result<db::Database>::failure(unreadableDatabaseText(winPath, error));
        return failed(readFailureText(error));
    }
}

QString readFailureText(const db::DbError& error)
{
    if (error.number() == db::jet::Locked)
        return QStringLiteral("他のプログラムが使用中のため、読み込めません。");
    return error.text();
}

QString unreadableDatabaseText(const QString& winPath, const db::DbError& error)
{
    return QStringLiteral("データベースを読めません。\r%1\r%2").arg(winPath, readFailureText(error));
}

std::vector<Customer> customersOf(const db::QueryResult& rows)
{
    const int code = rows.columnIndex(QStringLiteral("会社コード"));
    const int name = rows.columnIndex(QStringLiteral("会社名"));
    const int postcode = rows.columnIndex(QStringLiteral("郵便番号"));
    const int address1 = rows.columnIndex(QStringLiteral("住所1"));
    const int address2 = rows.columnIndex(QStringLiteral("住所2"));
    const int tel = rows.columnIndex(QStringLiteral("TEL1"));
    const int fax = rows.columnIndex(QStringLiteral("FAX"));
    std::vector<Customer> customers;
    for (int row = 0; row < rows.rowCount(); ++row) {
        Customer customer;
        if (code >= 0)
            customer.code = rows.at(row, code).toInteger();
        customer.name = textField(rows, row, name);
        customer.postcode = textField(rows, row, postcode);
        customer.address1 = textField(rows, row, address1);
        customer.address2 = textField(rows, row, address2);
        customer.tel = textField(rows, row, tel);
        customer.fax = textField(rows, row, fax);
        customers.push_back(std::move(customer));
    }
    return customers;
}

std::vector<Customer> customersInRange(db::Database& database, qint32 first, qint32 last)
{
    return customersOf(database.query(
        QStringLiteral("SELECT * FROM T_取引先 WHERE 会社コード >= ? AND 会社コード <= ? ORDER BY 会社コード"),
        { first, last }));
}

std::optional<Customer> customerNumbered(db::Database& database, qint32 code)
{
    std::vector<Customer> found = customersOf(
        database.query(QStringLiteral("SELECT * FROM T_取引先 WHERE 会社コード = ? ORDER BY 会社コード"), { code }));
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

db::QueryResult allCustomerRows(db::Database& database)
{
    return database.query(QStringLiteral("SELECT * FROM T_取引先 ORDER BY rowid"));
}

} // namespace krm::customerprint
