#include "printing/PrinterSelection.h"

#include "platform/SettingsStore.h"

#include <utility>

namespace krm {

QString readTallyPrinterName(const SettingsStore& settings)
{
    return settings.get(QStringLiteral("Voviz"), QStringLiteral("プリンタ"), QStringLiteral("集計用ドライバ名"),
        QStringLiteral("EPSON VP-4200"));
}

PrinterSelection::PrinterSelection(Printers& printers, QString tallyPrinterName)
    : m_printers(printers)
    , m_tallyPrinterName(std::move(tallyPrinterName))
{
}

int PrinterSelection::indexOf(const QString& deviceName) const
{
    return static_cast<int>(m_printers.deviceNames().indexOf(deviceName));
}

void PrinterSelection::Set_TallyPrinter(qint32 orientationArgument, qint32 paperArgument)
{
    m_saved = {};
    // The printers as they are now, not as they were when the program started. A tally printer among the PDF
    // printers, which come first, is found without asking the print service.
    if (!m_printers.isPdfPrinter(indexOf(m_tallyPrinterName)))
        m_printers.refresh();
    PrinterSurface* previous = m_printers.current();
    if (!previous)
        return;
    m_saved = { previous->deviceName(), previous->paperSize(), previous->orientation(), previous->pageHeight(),
        previous->pageWidth() };

    const int tally = m_tallyPrinterName.isEmpty() ? -1 : indexOf(m_tallyPrinterName);
    if (tally < 0)
        return;
    m_printers.makeCurrent(tally);
    PrinterSurface* printer = m_printers.current();
    if (orientationArgument == orientation::Portrait || orientationArgument == orientation::Landscape)
        printer->setOrientation(static_cast<qint16>(orientationArgument));
    printer->setPaperSize(paperArgument == 1 ? paper::A3 : paperArgument == 2 ? paper::A4 : paper::B5Jis);
}

void PrinterSelection::Reset_Printer()
{
    const int saved = m_saved.deviceName.isEmpty() ? -1 : indexOf(m_saved.deviceName);
    if (saved >= 0)
        m_printers.makeCurrent(saved);
    PrinterSurface* printer = m_printers.current();
    if (!printer)
        return;
    if (m_saved.paperSize == paper::UserDefined) {
        printer->setPageHeight(m_saved.pageHeight);
        printer->setPageWidth(m_saved.pageWidth);
    } else {
        printer->setPaperSize(m_saved.paperSize);
    }
    printer->setOrientation(m_saved.orientation);
}

PrinterSurface* PrinterSelection::selectForA4Report(qint16 orientationCode)
{
    Set_TallyPrinter(orientationCode, 2);
    // Without the print service only a PDF printer found as the tally printer prints: a system printer cannot,
    // and where the tally printer was not found it may be one of the system's that could not be read.
    const int current = m_printers.currentIndex();
    if (!m_printers.serviceStatus()
        && !(m_printers.isPdfPrinter(current) && m_printers.deviceNames().value(current) == m_tallyPrinterName))
        return nullptr;
    PrinterSurface* printer = m_printers.current();
    if (printer) {
        printer->setPaperSize(paper::A4);
        printer->setOrientation(orientationCode);
    }
    return printer;
}

QString PrinterSelection::whyNoPrinter() const
{
    const Status& service = m_printers.serviceStatus();
    if (service)
        return QStringLiteral("印刷できるプリンターがありません。");
    return QStringLiteral("プリンター「%1」で印刷できません。\r%2").arg(m_tallyPrinterName, service.message());
}

} // namespace krm
