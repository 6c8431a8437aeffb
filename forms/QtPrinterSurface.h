#pragma once
// The printer object on Qt's printing: a system printer, or a printer that writes each document as a new PDF
// file into a folder. Twips are turned into the device's own units here; the origin is the top-left corner of
// the printable area (for a PDF printer a margin of 240 twips, the unprintable border of a common office
// printer, on every side). Fonts are asked for by the programs' names and substituted by installed fonts
// (platform/UiMetrics). Line widths are printer dots: the device's own, 600 to the inch on a PDF printer.
//
// A PDF file is named after the program and the first free number: "HALVprt-0001.pdf". A document that cannot
// be started (no such printer, a folder that cannot be made or written) draws nothing and fails at its end.

#include "platform/PrinterSurface.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QString>

namespace krm {

class QtPrinterSurface final : public PrinterSurface {
public:
    // An empty pdfFolder is the system's printer of that name.
    QtPrinterSurface(const QString& deviceName, const QString& pdfFolder);
    ~QtPrinterSurface() override;

    // The file the last document went to (PDF printers).
    const QString& lastOutputFile() const { return m_outputFile; }

protected:
    double measureText(const QString& text, const PrinterFont& font) const override;
    void startDocument() override;
    void startPage() override;
    void drawText(double x, double y, const QString& text, const PrinterFont& font) override;
    void drawLine(double x1, double y1, double x2, double y2, int widthDots) override;
    Status finishDocument() override;

private:
    QFont qtFont(const PrinterFont& font) const;
    double devicePerTwip() const;
    void applyPageSettings();
    QString nextPdfFile() const;

    QString m_pdfFolder;
    QPrinter m_printer;
    QPainter m_painter;
    double m_dotsPerInch = 600;
    QString m_outputFile;
    QString m_failure; // why the open document prints nothing
};

} // namespace krm
