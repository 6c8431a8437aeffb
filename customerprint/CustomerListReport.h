#pragma once
// The customer list "取引先　一覧表": the customers of a range as a ruled table of twenty rows a page, A4
// landscape, every text in "ＭＳ ゴシック".
//
// Rows whose 会社名 is missing or one full-width space are left out. A page breaks only when another row is
// to be printed, so exactly twenty rows make one page (not a second page with only its header); a code is
// right-aligned in three characters and a longer one keeps every digit.

#include "customerprint/CustomerRows.h"
#include "platform/Result.h"

#include <vector>

namespace krm {
class MessageBoxes;
class PrinterSurface;
} // namespace krm

namespace krm::customerprint {

class PrintProgress;

class CustomerListReport {
public:
    CustomerListReport(PrinterSurface& printer, PrintProgress& progress, MessageBoxes& boxes)
        : m_printer(printer)
        , m_progress(progress)
        , m_boxes(boxes)
    {
    }

    // Print_CustomerList: the progress window shows while it prints. No row at all: "印字データはありません"
    // and no page. The failure of a document the printer could not print.
    Status Print_CustomerList(const std::vector<Customer>& rows);

    // Print_ListRow: the fields of one row on the text line whose top is y, the columns placed from x.
    void Print_ListRow(double x, double y, const Customer& row);

private:
    void printPageHeader(int page);

    PrinterSurface& m_printer;
    PrintProgress& m_progress;
    MessageBoxes& m_boxes;
};

// The code column: "###" right-aligned in three characters ("  7", "123", "1234"; nothing for 0).
QString listCodeText(qint64 code);

} // namespace krm::customerprint
