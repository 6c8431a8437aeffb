#pragma once
// What the panes of the tally grid draw, read from the views' own geometry (the rectangles they paint their rows
// in), not from the sizes the grid was given: the rows each pane shows wholly and where, and whether the panes
// are in step.

#include <gtest/gtest.h>

#include <map>

namespace krm::weldtally {

class TallyGridView;

} // namespace krm::weldtally

namespace krm::testing {

// The rows a shown pane draws wholly inside its viewport, inside the grid, with the top of each in the grid's
// coordinates.
std::map<int, int> wholeRows(const weldtally::TallyGridView& grid, int pane);

// Every shown pane draws the same whole rows at the same heights, and at least one.
::testing::AssertionResult panesInStep(const weldtally::TallyGridView& grid);

// Every row of the model (the data rows and the totals row) is drawn wholly, and no pane can scroll vertically.
::testing::AssertionResult everyRowShown(const weldtally::TallyGridView& grid);

} // namespace krm::testing
