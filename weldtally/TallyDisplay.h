#pragma once
// Which columns the three panes of the tally grid show. The left pane always shows 階 and 部位. The display
// options choose the count columns of the middle pane:
//   0 "データのある太さ"  the kinds whose total is positive;
//   1 "同じ太さのみ"      the nine single diameters, whatever their totals;
//   2 "異なる太さも表示"  all 23 kinds.
// 合計 and 階合計 stand in a right pane of their own when option 2 is applied, or option 0 with more than nine
// kinds (the grid's old count of more than 13 columns: the kinds, the floor code, 合計 and the two label columns
// of the totals row); otherwise they close the middle pane, which then carries the vertical scroll bar.
//
// The page button "→" / "←" is shown with the right pane; each press moves the middle pane's first shown column
// 13 columns to the right (9 on a grid 16000 twips wide or wider) or back again, and turns its caption. Option 2
// resets the caption to "→"; option 0 keeps it; option 1 hides the button.

#include "weldtally/TallyGrid.h"

#include <QString>

#include <vector>

namespace krm::weldtally {

class TallyDisplay {
public:
    // Opt_Click: false, and nothing changes, for an index other than 0, 1 and 2.
    bool apply(int option, const TallyGrid& grid);
    // A press of the page button.
    void page(double gridWidthTwips);

    int appliedOption() const { return m_option; }
    // The columns of the middle pane, in column order, and those it shows after paging.
    const std::vector<int>& middleColumns() const { return m_middle; }
    std::vector<int> middleShownColumns() const;
    bool hasRightPane() const { return m_rightPane; }
    bool pageButtonVisible() const { return m_rightPane; }
    const QString& pageCaption() const { return m_caption; }

    // The columns of the left and right panes.
    static std::vector<int> leftColumns();
    static std::vector<int> rightColumns();

private:
    int m_option = 0;
    std::vector<int> m_middle;
    bool m_rightPane = false;
    QString m_caption = QStringLiteral("→");
    int m_offset = 0;
};

// Columns a press of the page button moves by.
int pageStep(double gridWidthTwips);

} // namespace krm::weldtally
