#include "customerprint/ReportParts.h"

#include "platform/PrinterSurface.h"

namespace krm::customerprint {

void openPrintJob(PrinterSurface& printer)
{
    const double x = printer.currentX();
    const double y = printer.currentY();
    printer.printLine();
    printer.setCurrentPosition(x, y);
}

void printItem(PrinterSurface& printer, double x, double y, const QString& text, double points, bool bold)
{
    printer.setFontName(QString::fromUtf16(ReportFont));
    printer.setFontSize(points);
    printer.setFontBold(bold);
    printer.setCurrentPosition(x, y);
    printer.printLine(text);
}

QString pageNumberText(int page)
{
    return QStringLiteral("Page：") + (QStringLiteral("     ") + QString::number(page)).right(5);
}

} // namespace krm::customerprint
