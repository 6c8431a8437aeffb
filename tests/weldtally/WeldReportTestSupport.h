#pragma once
// Weld lists printed on a recording printer from grids made in the test: rows of floors and parts with counts,
// the report source and choices, and where each text of a page stands.

#include "weldtally/TallyGrid.h"
#include "weldtally/WeldReportFrame.h"

#include "tests/support/RecordingPrinterSurface.h"
#include "tests/support/TextPrinting.h"

#include <map>
#include <optional>
#include <vector>

namespace krm::testing {

struct ReportRow {
    int floor = 1;
    int part = 1;
    std::map<int, qint64> counts; // count column -> count
};

// The grid of the rows with labels, part names "部位<n>" and totals.
weldtally::TallyGrid reportGrid(const std::vector<ReportRow>& rows);
// floors × parts rows (floors 1 .. floors), each with one D19 joint.
std::vector<ReportRow> floorsOfParts(int floors, int parts);
// One row on floor 1 with joints 1, 2, 3, ... in the first `kinds` count columns.
std::vector<ReportRow> rowWithKinds(int kinds);

class ReportFixture {
public:
    explicit ReportFixture(const std::vector<ReportRow>& rows);

    // Prints one list into a fresh document; gives its page count.
    int printFloorPartList();
    int printFloorList();

    // A text of a page (document 1, pages from 1), or nothing.
    std::optional<PrintedText> find(int page, const QString& text) const;
    // Whether the page holds the text.
    bool holds(int page, const QString& text) const { return find(page, text).has_value(); }
    // The page number printed at (8300, 11000), or nothing.
    std::optional<QString> pageNumber(int page) const;

    weldtally::TallyGrid grid;
    weldtally::WeldReportSource source;
    weldtally::PrintChoices choices;
    weldtally::WeldReportState state;
    RecordingPrinterSurface printer { QStringLiteral("EPSON VP-4200") };
};

} // namespace krm::testing
