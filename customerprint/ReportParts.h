#pragma once
// Pieces the customer list and the address labels share.

#include <QString>

namespace krm {
class PrinterSurface;
} // namespace krm

namespace krm::customerprint {

inline constexpr char16_t ReportFont[] = u"ＭＳ ゴシック";
inline constexpr char16_t NoDataText[] = u"印字データはありません";

// Opening a print job: an empty line printed at the current position, which stays where it was. The printer's
// document starts before the first page is drawn, without any visible mark.
void openPrintJob(PrinterSurface& printer);

// One text line in the reports' font at a place.
void printItem(PrinterSurface& printer, double x, double y, const QString& text, double points, bool bold = false);

// "Page：" and the page number right-aligned in five characters: "Page：    1".
QString pageNumberText(int page);

} // namespace krm::customerprint
