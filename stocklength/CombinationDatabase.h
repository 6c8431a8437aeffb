#pragma once
// The editor's own database: ZRTeijyaku.mdb in \KRM\DATA\ of the current drive, holding the one table
// 固定定尺テーブル of cut-length ranges and stock lengths per diameter (columns below). These routines create
// the file and the table with its sample rows when they are missing, open and close the program's one
// connection, and read fields as the editor reads them.
//
// Failures are shown here as the program's messages (through the message boxes service) and answered with
// false; nothing throws. Values reach statements as bound parameters only.

#include "db/Database.h"
#include "db/Value.h"
#include "stocklength/DecimalNumber.h"

#include <QString>

#include <optional>

namespace krm {
class EventPump;
class MessageBoxes;
} // namespace krm

namespace krm::stocklength {

// Where the table lives: a file of the data folder of the current drive, and the table.
inline const QString CombinationDbFileName = QStringLiteral("ZRTeijyaku.mdb");
inline const QString CombinationTableName = QStringLiteral("固定定尺テーブル");
QString combinationDbPath(); // the file in the data folder

// Columns of 固定定尺テーブル. 材質 is always 1 here; 終了切り寸 0 ends a list (automatic calculation) and
// 定尺 0 is a stock length left to automatic calculation; 備考 is never written.
namespace column {
inline const QString Material = QStringLiteral("材質");
inline const QString Group = QStringLiteral("グループ");
inline const QString Diameter = QStringLiteral("太さ");
inline const QString From = QStringLiteral("開始切り寸");
inline const QString To = QStringLiteral("終了切り寸");
inline const QString Stock = QStringLiteral("定尺");
inline const QString Remark = QStringLiteral("備考");
} // namespace column

// INSERT of one row: parameters 材質, 太さ, 開始切り寸, 終了切り寸, 定尺, グループ in this order.
QString insertRowStatement(const QString& table);

// An empty database file at a Windows path. A failure shows "データベースの生成エラー：" with the error text and
// the path.
bool Create_CombinationDatabase(const QString& winPath, MessageBoxes& boxes, EventPump& pump);

// Opens the file into connection. Nothing at the path: false without a message (the caller reports it); a file
// that does not open: "データベースのオープンエラー：" with the error text and the connection text; something
// else in the file's place (a folder, a pipe, a link): the same start with what it is.
bool Open_CombinationDatabase(
    std::optional<db::Database>& connection, const QString& winPath, MessageBoxes& boxes, EventPump& pump);

// Closes the connection and drops it (closing cannot fail here).
void Close_CombinationDatabase(std::optional<db::Database>& connection, EventPump& pump);

// A table of exactly that name, letter case included.
bool Check_TableExists(const QString& table, const db::Database& connection);
// What holds the table's name when it is no table (a view), said as the message says it; nothing when no such
// object does.
std::optional<QString> objectInPlaceOfTable(const QString& table, const db::Database& connection);

// Creates the table with its primary key (材質, 太さ, 開始切り寸), fills the 35 sample rows for each of
// 太さ 10, 13, 16 and 19 in group "1" and shows the sample message; one transaction, so a table that cannot be
// made leaves nothing behind. A sample row that the table refuses is skipped. A failure shows the creation
// statement with the error's description and gives false.
bool Create_CombinationTable(const QString& table, db::Database& connection, MessageBoxes& boxes, EventPump& pump);

// Make_SqlText as a bound value: Null when the text is blank after trimming blanks, else the text untrimmed.
db::Value Make_SqlText(const QString& text);
// "" for Null, else the value as text.
QString Get_FieldText(const db::Value& value);
// 0 for Null, else the number at the start of the value's text.
DecimalNumber Get_FieldNumber(const db::Value& value);

// The sample rows: (from, to, stock) in millimetres, the same for each sample diameter.
struct SampleRow {
    int from;
    int to;
    int stock;
};
inline constexpr int SampleRowCount = 35;
extern const SampleRow SampleRows[SampleRowCount];
inline constexpr int SampleDiameters[] = { 10, 13, 16, 19 };

} // namespace krm::stocklength
