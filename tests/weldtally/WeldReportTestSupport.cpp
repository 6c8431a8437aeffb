#include "tests/weldtally/WeldReportTestSupport.h"

#include "weldtally/FloorPartWeldList.h"
#include "weldtally/FloorWeldList.h"

#include <gtest/gtest.h>

namespace krm::testing {

weldtally::TallyGrid reportGrid(const std::vector<ReportRow>& rows)
{
    weldtally::TallyGrid grid(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ReportRow& row = rows[static_cast<size_t>(r)];
        grid.setNumber(r, weldtally::tallycol::FloorCode, row.floor);
        grid.setNumber(r, weldtally::tallycol::PartNo, row.part);
        grid.setPartName(r, QStringLiteral("部位%1").arg(row.part));
        for (const auto& [column, count] : row.counts)
            grid.setNumber(r, column, count);
    }
    grid.labelFloors();
    grid.recomputeTotals();
    return grid;
}

std::vector<ReportRow> floorsOfParts(int floors, int parts)
{
    std::vector<ReportRow> rows;
    for (int floor = 1; floor <= floors; ++floor) {
        for (int part = 1; part <= parts; ++part)
            rows.push_back({ floor, part, { { weldtally::tallycol::FirstCount, 1 } } });
    }
    return rows;
}

std::vector<ReportRow> rowWithKinds(int kinds)
{
    ReportRow row;
    for (int k = 0; k < kinds; ++k)
        row.counts[weldtally::tallycol::FirstCount + k] = k + 1;
    return { row };
}

ReportFixture::ReportFixture(const std::vector<ReportRow>& rows)
    : grid(reportGrid(rows))
{
    source.grid = &grid;
    source.displayOption = 0;
    source.year = QStringLiteral("2024");
    source.month = QStringLiteral("5");
    source.day = QStringLiteral("7");
    source.projectName = QStringLiteral("本町ビル");
    source.ownCompanyName = QStringLiteral("見本鉄筋工業");
}

int ReportFixture::printFloorPartList()
{
    choices.kind = weldtally::WeldReportKind::FloorAndPart;
    weldtally::WeldReportFrame frame(printer, state, source, choices);
    weldtally::FloorPartWeldList(frame).Print_FloorPartWeldList();
    EXPECT_TRUE(printer.endDocument().ok());
    return static_cast<int>(printer.documents().back().pages.size());
}

int ReportFixture::printFloorList()
{
    choices.kind = weldtally::WeldReportKind::Floor;
    weldtally::WeldReportFrame frame(printer, state, source, choices);
    weldtally::FloorWeldList(frame).Print_FloorWeldList();
    EXPECT_TRUE(printer.endDocument().ok());
    return static_cast<int>(printer.documents().back().pages.size());
}

std::optional<PrintedText> ReportFixture::find(int page, const QString& text) const
{
    for (const PrintedText& printed : printer.documents().back().pages.at(static_cast<size_t>(page - 1)).texts) {
        if (printed.text == text)
            return printed;
    }
    return std::nullopt;
}

std::optional<QString> ReportFixture::pageNumber(int page) const
{
    for (const PrintedText& printed : printer.documents().back().pages.at(static_cast<size_t>(page - 1)).texts) {
        if (printed.x == 8300 && printed.y == 11000)
            return printed.text;
    }
    return std::nullopt;
}

} // namespace krm::testing
