#pragma once
// Print_FloorPartWeldList, the per-floor-and-part weld list "階 ･ 部 位 別 圧 接 明 細 表": one table row per row of
// the tally grid with its counts of the printed weld kinds, its row total and, on the last row of each floor, the
// floor total, then the totals row "合　 計". With more than twelve kinds in use (display options 0 and 2) the
// list is printed twice, the first pass with the first twelve kinds and the second with the rest; the totals
// appear only in the last pass.
//
// A page ends after its 18th row when three data rows remain, or when the floor changes and more than three
// remain; it also ends once it holds 21 data rows while more follow, so that a long floor never runs off the
// sheet. Every page but the first of a pass carries the continuation header; a page ended by a break carries
// its number, the page that ends a pass one only when the list has had a break. A page that ends inside a floor
// closes its table with a thick rule across, and the next page's first row carries the floor's label again.
//
// A floor label too wide for its column (four full-width characters: "－１２階") is printed in a smaller font,
// so that it stays inside the table's left border.
//
// The grid must hold at least one data row; the caller sees to that.

#include "weldtally/WeldReportFrame.h"

namespace krm::weldtally {

class FloorPartWeldList {
public:
    explicit FloorPartWeldList(WeldReportFrame& frame)
        : m_frame(frame)
    {
    }

    // Prints the list on the frame's printer; the caller opens and ends the document.
    void Print_FloorPartWeldList();

private:
    void printLabels(int row);
    void printFloorLabel(const QString& label, double y);
    void printTotals(int row, bool endsFloor, bool lastPass);
    void printCounts(int row, const std::vector<int>& columns);
    void endPage(int nextRow, int pass, bool insideFloor);

    WeldReportFrame& m_frame;
    bool m_pageStart = true; // the next row is the first of its page
};

// The title of the list.
QString floorPartListTitle();

} // namespace krm::weldtally
