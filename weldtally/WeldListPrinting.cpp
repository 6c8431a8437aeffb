/*
 * Runs one weld-list print. It first checks that there are rows, then selects an A4 landscape
 * printer and prints through a WeldReportFrame that shares the long-lived state. Last, it ends the
 * document and resets the printer selection.
 */
#include "weldtally/WeldListPrinting.h"

#include "weldtally/FloorPartWeldList.h"
#include "weldtally/FloorWeldList.h"

#include "platform/MessageBoxes.h"

namespace krm::weldtally {

WeldListPrinting::WeldListPrinting(Printers& printers, const QString& tallyPrinterName, MessageBoxes& boxes)
    : m_selection(printers, tallyPrinterName)
    , m_boxes(boxes)
{
}

void WeldListPrinting::print(const WeldReportSource& source, const PrintChoices& choices)
{
    // A null grid and a grid without data rows are handled the same way: the message is shown and
    // no printer is touched.
    if (!source.grid || source.grid->dataRowCount() == 0) {
        m_boxes.inform(QStringLiteral("印字データはありません"));
        return;
    }
    PrinterSurface* printer = m_selection.selectForA4Report(orientation::Landscape);
    if (!printer) {
        m_boxes.inform(m_selection.whyNoPrinter());
        // The selection is reset even when no printer was found.
        m_selection.Reset_Printer();
        return;
    }
    WeldReportFrame frame(*printer, m_state, source, choices);
    if (choices.kind == WeldReportKind::FloorAndPart)
        FloorPartWeldList(frame).Print_FloorPartWeldList();
    else
        FloorWeldList(frame).Print_FloorWeldList();
    const Status sent = printer->endDocument();
    // The reset happens before the end status is reported, so it runs whether or not sending
    // failed.
    m_selection.Reset_Printer();
    if (!sent)
        m_boxes.inform(sent.message());
}

} // namespace krm::weldtally
