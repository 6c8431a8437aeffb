#pragma once
// Print_FloorWeldList, the per-floor weld list "　　階 別 圧 接 明 細 表　　　": one table row per floor (each run
// of grid rows with one floor code) with the sums of its parts per printed weld kind and, in the last pass, the
// floor total, then the totals row "合　 計". Kinds and passes as in the per-floor-and-part list. A page takes 21
// floor rows before it breaks, a later page 20; the last floor and the totals row always stay on the page
// before them. Both passes start their page's row counter at 0.
//
// The grid must hold at least one data row; the caller sees to that.

#include "weldtally/WeldReportFrame.h"

#include <array>

namespace krm::weldtally {

class FloorWeldList {
public:
    explicit FloorWeldList(WeldReportFrame& frame)
        : m_frame(frame)
    {
    }

    // Prints the list on the frame's printer; the caller opens and ends the document.
    void Print_FloorWeldList();

private:
    // The floor row of the rows of one floor that end at row e.
    void printFloorRow(int e, const std::vector<int>& columns, bool lastPass);
    void endPage(int row, int pass);

    WeldReportFrame& m_frame;
    std::array<qint64, tallycol::LastCount + 1> m_floorSum {}; // FloorSum, by column
    qint64 m_floorTotal = 0; // FloorTotal
};

// Get_FloorLabel: a floor code as five full-width characters ("基　礎　階", "　　３　階", "１　２　階"); a number of
// more than two characters is printed whole ("－１２　階").
QString Get_FloorLabel(qint64 floorCode);

QString floorListTitle();

} // namespace krm::weldtally
