#include "customerprint/AddressLabelReport.h"

#include "customerprint/PrintProgress.h"
#include "customerprint/ReportParts.h"
#include "platform/MessageBoxes.h"
#include "platform/PrinterSurface.h"

#include <utility>

namespace krm::customerprint {
namespace {

constexpr double LeftColumnX = 1000; // odd places
constexpr double RightColumnX = 6000; // even places
constexpr double FirstRowY = 1200;
constexpr double RowStep = 2400;

double placeX(int place)
{
    return place % 2 == 1 ? LeftColumnX : RightColumnX;
}

} // namespace

double labelNamePoints(const QString& name)
{
    if (name.size() < 12)
        return 14;
    return name.size() <= 14 ? 11 : 9;
}

AddressLabelReport::AddressLabelReport(
    PrinterSurface& printer, PrintProgress& progress, MessageBoxes& boxes, QString keisyou)
    : m_printer(printer)
    , m_progress(progress)
    , m_boxes(boxes)
    , m_keisyou(std::move(keisyou))
{
}

void AddressLabelReport::printSheetHeader(int sheet)
{
    printItem(m_printer, 0, 0, QStringLiteral("取引先　宛名一覧"), 10, true);
    printItem(m_printer, 9500, 0, pageNumberText(sheet), 10);
    m_progress.setPage(sheet);
}

void AddressLabelReport::Print_Label(double x, double y, const Customer& row)
{
    if (row.postcode)
        printItem(m_printer, x + 100, y, *row.postcode, 10);
    if (row.address1)
        printItem(m_printer, x + 500, y + 400, *row.address1, 11);
    if (row.address2)
        printItem(m_printer, x + 500, y + 800, *row.address2, 11);
    if (row.name)
        printItem(m_printer, x + 800, y + 1200, *row.name + m_keisyou, labelNamePoints(*row.name));
}

Status AddressLabelReport::Print_LabelsByRange(const std::vector<Customer>& rows)
{
    m_progress.show();
    int sheet = 1;
    if (rows.empty()) {
        m_boxes.inform(QString::fromUtf16(NoDataText));
    } else {
        openPrintJob(m_printer);
        printSheetHeader(sheet);
        int place = 1;
        double y = FirstRowY;
        for (const Customer& row : rows) {
            if (!row.name)
                continue;
            if (place > LabelPlaces) {
                m_printer.newPage();
                ++sheet;
                printSheetHeader(sheet);
                place = 1;
                y = FirstRowY;
            }
            Print_Label(placeX(place), y, row);
            if (place % 2 == 0)
                y += RowStep;
            ++place;
        }
    }
    const Status sent = m_printer.endDocument();
    m_progress.close();
    return sent;
}

Status AddressLabelReport::Print_LabelsByNumber(const std::array<std::optional<Customer>, LabelPlaces>& places)
{
    m_progress.show();
    openPrintJob(m_printer);
    printSheetHeader(1);
    double y = FirstRowY;
    for (int place = 1; place <= LabelPlaces; ++place) {
        const std::optional<Customer>& row = places[place - 1];
        if (row && row->name)
            Print_Label(placeX(place), y, *row);
        if (place % 2 == 0)
            y += RowStep;
    }
    const Status sent = m_printer.endDocument();
    m_progress.close();
    return sent;
}

} // namespace krm::customerprint
