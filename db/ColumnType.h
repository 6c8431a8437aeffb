#pragma once
// The declared-type convention of every database file of the system: each Jet field type is written as one
// SQLite declared type, so that the layer can tell from a column's declaration what Jet would store there.
//
//   Jet type       declared type   range or size
//   Byte           TINYINT         0 .. 255
//   Integer        SMALLINT        -32768 .. 32767
//   Long           INTEGER         -2147483648 .. 2147483647
//   Single         REAL            single precision
//   Double         DOUBLE          double precision
//   Text(n)        VARCHAR(n)      at most n characters
//   Memo           TEXT            any length
//   Date           DATETIME        stored as "yyyy-MM-dd HH:mm:ss"
//   Yes/No         BIT             0 (No) or -1 (Yes)
//   OLE object     BLOB            bytes
//
// Reading a declaration also accepts the names Jet's own SQL uses for the same types (LONG, SHORT, BYTE,
// TEXT(n), CHAR(n), MEMO, YESNO, ...), so tables created from the programs' statements are typed too. Any
// other declaration is Other: values go in unconverted.

#include <QString>

namespace krm::db {

enum class JetType { Byte, Integer, Long, Single, Double, Text, Memo, DateTime, YesNo, Binary, Other };

struct ColumnType {
    JetType jet = JetType::Other;
    int size = 0; // characters, for Text only

    static ColumnType byte() { return { JetType::Byte }; }
    static ColumnType integer() { return { JetType::Integer }; }
    static ColumnType longInteger() { return { JetType::Long }; }
    static ColumnType single() { return { JetType::Single }; }
    static ColumnType doubleReal() { return { JetType::Double }; }
    static ColumnType text(int characters) { return { JetType::Text, characters }; }
    static ColumnType memo() { return { JetType::Memo }; }
    static ColumnType dateTime() { return { JetType::DateTime }; }
    static ColumnType yesNo() { return { JetType::YesNo }; }
    static ColumnType binary() { return { JetType::Binary }; }

    // The declared type of the convention ("SMALLINT", "VARCHAR(20)"); empty for Other.
    QString declared() const;
    // The type of a declaration as PRAGMA table_info gives it, in any letter case.
    static ColumnType fromDeclared(const QString& declaration);

    bool isText() const { return jet == JetType::Text || jet == JetType::Memo; }
    bool isWholeNumber() const { return jet == JetType::Byte || jet == JetType::Integer || jet == JetType::Long; }

    bool operator==(const ColumnType&) const = default;
};

} // namespace krm::db
