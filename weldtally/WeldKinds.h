#pragma once
// The 23 weld kinds of the tally, in the order of its count columns: each of the nine diameters 19, 22, 25, 29,
// 32, 35, 38, 41, 51 alone, followed by its pairs with the next one or two larger diameters (38 with 51 is no
// kind). A joint's size-pair code is the decimal digits of the smaller diameter followed by those of the larger
// (19 and 22 give 1922); a joint between equal diameters, or with no other diameter, has the diameter as its
// code. A code outside the table has no column: its joints are counted nowhere.

#include <QString>

#include <array>
#include <optional>

namespace krm::weldtally {

struct WeldKind {
    int code; // 1922
    int column; // 4, the tally grid's count column
    const char16_t* caption; // "D19-22", as the grid heads the column
    const char16_t* savedColumn; // "D1922", the column of the saved-tally table 圧接
};

const std::array<WeldKind, 23>& weldKinds();

// The count column of a size-pair code, or -1 for a code outside the table.
int columnOfCode(qint64 code);

// The weld kind of a count column 3..25.
const WeldKind& weldKindOfColumn(int column);

// True for the nine columns of one diameter alone (D19, D22, ... D51).
bool isSingleDiameterColumn(int column);

// The size-pair code of a weld row from its 太さ and 圧接太さ (none: the same diameter on both sides). The digits
// are joined as text and read back as a number, so an other diameter of 0 gives the diameter alone.
qint64 sizePairCode(qint64 diameter, std::optional<qint64> otherDiameter);

} // namespace krm::weldtally
