#pragma once
// The one error type of the database layer. Every call that fails throws it; only the presence probes
// (Database::hasTable, hasColumn, prepares) have non-throwing forms.
//
// An error carries what a window shows ("エラー番号＝" + number() + line break + description()): the number the
// Jet engine used for the same refusal and a Japanese text, plus, for engine failures, SQLite's result code,
// extended code, its own message and the statement that failed.

#include <QString>

#include <stdexcept>

namespace krm::db {

// Error numbers, those of the Jet engine where it has one for the same refusal.
namespace jet {
inline constexpr int Overflow = 6; // a number outside its column's range
inline constexpr int ObjectClosed = 3420; // call on a closed database
inline constexpr int Generic = 3000; // anything without a number of its own
inline constexpr int DuplicateKey = 3022; // a primary key or unique value given twice
inline constexpr int DiskFull = 3026; // no space left on the disk
inline constexpr int ReadOnly = 3027; // the database or file cannot be written
inline constexpr int FileNotFound = 3024; // no database file at the path
inline constexpr int DiskError = 3043; // read or write error of the disk
inline constexpr int InvalidPath = 3044; // the folder of a new database does not exist
inline constexpr int CorruptDatabase = 3049; // damaged database file
inline constexpr int CannotOpen = 3051; // the file exists but cannot be opened (a link in its place too)
inline constexpr int Interrupted = 3059; // a statement ran past the layer's time bound and was stopped
inline constexpr int UnknownName = 3061; // a statement names a column that does not exist
inline constexpr int TableNotFound = 3078; // a statement names a table that does not exist
inline constexpr int TableExists = 3010; // CREATE TABLE of a table that exists
inline constexpr int FieldTooSmall = 3163; // a text longer than its column
inline constexpr int RecordDeleted = 3167; // the row being edited is no longer there
inline constexpr int DatabaseExists = 3204; // create of a file that exists
inline constexpr int Locked = 3218; // another connection holds the lock
inline constexpr int ItemNotFound = 3265; // a field name or position that the row does not have
inline constexpr int RequiredField = 3314; // Null into a column that must have a value
inline constexpr int RuleViolation = 3317; // another constraint refused the row
inline constexpr int UnrecognizedFormat = 3343; // the file is not a database
inline constexpr int FieldExists = 3380; // ALTER TABLE ADD COLUMN of a column that exists
inline constexpr int ConversionError = 3421; // a value the column's type cannot take
} // namespace jet

class DbError : public std::runtime_error {
public:
    // A refusal of the layer itself (conversion, missing file); detail says what was refused. The description
    // is the standard text of the number (standardText).
    DbError(int number, QString detail);
    // A refusal of the layer with a text of its own in place of the standard one.
    DbError(int number, QString description, QString detail);
    // A failure reported by SQLite, with the number the layer chose for it.
    DbError(int number, int sqliteCode, int extendedCode, QString engineMessage, QString statement);

    // The Japanese text shown for an error number.
    static QString standardText(int number);

    int number() const { return m_number; }
    // The statement named a table, column or field that is not there (3061, 3078, 3265): the layout differs,
    // no value was refused.
    bool isMissingName() const;
    // The value was refused by its column or a constraint (6, 3022, 3163, 3314, 3317, 3421): the database itself
    // could be written.
    bool isRefusedValue() const;
    const QString& description() const { return m_description; }
    // What a message says of the error: the description, and the detail in brackets where there is one.
    QString text() const;
    // The form of the programs' database-error boxes: "エラー番号＝" + number + line break + description. Where
    // the number has no text of its own (3000), what the engine said follows in brackets, so that the box says
    // what went wrong: the name its message gives (namedObject), else the message itself ("table 圧接 has 18
    // columns but 3 values were supplied").
    QString numberedText() const;
    // The same, and for the other numbers too the name in brackets where SQLite's message names a table or
    // column: "エラー番号＝3078\rテーブルが見つかりません。（圧接名称）".
    QString numberedTextNaming() const;
    // One line for a list of failures: "エラー番号＝" + number + " " + text().
    QString numberedLine() const;
    // A step that failed, said in one line: what + "（エラー番号＝" + number + "）: " + text().
    QString failureOf(const QString& what) const;
    // A database at winPath that could not be read: "<winPath> は他のプログラムが使用中です。" when another
    // program holds it (3218), else "<winPath>: データベースを読み込めません（" + description + "）。".
    QString readFailureAt(const QString& winPath) const;
    // The table, column ("table.column") or columns that SQLite's message names ("no such table: 圧接",
    // "table 圧接 has no column named D19", "UNIQUE constraint failed: 圧接名称.作成日, 圧接名称.作成時間");
    // empty for a message that names none and for the layer's own refusals.
    QString namedObject() const;
    // Column, value or path concerned, or SQLite's own message.
    const QString& detail() const { return m_detail; }
    // 0 for refusals of the layer itself.
    int sqliteCode() const { return m_sqliteCode; }
    int extendedCode() const { return m_extendedCode; }
    const QString& statement() const { return m_statement; }

private:
    int m_number;
    QString m_description;
    QString m_detail;
    int m_sqliteCode = 0;
    int m_extendedCode = 0;
    QString m_statement;
};

} // namespace krm::db
