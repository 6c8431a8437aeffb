/*
 * Creates, opens and closes the editor's database file, and builds its combination table filled
 * with sample rows. Each database call goes through errorOfCall, which maps the Windows path to a
 * host path and turns a thrown DbError into its text. The public routines then test for an empty
 * text and show a critical message box instead of throwing. The event pump runs after each
 * database step so the interface keeps answering during long work. Create_CombinationTable wraps
 * the creation and all sample inserts in one transaction.
 */
#include "stocklength/CombinationDatabase.h"

#include "db/DbError.h"
#include "db/TableSchema.h"
#include "db/Transaction.h"
#include "office/OfficePaths.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"
#include "stocklength/NumberText.h"

#include <QFile>

#include <functional>

namespace krm::stocklength {
namespace {

const QString DatabaseErrorTitle = QStringLiteral("データベース・エラー");

// The stand-in of a connection text: the file the connection is on, named once.
QString connectionText(const QString& winPath)
{
    return QStringLiteral("Data Source=") + winPath;
}

// The material, diameter, bounds and stock columns are Long integers. The group and remark columns
// are texts of at most 20 and 50 characters.
std::vector<db::ColumnDefinition> tableColumns()
{
    return {
        { column::Material, db::ColumnType::longInteger() },
        { column::Group, db::ColumnType::text(20) },
        { column::Diameter, db::ColumnType::longInteger() },
        { column::From, db::ColumnType::longInteger() },
        { column::To, db::ColumnType::longInteger() },
        { column::Stock, db::ColumnType::longInteger() },
        { column::Remark, db::ColumnType::text(50) },
    };
}

// The key allows one row per lower bound for each material and diameter, so the database refuses a
// second row with the same lower bound.
const QStringList PrimaryKey = { column::Material, column::Diameter, column::From };

// Runs a call on the file's host path: the text of its error, empty when it succeeded.
QString errorOfCall(const QString& winPath, const std::function<void(const QString& hostPath)>& call)
{
    // A path with no host form returns the host result's message before the call runs at all.
    const Result<QString> host = winfs::hostPath(winPath);
    if (!host)
        return host.message();
    try {
        call(*host);
    } catch (const db::DbError& error) {
        return error.description();
    }
    return QString();
}

} // namespace

// Each row starts one past the previous row's upper bound, so the 35 ranges cover 1 to 4250
// without gaps.
const SampleRow SampleRows[SampleRowCount] = {
    { 1, 300, 4500 },
    { 301, 350, 3500 },
    { 351, 400, 4000 },
    { 401, 450, 4500 },
    { 451, 500, 5000 },
    { 501, 550, 5500 },
    { 551, 600, 6000 },
    { 601, 650, 4000 },
    { 651, 700, 3500 },
    { 701, 750, 4500 },
    { 751, 800, 3500 },
    { 801, 850, 3500 },
    { 851, 900, 4500 },
    { 901, 1000, 5000 },
    { 1001, 1100, 5500 },
    { 1101, 1160, 3500 },
    { 1161, 1200, 6000 },
    { 1201, 1250, 5000 },
    { 1251, 1330, 4000 },
    { 1331, 1370, 5500 },
    { 1371, 1500, 4500 },
    { 1501, 1620, 6500 },
    { 1621, 1660, 5000 },
    { 1661, 1750, 3500 },
    { 1751, 1830, 5500 },
    { 1831, 2000, 4000 },
    { 2001, 2250, 4500 },
    { 2251, 2500, 5000 },
    { 2501, 2750, 5500 },
    { 2751, 3000, 6000 },
    { 3001, 3250, 6500 },
    { 3251, 3500, 3500 },
    { 3501, 3750, 7500 },
    { 3751, 4000, 4000 },
    { 4001, 4250, 4500 },
};

QString combinationDbPath()
{
    return dataFile(CombinationDbFileName);
}

QString insertRowStatement(const QString& table)
{
    // The group is bound last and the remark column is not listed. Callers therefore pass 材質, 太さ,
    // 開始切り寸, 終了切り寸, 定尺 and then グループ.
    return QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?)")
        .arg(db::quoteIdentifier(table), db::quoteIdentifier(column::Material), db::quoteIdentifier(column::Diameter),
            db::quoteIdentifier(column::From), db::quoteIdentifier(column::To), db::quoteIdentifier(column::Stock),
            db::quoteIdentifier(column::Group));
}

bool Create_CombinationDatabase(const QString& winPath, MessageBoxes& boxes, EventPump& pump)
{
    // Only the file is created; no connection is kept. The pump runs whether or not the call
    // failed.
    const QString errorText = errorOfCall(winPath, [](const QString& host) { db::Database::create(host); });
    pump.pump();
    if (errorText.isEmpty())
        return true;
    boxes.ask(QStringLiteral("データベースの生成エラー：") + errorText + QStringLiteral("\r\r(") + winPath
            + QStringLiteral(")"),
        MsgButtons::Ok, MsgIcon::Critical, DatabaseErrorTitle);
    return false;
}

