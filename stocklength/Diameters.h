#pragma once
// The twelve bar diameters of the editor, numbered 1 to 12 from the top of the diameter column.

#include <QString>

#include <array>

namespace krm::stocklength {

inline constexpr int DiameterCount = 12;
inline constexpr std::array<int, DiameterCount> DiameterMillimetres
    = { 10, 13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51 };

// 太さ of diameter index 1..12.
int diameterOf(int index);
// Index 1..12 of a 太さ; 0 for a value that is not one of the twelve (it takes part in nothing).
int indexOfDiameter(qint64 millimetres);
// "D10" .. "D51".
QString diameterLabel(int index);

} // namespace krm::stocklength
