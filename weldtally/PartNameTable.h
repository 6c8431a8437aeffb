#pragma once
// The part names of the registry database: 部位名テーブル, or 部位名２テーブル when the per-user setting
// 出荷日設定 / 出荷日 (PartTableMode) is 2 or more. Each row maps a part number (番号 = 加工テーブル.部位) to its
// name (部位名); an unused number holds blanks.
//
// A name counts as registered when it is not blank: half-width and full-width blanks alone, an empty text and
// Null are not names. The test is made on the text, so a name that starts with an ASCII character counts too.

#include <QString>

#include <map>

namespace krm::db {
class Database;
}

namespace krm::weldtally {

class PartNameTable {
public:
    // The table chosen by the mode (a negative mode reads 部位名テーブル, as 0 and 1 do). Throws db::DbError
    // when the table cannot be read.
    static PartNameTable read(db::Database& registry, qint64 partTableMode);

    static QString tableFor(qint64 partTableMode);

    // At least one registered name.
    bool hasRegisteredName() const { return m_registered; }

    // The name of a part number as the table holds it; empty when the number has no row or a Null name.
    QString nameOf(qint64 number) const;

private:
    std::map<qint64, QString> m_names;
    bool m_registered = false;
};

// True for a name that holds anything but half-width and full-width blanks.
bool isRegisteredPartName(const QString& name);

} // namespace krm::weldtally
