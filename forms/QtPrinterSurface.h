#pragma once
// The printer object on Qt's printing: a system printer, or a printer that writes each document as a new PDF
// file into a folder. Either way a document is drawn as a PDF (1200 dots to the inch); a PDF printer writes it
// through a file whose every write is checked and which gets its name only when complete (DocumentFile), a
// system printer hands it to the spooler (CupsSpooler) and counts it printed only when the spooler took it.
// Twips are turned into the device's units here; the origin is the top-left corner of the printable area: on a
// system printer as close to the paper's edges as it prints (the borders its queue gives for the paper, each
// side's border turned with a landscape page), on a PDF printer a margin of 240 twips, the unprintable border
// of a common office printer, on every side. A system printer asks the spooler for its paper when it is
// opened, and again at a document's start while it has no answer; each time within the spooler's bound. Fonts are asked
// for by the programs' names and substituted by installed fonts (forms/UiMetrics). Line widths are printer dots: the
// device's own, 600 to the inch on a PDF printer.
//
// A PDF file is named after the program and the number after the highest in the folder: "HALVprt-0001.pdf",
// so a file deleted by hand never has its number taken by a newer document. The name is given when the
// document is complete and never over another entry: when another program printing into the same folder took
// it meanwhile, or a folder stands under it, the document takes the number after the highest then. A document that
// cannot be started (a folder that cannot be made) draws nothing; whatever went wrong, the document fails at its end
// and leaves no file under its name.

#include "forms/CupsSpooler.h"
#include "platform/DocumentFile.h"
#include "platform/PrinterSurface.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <memory>
#include <optional>

namespace krm {

class QtPrinterSurface final : public PrinterSurface {
public:
    // An empty pdfFolder is the system's printer of that name. openFile opens the files of a PDF printer.
    QtPrinterSurface(
        const QString& deviceName, const QString& pdfFolder, DocumentFileOpener openFile = openDocumentFile);
    ~QtPrinterSurface() override;

    // The file the last document went to (PDF printers); empty when it was not written.
    const QString& lastOutputFile() const { return m_outputFile; }

protected:
    double measureText(const QString& text, const PrinterFont& font) const override;
    void startDocument() override;
    void startPage() override;
    void drawText(double x, double y, const QString& text, const PrinterFont& font) override;
    void drawLine(double x1, double y1, double x2, double y2, int widthDots) override;
    Status finishDocument() override;

private:
    QtPrinterSurface(
        const QString& deviceName, const QString& pdfFolder, DocumentFileOpener openFile, Result<SpoolerQueue> queue);
    void useQueue(const SpoolerQueue& queue);
    QFont qtFont(const PrinterFont& font) const;
    QPageLayout pageLayout() const;
    QString nextPdfFile() const;
    Status sendDocument();

    QString m_pdfFolder;
    DocumentFileOpener m_openFile;
    std::optional<SpoolerQueue> m_queue; // a system printer's paper and borders, once the spooler told them
    double m_dotsPerInch = 600;
    QBuffer m_nowhere; // the measuring device's output: nothing is drawn on it
    std::unique_ptr<QPdfWriter> m_metrics;

    // The open document.
    std::unique_ptr<DocumentFile> m_file; // of a PDF printer
    QBuffer m_spool; // of a system printer
    PageSettings m_firstPage;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QString m_outputFile;
    QString m_failure; // why the open document prints nothing
};

} // namespace krm
