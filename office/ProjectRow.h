#pragma once
// One row of 工事テーブル as the backup family reads it: the 44 fields of the project record file
// (the project record file), in the record's order, each with the column it comes from and its type. The record's
// shorter layouts of older sets hold the first 42, 18 or 17 fields.

#include "db/Value.h"

#include <QString>

#include <array>

namespace krm {

enum class FieldType { Int16, Int32, Text };

struct RecordField {
    const char16_t* column;
    FieldType type;
};

// The 44 fields: 番号, 工事名, データパス, 取引先コード, SD10..SD51, 支給形態, 長い工事名, MK10..MK51,
// USD6..USD16, UMK6..UMK16, 工事名区切り文字数, メーカーNo.
const std::array<RecordField, 44>& recordFields();

// Field positions (0-based) that the programs use by name.
namespace field {
inline constexpr int Number = 0;
inline constexpr int Name = 1;
inline constexpr int DataPath = 2;
inline constexpr int CustomerCode = 3;
inline constexpr int FirstSd = 4;
inline constexpr int SupplyForm = 16;
inline constexpr int LongName = 17;
inline constexpr int FirstMk = 18;
inline constexpr int LastUmk = 41;
inline constexpr int NameSplitCount = 42;
inline constexpr int MakerNo = 43;
} // namespace field

// Value 43 when the table has no 工事名区切り文字数 column (or the row holds Null there).
inline constexpr int DefaultNameSplitCount = 50;

class ProjectRow {
public:
    static constexpr int FieldCount = 44;

    // Every number 0 and every text empty.
    ProjectRow();

    // Integers for the number fields, texts for the text fields.
    const db::Value& value(int index) const { return m_values.at(static_cast<size_t>(index)); }
    void setValue(int index, const db::Value& value) { m_values.at(static_cast<size_t>(index)) = value; }

    qint64 number() const { return value(field::Number).integer(); }
    QString name() const { return value(field::Name).text(); }
    QString dataPath() const { return value(field::DataPath).text(); }
    QString customerCode() const { return value(field::CustomerCode).text(); }

    bool operator==(const ProjectRow&) const = default;

private:
    std::array<db::Value, FieldCount> m_values;
};

// The initial value of a field: 0 or "".
db::Value initialValue(FieldType type);

// The range of a number field.
bool fitsField(qint64 number, FieldType type);

} // namespace krm
