#include "platform/PrinterSurface.h"

#include <cmath>
#include <utility>

namespace krm {

namespace {

qint32 millimetresToTwips(double millimetres)
{
    return static_cast<qint32>(std::lround(millimetres * 1440.0 / 25.4));
}

bool isKnownPaper(qint16 code)
{
    return code == paper::A3 || code == paper::A4 || code == paper::B5Jis || code == paper::UserDefined;
}

} // namespace

PaperDimensions paperDimensions(qint16 paperCode)
{
    switch (paperCode) {
    case paper::A3:
        return { millimetresToTwips(420), millimetresToTwips(297) };
    case paper::A4:
        return { millimetresToTwips(297), millimetresToTwips(210) };
    case paper::B5Jis:
        return { millimetresToTwips(257), millimetresToTwips(182) };
    default:
        return {};
    }
}

PrinterSurface::PrinterSurface(QString deviceName, PageSettings settings)
    : m_deviceName(std::move(deviceName))
    , m_settings(settings)
{
}

void PrinterSurface::setPaperSize(qint16 code)
{
    if (!isKnownPaper(code))
        return;
    if (code == paper::UserDefined && m_settings.paperSize != paper::UserDefined) {
        // A user-defined page starts as the page that was in force.
        m_settings.customHeight = pageHeight();
        m_settings.customWidth = pageWidth();
    }
    m_settings.paperSize = code;
}

void PrinterSurface::setOrientation(qint16 code)
{
    if (code == orientation::Portrait || code == orientation::Landscape)
        m_settings.orientation = code;
}

qint32 PrinterSurface::pageHeight() const
{
    if (m_settings.paperSize == paper::UserDefined)
        return m_settings.customHeight;
    const PaperDimensions page = paperDimensions(m_settings.paperSize);
    return m_settings.orientation == orientation::Landscape ? page.width : page.height;
}

qint32 PrinterSurface::pageWidth() const
{
    if (m_settings.paperSize == paper::UserDefined)
        return m_settings.customWidth;
    const PaperDimensions page = paperDimensions(m_settings.paperSize);
    return m_settings.orientation == orientation::Landscape ? page.height : page.width;
}

void PrinterSurface::setPageHeight(qint32 twips)
{
    setPaperSize(paper::UserDefined);
    m_settings.customHeight = twips;
}

void PrinterSurface::setPageWidth(qint32 twips)
{
    setPaperSize(paper::UserDefined);
    m_settings.customWidth = twips;
}

double PrinterSurface::textWidth(const QString& text) const
{
    return measureText(text, m_font);
}

void PrinterSurface::beforeDrawing()
{
    if (!m_documentOpen) {
        m_documentOpen = true;
        m_pageBreakPending = false;
        startDocument();
    } else if (m_pageBreakPending) {
        m_pageBreakPending = false;
        startPage();
    }
}

void PrinterSurface::printLine(const QString& text)
{
    beforeDrawing();
    drawText(m_x, m_y, text, m_font);
    m_x = 0;
    m_y += textHeight();
}

void PrinterSurface::printText(const QString& text)
{
    beforeDrawing();
    drawText(m_x, m_y, text, m_font);
    m_x += measureText(text, m_font);
}

void PrinterSurface::line(double x1, double y1, double x2, double y2)
{
    beforeDrawing();
    drawLine(x1, y1, x2, y2, m_lineWidth);
    m_x = x2;
    m_y = y2;
}

void PrinterSurface::newPage()
{
    // The page is started by the next drawing, so a page break at the very end leaves no blank page.
    if (m_documentOpen)
        m_pageBreakPending = true;
    m_x = 0;
    m_y = 0;
}

Status PrinterSurface::endDocument()
{
    m_x = 0;
    m_y = 0;
    if (!m_documentOpen)
        return Status::success();
    m_documentOpen = false;
    m_pageBreakPending = false;
    return finishDocument();
}

} // namespace krm
