/*
 * Works out the columns of each pane: apply() rebuilds the middle list from an option and the
 * grid's totals row, page() shifts its first shown column, and middleShownColumns() reflects both.
 */
#include "weldtally/TallyDisplay.h"

#include "weldtally/WeldKinds.h"

#include <algorithm>

namespace krm::weldtally {

bool TallyDisplay::apply(int option, const TallyGrid& grid)
{
    if (option < 0 || option > 2)
        return false;
    m_option = option;
    m_middle.clear();
    const int totals = grid.totalsRow();
    for (int column = tallycol::FirstCount; column <= tallycol::LastCount; ++column) {
        const bool shown = option == 2 || (option == 1 && isSingleDiameterColumn(column))
            || (option == 0 && grid.number(totals, column) > 0);
        if (shown)
            m_middle.push_back(column);
    }
    if (option == 0) {
        // The grid counted every column of the totals row that holds a positive number or a text.
        const int positive = static_cast<int>(m_middle.size()) + 3 + (grid.number(totals, tallycol::RowTotal) > 0);
        m_rightPane = positive > 13;
    } else {
        m_rightPane = option == 2;
    }
    if (option == 2)
        m_caption = QStringLiteral("→");
    if (!m_rightPane) {
        m_middle.push_back(tallycol::RowTotal);
        m_middle.push_back(tallycol::FloorTotal);
    }
    // Only option 0 with a right pane keeps its paging position; the clamp below keeps it inside
    // the new, possibly shorter, list so the shown columns never start past its end.
    if (option != 0 || !m_rightPane)
        m_offset = 0;
    m_offset = std::min(m_offset, std::max(0, static_cast<int>(m_middle.size()) - 1));
    return true;
}

void TallyDisplay::page(double gridWidthTwips)
{
    const int step = pageStep(gridWidthTwips);
    const int last = std::max(0, static_cast<int>(m_middle.size()) - 1);
    if (m_caption == QStringLiteral("→")) {
        // Example: 23 middle columns on a narrow grid go from 0 to 13, leaving the last 10 shown;
        // the next press returns to 0.
        m_offset = std::min(m_offset + step, last);
        m_caption = QStringLiteral("←");
    } else {
        m_offset = std::max(m_offset - step, 0);
        m_caption = QStringLiteral("→");
    }
}

std::vector<int> TallyDisplay::middleShownColumns() const
{
    return std::vector<int>(m_middle.begin() + m_offset, m_middle.end());
}

std::vector<int> TallyDisplay::leftColumns()
{
    return { tallycol::FloorLabel, tallycol::PartName };
}

std::vector<int> TallyDisplay::rightColumns()
{
    return { tallycol::RowTotal, tallycol::FloorTotal };
}

int pageStep(double gridWidthTwips)
{
    return gridWidthTwips < 16000 ? 13 : 9;
}

} // namespace krm::weldtally
