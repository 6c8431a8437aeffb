/*
 * Draws the page frame shared by both weld lists through PrinterSurface calls and keeps positions
 * in the shared WeldReportState. Print_FirstPageHeader resets the line widths and positions before
 * printHeader runs, while Print_PageHeader continues below the printer's current Y. printHeader
 * draws the title, project name, date, company name, rules and captions in that order, because
 * later steps read the HeaderRuleY and PrintY that earlier steps leave. passColumns must be called
 * for pass 0 before pass 1, because pass 1 reads LastPrintedColumn.
 */
#include "weldtally/WeldReportFrame.h"

#include "weldtally/TallyTableModel.h"

#include "platform/PrinterSurface.h"
#include "printing/ReportDate.h"

namespace krm::weldtally {
namespace {

const QString ReportFont = QStringLiteral("ＭＳ ゴシック");
// This matches the 12 weld-kind column positions that Print_TableRules rules between x 2890 and
// 13930.
constexpr int MaxKindsPerPass = 12;

} // namespace

WeldReportFrame::WeldReportFrame(
    PrinterSurface& printer, WeldReportState& state, const WeldReportSource& source, const PrintChoices& choices)
    : m_printer(printer)
    , m_state(state)
    , m_source(source)
    , m_choices(choices)
{
}

void WeldReportFrame::Print_FirstPageHeader(const QString& title, int afterColumn)
{
    // The state outlives each report, so line widths and positions are set again here.
    m_state.ThinLine = 3;
    m_state.MediumLine = 5;
    m_state.ThickLine = 10;
    m_state.PrintY = 567;
    m_state.PrintRowHeight = 0;
    m_state.HeaderRuleY = 0;
    // Captions start one column after afterColumn, and the long-name threshold is 25 here but 24
    // on continuation pages.
    printHeader(title, afterColumn + 1, 25);
    // The row height stays 0 while the header prints and is set only after it.
    m_state.PrintRowHeight = 370;
    m_printer.setFontSize(10);
}

void WeldReportFrame::Print_PageHeader(const QString& title, int firstColumn)
{
    // A continuation header is placed relative to where the printer stands after the new page.
    m_state.PrintY = m_printer.currentY() + 567;
    printHeader(title, firstColumn, 24);
}

void WeldReportFrame::printHeader(const QString& title, int captionStart, int longNameThreshold)
{
    m_printer.setFontName(ReportFont);
    m_printer.setFontSize(18);
    m_printer.setFontBold(true);
    m_printer.setLineWidth(m_state.MediumLine);
    printAt(6000, m_state.PrintY, title);
    // The title's underline is drawn at the Y the printer reached after printing the title.
    m_state.HeaderRuleY = m_printer.currentY();
    m_printer.line(5620, m_state.HeaderRuleY, 11386.5, m_state.HeaderRuleY);
    // The underline left the position on the rule: the blocks below stand at fixed heights.
    m_state.PrintY = m_printer.currentY() - m_state.HeaderRuleY;

    m_printer.setFontBold(false);
    m_printer.setFontSize(14);
    printProjectName(longNameThreshold);
    printDate();

    m_printer.setFontSize(12);
    printAt(13000, 11000, m_source.ownCompanyName);
    m_printer.setLineWidth(3);
    // The company rule goes at the Y the printer reached after printing the name.
    const double companyRule = m_printer.currentY();
    m_printer.line(13000, companyRule, 15900, companyRule);

    m_printer.setLineWidth(m_state.ThickLine);
    m_printer.line(650, 1985, 16000, 1985);
    m_state.TableBottomY = m_state.PrintY;
    m_state.FirstColumnX = 3220;
    m_printer.setFontSize(12);
    m_state.PrintY = 2084;
    printCaptions(captionStart);
    printAt(13900, m_state.PrintY, QStringLiteral("　　合　　　計　"));
    m_printer.setFontSize(11);
    m_printer.setCurrentPosition(1650, m_state.PrintY);
    m_printer.printText(TallyTableModel::caption(tallycol::FloorLabel));
    m_state.PrintY = 2444;
    m_printer.setLineWidth(m_state.ThickLine);
    m_printer.line(650, 2444, 16000, 2444);
}

void WeldReportFrame::printProjectName(int longNameThreshold)
{
    const QString& longName = m_source.longProjectName;
    const QString prefix = QStringLiteral("工事名") + QStringLiteral("  ");
    // The rule under the project name ends at 9465 for a long name and at 7764 for the short one.
    double ruleEnd = 9465;
    if (longName.isEmpty()) {
        printAt(960, m_state.PrintY + 1380, prefix + m_source.projectName);
        ruleEnd = 7764;
    } else if (longName.size() <= longNameThreshold) {
        printAt(960, m_state.PrintY + 1380, prefix + longName);
    } else {
        // A name over the threshold is split into two lines of up to 25 characters each; the
        // second line is indented by 15 blanks.
        printAt(960, m_state.PrintY + 1150, prefix + longName.left(25));
        // The next line starts at x 0.
        m_printer.printLine(QString(15, QLatin1Char(' ')) + longName.mid(25, 25));
    }
    // printDate draws its rule at this same HeaderRuleY, so the date rule lines up with the
    // project-name rule.
    m_state.HeaderRuleY = m_printer.currentY();
    m_printer.line(960, m_state.HeaderRuleY, ruleEnd, m_state.HeaderRuleY);
}

void WeldReportFrame::printDate()
{
    m_printer.setFontSize(10);
    m_printer.setFontBold(false);
    m_printer.setLineWidth(2);
    const double y = m_state.PrintY + 1450;
    if (m_choices.calendar == ReportCalendar::Western) {
        printAt(13000, y, westernDateLine(m_source.year, m_source.month, m_source.day));
        m_printer.line(12900, m_state.HeaderRuleY, 15300, m_state.HeaderRuleY);
    } else {
        // The era date starts 200 further left than the Western date and gets a wider rule.
        printAt(12800, y, eraDateLine(m_source.year, m_source.month, m_source.day));
        m_printer.line(12700, m_state.HeaderRuleY, 15500, m_state.HeaderRuleY);
    }
}

void WeldReportFrame::printCaptions(int start)
{
    std::vector<int> columns;
    if (showsInUseColumns()) {
        for (int column : inUseColumns()) {
            // Only in-use columns from start onward are kept, at most 12; for example, start 4
            // with in-use columns 3, 5 and 9 gives 5 and 9.
            if (column >= start && static_cast<int>(columns.size()) < MaxKindsPerPass)
                columns.push_back(column);
        }
    } else {
        // Under option 1 the grid's visible columns are used as they are, and start is ignored.
        columns = m_source.visibleCountColumns;
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString caption = TallyTableModel::caption(columns[i]);
        // For example, i = 2 with the 6-character caption "D19-22" gives x = 3220 + 1840 − 200 =
        // 4860.
        const double x = m_state.FirstColumnX + 920 * static_cast<double>(i) - (caption.size() == 6 ? 200 : 0);
        printAt(x, m_state.PrintY, caption);
    }
}

void WeldReportFrame::Print_TableRules(int rowIndex, int floorTotalRule)
{
    m_printer.setLineWidth(m_state.ThickLine);
    m_printer.line(650, 1985, 650, m_state.TableBottomY);
    if (m_choices.kind == WeldReportKind::FloorAndPart) {
        m_state.PrintY = 2444;
        m_printer.setLineWidth(m_state.ThinLine);
        // On the totals row the separator stops at the last data row's rule instead of the table
        // bottom.
        const double bottom = rowIndex == grid().totalsRow() ? m_state.LastRowBottomY : m_state.TableBottomY;
        m_printer.line(1400, 2444, 1400, bottom);
    }
    // k = 1 to 13 gives rules at x 2890 to 13930; the first and last are thick and bound the
    // weld-kind columns.
    for (int k = 1; k <= 13; ++k) {
        m_printer.setLineWidth(k == 1 || k == 13 ? m_state.ThickLine : m_state.ThinLine);
        const double x = 1970 + 920 * k;
        m_printer.line(x, 1985, x, m_state.TableBottomY);
    }
    if (floorTotalRule == 1) {
        m_printer.setLineWidth(m_state.ThickLine);
        // This rule runs from the current PrintY, and PrintY then returns to the first row's top.
        m_printer.line(14965, m_state.PrintY, 14965, m_state.TableBottomY);
        m_state.PrintY = 2444;
    }
    m_printer.setLineWidth(m_state.ThickLine);
    m_printer.line(16000, 1985, 16000, m_state.TableBottomY);
    if (m_choices.printMemos) {
        // The memo lines sit a quarter and three quarters of a row height below the table's lowest
        // rule.
        printAt(650, m_state.TableBottomY + m_state.PrintRowHeight * 0.25, m_source.memo1);
        printAt(650, m_state.TableBottomY + m_state.PrintRowHeight * 0.75, m_source.memo2);
    }
}

std::vector<int> WeldReportFrame::inUseColumns() const
{
    std::vector<int> columns;
    for (int column = tallycol::FirstCount; column <= tallycol::LastCount; ++column) {
        if (grid().number(grid().totalsRow(), column) != 0)
            columns.push_back(column);
    }
    return columns;
}

std::vector<int> WeldReportFrame::passColumns(int pass)
{
    if (!showsInUseColumns()) {
        if (pass == 0) {
            // Option 1 never splits the columns into two passes.
            m_state.SplitColumns = false;
            m_state.LastPass = 0;
        }
        return m_source.visibleCountColumns;
    }
    const std::vector<int> inUse = inUseColumns();
    if (pass == 0) {
        // For example, 15 in-use columns cause a split and set LastPass to 1; pass 0 prints the
        // first 12 and records the 12th, and pass 1 prints the remaining 3.
        m_state.SplitColumns = inUse.size() > MaxKindsPerPass;
        m_state.LastPass = m_state.SplitColumns ? 1 : 0;
        if (!m_state.SplitColumns)
            return inUse;
        m_state.LastPrintedColumn = inUse[MaxKindsPerPass - 1];
        return std::vector<int>(inUse.begin(), inUse.begin() + MaxKindsPerPass);
    }
    std::vector<int> rest;
    for (int column : inUse) {
        if (column > m_state.LastPrintedColumn)
            rest.push_back(column);
    }
    return rest;
}

void WeldReportFrame::printAt(double x, double y, const QString& text)
{
    m_printer.setCurrentPosition(x, y);
    m_printer.printLine(text);
}

void WeldReportFrame::printRightAligned(double right, double y, const QString& text)
{
    // The text starts at its own width left of the right edge.
    printAt(right - m_printer.textWidth(text), y, text);
}

void WeldReportFrame::printPageNumber()
{
    m_printer.setFontSize(10);
    printAt(8300, 11000, QString::number(m_state.PageNo));
    // The number is printed before it is incremented, so the next page gets the next number.
    ++m_state.PageNo;
}

QString toFullWidth(const QString& text)
{
    QString wide;
    for (const QChar c : text) {
        // A blank becomes U+3000, and the characters 0x21 to 0x7E move up by 0xFEE0; for example,
        // 'P' (0x50) becomes 0xFF30. Every other character is kept as it is.
        if (c == QLatin1Char(' '))
            wide += QChar(0x3000);
        else if (c.unicode() > 0x20 && c.unicode() < 0x7F)
            wide += QChar(c.unicode() + 0xFEE0);
        else
            wide += c;
    }
    return wide;
}

} // namespace krm::weldtally
