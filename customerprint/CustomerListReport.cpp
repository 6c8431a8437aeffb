#include "customerprint/CustomerListReport.h"

#include "customerprint/PrintProgress.h"
#include "customerprint/ReportParts.h"
#include "platform/MessageBoxes.h"
#include "platform/PrinterSurface.h"

#include <array>

namespace krm::customerprint {
namespace {

constexpr double TableX = 200; // X0
constexpr double HeaderY = 2300; // Y0, the heading row's text
constexpr double RowHeight = 400;
constexpr int RowsPerPage = 20;
constexpr double RowPoints = 11;

const QString OneFullWidthBlank = QStringLiteral("　");

} // namespace

QString listCodeText(qint64 code)
{
    const QString digits = code == 0 ? QString() : QString::number(code);
    return digits.size() >= 3 ? digits : (QStringLiteral("   ") + digits).right(3);
}

void CustomerListReport::printPageHeader(int page)
{
    printItem(m_printer, 5900, 1000, QStringLiteral("取引先　一覧表"), 26, true);
    printItem(m_printer, 15000, 1000, pageNumberText(page), 10);
    const std::array<std::pair<double, QString>, 6> headings = { {
        { 200, QStringLiteral(" No") },
        { 700, QStringLiteral("　　　会　　社　　名") },
        { 5200, QStringLiteral(" 〒番号 ") },
        { 6300, QStringLiteral("　　　　　　　　住　　　　　　　　所") },
        { 13200, QStringLiteral(" 電 話 番 号") },
        { 14700, QStringLiteral(" ＦＡＸ番号") },
    } };
    for (const auto& [x, text] : headings)
        printItem(m_printer, x, HeaderY, text, 11);

    // One heading row and twenty data rows of 400 twips, 80 twips above each text line.
    const double top = HeaderY - 80;
    const double bottom = HeaderY + 8320;
    const double left = TableX - 50;
    const double right = TableX + 14500 + 1450;
    for (double y = top; y <= 10800; y += RowHeight)
        m_printer.line(left, y, right, y);
    for (const double x : { left, TableX + 500 - 50, TableX + 5000 - 50, TableX + 6100 - 50, TableX + 13000 - 50,
             TableX + 14500 - 50, right })
        m_printer.line(x, top, x, bottom);
}

void CustomerListReport::Print_ListRow(double x, double y, const Customer& row)
{
    auto column = [&](double at, const std::optional<QString>& text) {
        if (text)
            printItem(m_printer, at, y, *text, RowPoints);
    };
    column(x, row.code ? std::optional<QString>(listCodeText(*row.code)) : std::nullopt);
    column(x + 500, row.name);
    column(x + 5000, row.postcode);
    // The address only when 住所1 is there, 住所2 after one full-width blank.
    column(x + 6100,
        row.address1 ? std::optional<QString>(*row.address1 + OneFullWidthBlank + row.address2.value_or(""))
                     : std::nullopt);
    column(x + 13000, row.tel);
    column(x + 14500, row.fax);
}

Status CustomerListReport::Print_CustomerList(const std::vector<Customer>& rows)
{
    m_progress.show();
    int page = 1;
    if (rows.empty()) {
        m_boxes.inform(QString::fromUtf16(NoDataText));
    } else {
        openPrintJob(m_printer);
        printPageHeader(page);
        m_progress.setPage(page);
        double y = HeaderY;
        int rowsOnPage = 0;
        for (const Customer& row : rows) {
            if (!row.name || *row.name == OneFullWidthBlank)
                continue;
            if (rowsOnPage == RowsPerPage) {
                m_printer.newPage();
                ++page;
                printPageHeader(page);
                m_progress.setPage(page);
                y = HeaderY;
                rowsOnPage = 0;
            }
            y += RowHeight;
            Print_ListRow(TableX, y, row);
            ++rowsOnPage;
        }
    }
    const Status sent = m_printer.endDocument();
    m_progress.close();
    return sent;
}

} // namespace krm::customerprint
