#pragma once
// The address labels: A4 portrait sheets of twelve labels, two columns of six, for the sheet of 86.4 mm × 42.3 mm
// labels with margins of 21.2 mm (top and bottom) and 18.6 mm (left and right). A label holds the postcode,
// two address lines and the company name followed directly by the honorific; every text in "ＭＳ ゴシック".
//
// By range, customers without a 会社名 take no place and a new sheet starts only when another label is to be
// printed, so exactly twelve labels make one sheet. By number, one sheet with each customer at its own place;
// a place without a customer (none asked for, none with that number, or one without a name) stays blank.

#include "customerprint/CustomerRows.h"
#include "platform/Result.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace krm {
class MessageBoxes;
class PrinterSurface;
} // namespace krm

namespace krm::customerprint {

class PrintProgress;

inline constexpr int LabelPlaces = 12;

class AddressLabelReport {
public:
    AddressLabelReport(PrinterSurface& printer, PrintProgress& progress, MessageBoxes& boxes, QString keisyou);

    // Print_LabelsByRange: as many sheets as needed. No row at all: "印字データはありません" and no sheet.
    Status Print_LabelsByRange(const std::vector<Customer>& rows);
    // Print_LabelsByNumber: places 1 to 12 in order. The sheet is printed also when every place stays blank.
    Status Print_LabelsByNumber(const std::array<std::optional<Customer>, LabelPlaces>& places);

    // Print_Label: one customer as a label whose top-left point is (x, y).
    void Print_Label(double x, double y, const Customer& row);

private:
    void printSheetHeader(int sheet);

    PrinterSurface& m_printer;
    PrintProgress& m_progress;
    MessageBoxes& m_boxes;
    QString m_keisyou;
};

// The size of the name line by the number of characters of the name alone: fewer than 12 at 14 points, 12 to
// 14 at 11, 15 or more at 9.
double labelNamePoints(const QString& name);

} // namespace krm::customerprint
