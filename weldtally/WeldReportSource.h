#pragma once
// What the two weld lists read and write nothing back to: the tally grid, the display option chosen in the
// tally window with the count columns its grid shows, the date and memo boxes, the project and company names,
// and the choices of the print dialog.

#include "weldtally/TallyGrid.h"

#include <QString>

#include <vector>

namespace krm::weldtally {

struct WeldReportSource {
    const TallyGrid* grid = nullptr;
    int displayOption = 0; // the chosen option button: 0 データのある太さ, 1 同じ太さのみ, 2 異なる太さも表示
    std::vector<int> visibleCountColumns; // the count columns (3..25) the grid shows, in column order
    QString year, month, day; // the date boxes as they are
    QString memo1, memo2;
    QString projectName; // ProjectName
    QString longProjectName; // LongProjectName
    QString ownCompanyName; // OwnCompanyName
};

// The print dialog's choices.
enum class WeldReportKind { FloorAndPart, Floor };
enum class ReportCalendar { Western, Japanese };

struct PrintChoices {
    WeldReportKind kind = WeldReportKind::FloorAndPart; // Opt: 階・部位別印刷 or 階別印刷
    ReportCalendar calendar = ReportCalendar::Western; // Seireki or Wareki
    bool printMemos = true; // chkMemo
};

} // namespace krm::weldtally
