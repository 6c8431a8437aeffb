#pragma once
// Sizes of the editor window in twips and its resizing rule.

#include <optional>

namespace krm::stocklength {

inline constexpr int DesignWidth = 14385;
inline constexpr int DesignHeight = 9150;

// Row sets: 20 lines to a column, three columns.
inline constexpr int RowHeight = 330;
inline constexpr int RowsPerColumn = 20;
inline constexpr int ColumnPitch = 3300;
inline constexpr int RowTopOffset = 40;

struct RowSetOffset {
    int x;
    int y;
};
// Offset of row set 1..60 from the template row set.
RowSetOffset rowSetOffset(int row);

struct ResizedLayout {
    int width;
    int height;
    int messageTop;
    int messageWidth;
};
// Acts only once the window is at least 2500 wide or 420 high: no smaller than 14500 x 9550, the guidance line
// as wide as the window and 1150 above its bottom.
std::optional<ResizedLayout> resizeRule(int width, int height);

} // namespace krm::stocklength
