/*
 * Works out where each numbered row set sits in a grid of 20-line columns, and the minimum window
 * size once the window grows past a threshold.
 */
#include "stocklength/WindowLayout.h"

#include <algorithm>

namespace krm::stocklength {

RowSetOffset rowSetOffset(int row)
{
    const int column = (row - 1) / RowsPerColumn;
    const int line = (row - 1) % RowsPerColumn;
    return { column * ColumnPitch, line * RowHeight + RowTopOffset };
}

std::optional<ResizedLayout> resizeRule(int width, int height)
{
    // The window is left as it is only when it is both narrower than 2500 and lower than 420.
    if (width < 2500 && height < 420)
        return std::nullopt;
    const int newWidth = std::max(width, 14500);
    const int newHeight = std::max(height, 9550);
    return ResizedLayout { newWidth, newHeight, newHeight - 1150, newWidth };
}

} // namespace krm::stocklength
