#include "weldtally/FloorWeldList.h"

#include "platform/PrinterSurface.h"

namespace krm::weldtally {

QString floorListTitle()
{
    return QStringLiteral("　　階 別 圧 接 明 細 表　　　");
}

QString Get_FloorLabel(qint64 floorCode)
{
    switch (floorCode) {
    case -9:
    case 0:
        return QStringLiteral("基　礎　階");
    case 76:
        return QStringLiteral("Ｒ　　　階");
    case 77:
        return QStringLiteral("Ｐ　Ｈ　階");
    case 78:
        return QStringLiteral("階　無　し");
    case 99:
        return QStringLiteral("合　　　計");
    default:
        break;
    }
    const QString digits = toFullWidth(QString::number(floorCode));
    if (floorCode >= 1 && floorCode <= 9)
        return QStringLiteral("　　") + digits + QStringLiteral("　階");
    if (digits.size() == 2)
        return digits.at(0) + QStringLiteral("　") + digits.at(1) + QStringLiteral("　階");
    return digits + QStringLiteral("　階");
}

void FloorWeldList::Print_FloorWeldList()
{
    WeldReportState& state = m_frame.state();
    PrinterSurface& printer = m_frame.printer();
    const TallyGrid& grid = m_frame.grid();
    const int n = grid.totalsRow();
    const QString title = floorListTitle();

    state.PageNo = 1;
    m_frame.Print_FirstPageHeader(title, 0);
    m_floorSum.fill(0);
    m_floorTotal = 0;
    std::vector<int> columns = m_frame.passColumns(0);
    state.RowsPerPage = 21;
    for (int pass = 0; pass <= state.LastPass; ++pass) {
        if (pass > 0)
            columns = m_frame.passColumns(pass);
        const bool lastPass = pass == state.LastPass;
        qint64 currentFloor = grid.floorCode(0);
        int rowsOnPage = 0;
        for (int r = 1; r <= n - 1; ++r) {
            if (grid.floorCode(r) == currentFloor) {
                m_floorTotal += grid.number(r - 1, tallycol::RowTotal);
                for (int column : columns)
                    m_floorSum[static_cast<size_t>(column)] += grid.number(r - 1, column);
            } else {
                printFloorRow(r - 1, columns, lastPass);
                m_floorSum.fill(0);
                ++rowsOnPage;
            }
            currentFloor = grid.floorCode(r);
            // The last floor row and the totals row stay on the page.
            if (rowsOnPage >= state.RowsPerPage && r <= n - 2) {
                endPage(r, pass);
                rowsOnPage = 1;
            }
        }
        printFloorRow(n - 1, columns, lastPass);
        m_floorSum.fill(0);

        m_frame.printAt(1450, state.PrintY + 90, QStringLiteral("合　 計"));
        for (size_t k = 0; k < columns.size(); ++k) {
            const qint64 total = grid.number(n, columns[k]);
            if (total != 0)
                m_frame.printRightAligned(
                    m_frame.countRight(static_cast<int>(k) + 1), state.PrintY + 100, countText(total));
        }
        if (lastPass)
            m_frame.printRightAligned(15400, state.PrintY + 100, countText(grid.number(n, tallycol::RowTotal)));
        const double totalsRule = printer.currentY() + 75;
        printer.setLineWidth(state.ThickLine);
        printer.line(650, totalsRule, 16000, totalsRule);
        state.TableBottomY = totalsRule;
        m_frame.Print_TableRules(n, 2);
        if (state.PageNo > 1)
            m_frame.printPageNumber();
        printer.newPage();
        m_floorTotal = 0;
        if (!lastPass)
            m_frame.Print_FirstPageHeader(title, state.LastPrintedColumn);
    }
}

void FloorWeldList::printFloorRow(int e, const std::vector<int>& columns, bool lastPass)
{
    WeldReportState& state = m_frame.state();
    PrinterSurface& printer = m_frame.printer();
    const TallyGrid& grid = m_frame.grid();
    const double y = state.PrintY + 100;
    m_frame.printAt(1250, y, Get_FloorLabel(grid.floorCode(e)));
    if (lastPass)
        m_frame.printRightAligned(15400, y, countText(m_floorTotal + grid.number(e, tallycol::RowTotal)));
    m_floorTotal = 0;
    const double ruleY = state.PrintY + state.PrintRowHeight - 25;
    printer.setLineWidth(state.ThickLine);
    printer.line(650, ruleY, 16000, ruleY);
    state.TableBottomY = ruleY;
    // Under options 0 and 2 a kind the floor has no joint of stays blank; under option 1 it shows 0.
    const bool blankZero = m_frame.showsInUseColumns();
    for (size_t k = 0; k < columns.size(); ++k) {
        const qint64 sum = m_floorSum[static_cast<size_t>(columns[k])] + grid.number(e, columns[k]);
        if (sum != 0 || !blankZero)
            m_frame.printRightAligned(m_frame.countRight(static_cast<int>(k) + 1), y, countText(sum));
    }
    state.PrintY += state.PrintRowHeight;
}

void FloorWeldList::endPage(int row, int pass)
{
    m_frame.Print_TableRules(row, 2);
    m_frame.printPageNumber();
    m_frame.printer().newPage();
    m_frame.Print_PageHeader(floorListTitle(), pass == 0 ? 1 : m_frame.state().LastPrintedColumn + 1);
}

} // namespace krm::weldtally