bool Open_CombinationDatabase(
    std::optional<db::Database>& connection, const QString& winPath, MessageBoxes& boxes, EventPump& pump)
{
    // Nothing at the path returns false without a message, leaving the report to the caller.
    if (!winfs::entryExists(winPath))
        return false;
    if (!winfs::fileExists(winPath)) {
        // A folder, a pipe, a device or a link in the file's place: what it is, named by its path.
        QFile file;
        // Opening the entry as a regular file supplies a message describing what is in the way. If
        // that open succeeds anyway, a generic cannot-read text with the path is shown instead.
        const Status regular = winfs::openRegularFile(winPath, file);
        boxes.ask(QStringLiteral("データベースのオープンエラー：")
                + (regular ? winPath + QStringLiteral(": ファイルを読み込めません。") : regular.message()),
            MsgButtons::Ok, MsgIcon::Critical, DatabaseErrorTitle);
        return false;
    }
    const QString errorText
        = errorOfCall(winPath, [&](const QString& host) { connection.emplace(db::Database::open(host)); });
    pump.pump();
    if (errorText.isEmpty())
        return true;
    boxes.ask(QStringLiteral("データベースのオープンエラー：") + errorText + QStringLiteral("\r\r(")
            + connectionText(winPath) + QStringLiteral(")"),
        MsgButtons::Ok, MsgIcon::Critical, DatabaseErrorTitle);
    return false;
}

void Close_CombinationDatabase(std::optional<db::Database>& connection, EventPump& pump)
{
    // Resetting the optional destroys the Database it holds.
    connection.reset();
    pump.pump();
}

bool Check_TableExists(const QString& table, const db::Database& connection)
{
    try {
        // A DbError while listing the tables counts as the table being absent.
        return connection.tables().contains(table, Qt::CaseSensitive);
    } catch (const db::DbError&) {
        return false;
    }
}

std::optional<QString> objectInPlaceOfTable(const QString& table, const db::Database& connection)
{
    try {
        // Only views are checked for. A view with exactly the table's name produces the message
        // naming the database file and the table.
        for (const db::SchemaObject& object : connection.triggersAndViews()) {
            if (object.type == QLatin1String("view") && object.name == table)
                return QStringLiteral("データベース(%1)の「%2」は、テーブルではなくビューです。")
                    .arg(CombinationDbFileName, table);
        }
    } catch (const db::DbError&) {
        // A schema that cannot be read shows itself when the table is made.
    }
    return std::nullopt;
}

bool Create_CombinationTable(const QString& table, db::Database& connection, MessageBoxes& boxes, EventPump& pump)
{
    // The name is passed through trimBlanks, so the table that is created and filled carries the
    // trimmed name.
    const QString name = trimBlanks(table);
    const QString creation = db::createTableStatement(name, tableColumns(), PrimaryKey);
    try {
        // An exception before commit leaves the transaction uncommitted. The header relies on
        // this: the table and its sample rows appear together or not at all.
        db::Transaction transaction(connection);
        connection.execute(creation);
        pump.pump();
        const QString insert = insertRowStatement(name);
        // Four diameters times 35 rows gives 140 inserts, all with material 1 and group "1". The
        // pump runs once per diameter.
        for (const int diameter : SampleDiameters) {
            for (const SampleRow& row : SampleRows) {
                try {
                    connection.execute(insert, { 1, diameter, row.from, row.to, row.stock, QStringLiteral("1") });
                } catch (const db::DbError&) {
                    // A sample row the table refuses is left out.
                }
            }
            pump.pump();
        }
        transaction.commit();
    } catch (const db::DbError& error) {
        pump.pump();
        boxes.inform(creation + QStringLiteral("\r\r") + error.description());
        return false;
    }
    // The sample message appears only after a successful commit.
    boxes.ask(QStringLiteral("サンプルの取合せデータを生成します。　　\r\r"
                             "表示された「太さ」の選択や切寸法・定尺を上書きして、\r\r"
                             "本データにして下さい。\r\r\r"
                             "(サンプルは、１グループに登録されます。)"),
        MsgButtons::Ok, MsgIcon::Information, QStringLiteral("取合せ･サンプルを生成"));
    return true;
}

db::Value Make_SqlText(const QString& text)
{
    // A text that is blank after trimming is bound as Null. Any other text is bound as given,
    // blanks included.
    if (trimBlanks(text).isEmpty())
        return db::Value();
    return db::Value(text);
}

QString Get_FieldText(const db::Value& value)
{
    return value.toText();
}

DecimalNumber Get_FieldNumber(const db::Value& value)
{
    // Reads the number at the start of the text: "12.5mm" gives 12.5. Text with no leading number
    // gives a default DecimalNumber.
    return DecimalNumber::leading(value.toText());
}

} // namespace krm::stocklength
