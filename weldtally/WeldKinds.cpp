/*
 * Holds the fixed table of the 23 weld kinds and the lookups between size-pair codes, count
 * columns and kinds. A kind's column is its index plus 3, so weldKindOfColumn indexes the table
 * directly while columnOfCode searches it. sizePairCode builds the codes that columnOfCode looks
 * up.
 */
#include "weldtally/WeldKinds.h"

#include "office/TextNumbers.h"

#include <algorithm>
#include <cassert>

namespace krm::weldtally {

const std::array<WeldKind, 23>& weldKinds()
{
    // Kept in column order, 3 to 25 with no gaps; weldKindOfColumn depends on column minus 3 being
    // the index.
    static const std::array<WeldKind, 23> kinds = { {
        { 19, 3, u"D19", u"D19" },
        { 1922, 4, u"D19-22", u"D1922" },
        { 1925, 5, u"D19-25", u"D1925" },
        { 22, 6, u"D22", u"D22" },
        { 2225, 7, u"D22-25", u"D2225" },
        { 2229, 8, u"D22-29", u"D2229" },
        { 25, 9, u"D25", u"D25" },
        { 2529, 10, u"D25-29", u"D2529" },
        { 2532, 11, u"D25-32", u"D2532" },
        { 29, 12, u"D29", u"D29" },
        { 2932, 13, u"D29-32", u"D2932" },
        { 2935, 14, u"D29-35", u"D2935" },
        { 32, 15, u"D32", u"D32" },
        { 3235, 16, u"D32-35", u"D3235" },
        { 3238, 17, u"D32-38", u"D3238" },
        { 35, 18, u"D35", u"D35" },
        { 3538, 19, u"D35-38", u"D3538" },
        { 3541, 20, u"D35-41", u"D3541" },
        { 38, 21, u"D38", u"D38" },
        { 3841, 22, u"D38-41", u"D3841" },
        { 41, 23, u"D41", u"D41" },
        { 4151, 24, u"D41-51", u"D4151" },
        { 51, 25, u"D51", u"D51" },
    } };
    return kinds;
}

int columnOfCode(qint64 code)
{
    for (const WeldKind& kind : weldKinds()) {
        if (kind.code == code)
            return kind.column;
    }
    // A code not in the table, such as 3851, gets no column.
    return -1;
}

const WeldKind& weldKindOfColumn(int column)
{
    assert(column >= 3 && column <= 25);
    // For example, column 4 gives index 1, the kind with code 1922.
    return weldKinds()[static_cast<size_t>(column - 3)];
}

bool isSingleDiameterColumn(int column)
{
    // Single-diameter codes have two digits and pair codes have four, so a code below 100 marks a
    // single diameter.
    return column >= 3 && column <= 25 && weldKindOfColumn(column).code < 100;
}

qint64 sizePairCode(qint64 diameter, std::optional<qint64> otherDiameter)
{
    if (!otherDiameter || *otherDiameter == diameter)
        return diameter;
    const qint64 smaller = std::min(diameter, *otherDiameter);
    const qint64 larger = std::max(diameter, *otherDiameter);
    // For example, 22 and 19 give the text "19" + "22", which reads back as 1922.
    return leadingNumber(QString::number(smaller) + QString::number(larger));
}

} // namespace krm::weldtally
