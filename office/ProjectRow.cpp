/*
 * Defines the 44-field layout of a project record, together with the default value and the numeric
 * range of each field type, which ProjectRow and the readers of 工事テーブル rely on. The table's order
 * is the record order, so the field:: indexes point into it. A new ProjectRow is filled from it
 * with 0 or empty text.
 */
#include "office/ProjectRow.h"

#include <limits>

namespace krm {

const std::array<RecordField, 44>& recordFields()
{
    // The table is a function-local static, built once on the first call and shared by every
    // caller. Its size must equal ProjectRow::FieldCount.
    static const std::array<RecordField, 44> fields { {
        { u"番号", FieldType::Int16 },
        { u"工事名", FieldType::Text },
        { u"データパス", FieldType::Text },
        { u"取引先コード", FieldType::Text },
        { u"SD10", FieldType::Int16 },
        { u"SD13", FieldType::Int16 },
        { u"SD16", FieldType::Int16 },
        { u"SD19", FieldType::Int16 },
        { u"SD22", FieldType::Int16 },
        { u"SD25", FieldType::Int16 },
        { u"SD29", FieldType::Int16 },
        { u"SD32", FieldType::Int16 },
        { u"SD35", FieldType::Int16 },
        { u"SD38", FieldType::Int16 },
        { u"SD41", FieldType::Int16 },
        { u"SD51", FieldType::Int16 },
        { u"支給形態", FieldType::Int16 },
        { u"長い工事名", FieldType::Text },
        { u"MK10", FieldType::Int16 },
        { u"MK13", FieldType::Int16 },
        { u"MK16", FieldType::Int16 },
        { u"MK19", FieldType::Int16 },
        { u"MK22", FieldType::Int16 },
        { u"MK25", FieldType::Int16 },
        { u"MK29", FieldType::Int16 },
        { u"MK32", FieldType::Int16 },
        { u"MK35", FieldType::Int16 },
        { u"MK38", FieldType::Int16 },
        { u"MK41", FieldType::Int16 },
        { u"MK51", FieldType::Int16 },
        { u"USD6", FieldType::Int16 },
        { u"USD7", FieldType::Int16 },
        { u"USD9", FieldType::Int16 },
        { u"USD11", FieldType::Int16 },
        { u"USD12", FieldType::Int16 },
        { u"USD16", FieldType::Int16 },
        { u"UMK6", FieldType::Int16 },
        { u"UMK7", FieldType::Int16 },
        { u"UMK9", FieldType::Int16 },
        { u"UMK11", FieldType::Int16 },
        { u"UMK12", FieldType::Int16 },
        { u"UMK16", FieldType::Int16 },
        { u"工事名区切り文字数", FieldType::Int32 },
        { u"メーカーNo", FieldType::Int16 },
    } };
    return fields;
}

db::Value initialValue(FieldType type)
{
    // Int16 and Int32 fields both start as the integer 0.
    return type == FieldType::Text ? db::Value(QString()) : db::Value(0);
}

bool fitsField(qint64 number, FieldType type)
{
    switch (type) {
    case FieldType::Int16:
        // For example, 40000 fails Int16, whose maximum is 32767, but passes Int32.
        return number >= std::numeric_limits<qint16>::min() && number <= std::numeric_limits<qint16>::max();
    case FieldType::Int32:
        return number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
    case FieldType::Text:
        // A text field accepts no number.
        return false;
    }
    return false;
}

ProjectRow::ProjectRow()
{
    // Every field gets its type's initial value, so two fresh rows compare equal and fields a
    // reader skips stay at 0 or empty.
    for (int i = 0; i < FieldCount; ++i)
        m_values.at(static_cast<size_t>(i)) = initialValue(recordFields().at(static_cast<size_t>(i)).type);
}

} // namespace krm
