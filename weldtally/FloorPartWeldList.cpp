#include "weldtally/FloorPartWeldList.h"

#include "platform/PrinterSurface.h"

#include <cmath>

namespace krm::weldtally {
namespace {

// A page holds at most this many data rows, so the table and its totals row stay above the memo lines.
constexpr int MaxRowsOnPage = 21;
// The floor labels end here; the room left of it up to the table's left border (650) and its thick rule.
constexpr double FloorLabelRight = 1350;
constexpr double FloorLabelRoom = 660;

} // namespace

QString floorPartListTitle()
{
    return QStringLiteral("階 ･ 部 位 別 圧 接 明 細 表");
}

void FloorPartWeldList::Print_FloorPartWeldList()
{
    WeldReportState& state = m_frame.state();
    PrinterSurface& printer = m_frame.printer();
    const TallyGrid& grid = m_frame.grid();
    const int n = grid.totalsRow();
    const QString title = floorPartListTitle();
    m_pageStart = true;

    state.PageNo = 1;
    std::vector<int> columns = m_frame.passColumns(0);
    state.RowsPerPage = 19;
    m_frame.Print_FirstPageHeader(title, 0);
    int rowOnPage = 1;
    for (int pass = 0; pass <= state.LastPass; ++pass) {
        if (pass > 0)
            columns = m_frame.passColumns(pass);
        const bool lastPass = pass == state.LastPass;
        qint64 floor = grid.floorCode(0);
        for (int i = 0; i <= n - 2; ++i) {
            printer.setFontSize(10);
            printLabels(i);
            const bool endsFloor = grid.floorCode(i + 1) != floor;
            printTotals(i, endsFloor, lastPass);
            const double ruleY = state.PrintY + state.PrintRowHeight - 25;
            if (endsFloor) {
                printer.setLineWidth(state.ThickLine);
                printer.line(650, ruleY, 16000, ruleY);
            } else {
                printer.setLineWidth(state.ThinLine);
                printer.line(1400, ruleY, 14965, ruleY);
            }
            state.TableBottomY = ruleY;
            printCounts(i, columns);
            state.PrintY += state.PrintRowHeight;
            ++rowOnPage;

            if (rowOnPage >= state.RowsPerPage) {
                const int remaining = n - 1 - i;
                const bool floorChanges = grid.floorCode(i + 1) != grid.floorCode(i);
                if (remaining == 3 || (remaining > 3 && floorChanges) || rowOnPage - 1 >= MaxRowsOnPage) {
                    endPage(i + 1, pass, !endsFloor);
                    rowOnPage = 1;
                }
            }
            floor = grid.floorCode(i + 1);
        }

        // The last data row always ends its floor.
        printer.setFontSize(10);
        printCounts(n - 1, columns);
        printLabels(n - 1);
        printTotals(n - 1, true, lastPass);
        const double lastRule = state.PrintY + state.PrintRowHeight - 25;
        printer.setLineWidth(state.ThickLine);
        printer.line(650, lastRule, 16000, lastRule);
        state.LastRowBottomY = lastRule;
        state.TableBottomY = lastRule;

        state.PrintY += state.PrintRowHeight;
        m_frame.printAt(1450, state.PrintY + 90, QStringLiteral("合　 計"));
        printCounts(n, columns);
        if (lastPass)
            m_frame.printRightAligned(15900, state.PrintY + 100, countText(grid.number(n, tallycol::RowTotal)));
        else
            m_frame.printAt(15900, state.PrintY + 100, QString());
        const double totalsRule = printer.currentY() + 75;
        printer.setLineWidth(state.ThickLine);
        printer.line(650, totalsRule, 16000, totalsRule);
        state.TableBottomY = totalsRule;
        m_frame.Print_TableRules(n, 1);
        if (state.PageNo > 1)
            m_frame.printPageNumber();
        if (state.SplitColumns || lastPass)
            printer.newPage();
        rowOnPage = 1;
        m_pageStart = true;
        if (!lastPass)
            m_frame.Print_FirstPageHeader(title, state.LastPrintedColumn);
    }
}

void FloorPartWeldList::printLabels(int row)
{
    const WeldReportState& state = m_frame.state();
    const TallyGrid& grid = m_frame.grid();
    // A floor's label stands on its first row, and on the first row of a page the floor goes on to.
    int labelRow = row;
    if (m_pageStart) {
        while (labelRow > 0 && grid.floorCode(labelRow - 1) == grid.floorCode(row))
            --labelRow;
    }
    m_pageStart = false;
    printFloorLabel(toFullWidth(grid.floorLabel(labelRow)), state.PrintY + 100);
    m_frame.printAt(1600, state.PrintY + 100, grid.partName(row));
}

void FloorPartWeldList::printFloorLabel(const QString& label, double y)
{
    PrinterSurface& printer = m_frame.printer();
    const double size = printer.font().size;
    const double width = printer.textWidth(label);
    if (width <= FloorLabelRoom) {
        m_frame.printRightAligned(FloorLabelRight, y, label);
        return;
    }
    // Half points, small enough to fit; the text stays centred on the row's line.
    const double smaller = std::floor(size * FloorLabelRoom / width * 2) / 2;
    printer.setFontSize(smaller);
    m_frame.printRightAligned(FloorLabelRight, y + (size - smaller) * 10, label);
    printer.setFontSize(size);
}

void FloorPartWeldList::printTotals(int row, bool endsFloor, bool lastPass)
{
    if (!lastPass)
        return;
    const double y = m_frame.state().PrintY + 100;
    m_frame.printRightAligned(14900, y, countText(m_frame.grid().number(row, tallycol::RowTotal)));
    if (endsFloor)
        m_frame.printRightAligned(15900, y, countText(m_frame.grid().number(row, tallycol::FloorTotal)));
}

void FloorPartWeldList::printCounts(int row, const std::vector<int>& columns)
{
    const double y = m_frame.state().PrintY + 100;
    for (size_t k = 0; k < columns.size(); ++k) {
        const qint64 count = m_frame.grid().number(row, columns[k]);
        if (count != 0)
            m_frame.printRightAligned(m_frame.countRight(static_cast<int>(k) + 1), y, countText(count));
    }
}

void FloorPartWeldList::endPage(int nextRow, int pass, bool insideFloor)
{
    WeldReportState& state = m_frame.state();
    if (insideFloor) {
        // The thin rule under the row leaves the floor and total columns open: the table is closed across.
        m_frame.printer().setLineWidth(state.ThickLine);
        m_frame.printer().line(650, state.TableBottomY, 16000, state.TableBottomY);
    }
    m_frame.Print_TableRules(nextRow, 1);
    m_frame.printPageNumber();
    m_frame.printer().newPage();
    m_pageStart = true;
    m_frame.Print_PageHeader(floorPartListTitle(), pass == 0 ? 1 : state.LastPrintedColumn + 1);
}

} // namespace krm::weldtally
