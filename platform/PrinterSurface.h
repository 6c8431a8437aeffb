#pragma once
// The printer object of the programs: one printer with its page settings, on which a report draws documents.
//
// Units are twips (1440 to the inch) from the top-left corner of the printable area; y grows downwards. What it
// reproduces of the printer object the reports were written for:
// - a text is placed with the top-left corner of its first character at the current position; printLine() then
//   moves to x 0 and y + the line height of the current font, printText() moves x on by the text's width and
//   keeps y (several items on one line follow each other without gaps);
// - line() draws in black with the current line width (printer dots) and leaves the position at its end point;
// - the first drawing call opens a document (also an empty text: that is how a report starts its job);
//   newPage() ends the page, the next drawing starts the following one at position (0, 0); endDocument()
//   sends the document. A page on which nothing was drawn is never sent, so a report that ends with newPage()
//   has no trailing blank page, and a document in which nothing was drawn is no job at all;
// - page settings by their device-mode codes (paper size, orientation; the page size in twips for
//   user-defined paper); they apply to the next document or page started;
// - fonts by the programs' own names ("ＭＳ ゴシック"); the backends substitute installed fonts. A line is one em
//   high (20 twips a point) whatever font stands in, as in the fonts the layouts were made for, so a report's
//   lines fall on the same heights on every printer.
//
// Drawing calls never fail on their own: a backend that cannot print notes its failure, ignores the drawing of
// that document and reports it from endDocument().
//
// A backend implements the hooks below; the position, font and page rules are kept here once.

#include "platform/Result.h"

#include <QString>
#include <QtGlobal>

namespace krm {

// Paper-size codes of the printer object.
namespace paper {
inline constexpr qint16 A3 = 8;
inline constexpr qint16 A4 = 9;
inline constexpr qint16 B5Jis = 13;
inline constexpr qint16 UserDefined = 256; // the page is given by its height and width
} // namespace paper

// Orientation codes of the printer object.
namespace orientation {
inline constexpr qint16 Portrait = 1;
inline constexpr qint16 Landscape = 2;
} // namespace orientation

// The page settings of a printer. A user-defined page keeps the height and width it was given (twips), whatever
// the orientation, so that settings saved before a report come back as they were.
struct PageSettings {
    qint16 paperSize = paper::A4;
    qint16 orientation = orientation::Portrait;
    qint32 customHeight = 0; // only for UserDefined
    qint32 customWidth = 0;

    bool operator==(const PageSettings&) const = default;
};

struct PrinterFont {
    QString name = QStringLiteral("ＭＳ ゴシック");
    double size = 10; // points
    bool bold = false;

    bool operator==(const PrinterFont&) const = default;
};

class PrinterSurface {
public:
    explicit PrinterSurface(QString deviceName, PageSettings settings = {});
    virtual ~PrinterSurface() = default;
    PrinterSurface(const PrinterSurface&) = delete;
    PrinterSurface& operator=(const PrinterSurface&) = delete;

    const QString& deviceName() const { return m_deviceName; }

    // Page settings. A paper-size code other than A3, A4, B5 (JIS) and user-defined, or an orientation other
    // than portrait and landscape, is refused and changes nothing (as a driver refuses what it cannot do).
    qint16 paperSize() const { return m_settings.paperSize; }
    void setPaperSize(qint16 code);
    qint16 orientation() const { return m_settings.orientation; }
    void setOrientation(qint16 code);
    // The page as it is oriented, in twips (A4 portrait: 16838 high, 11906 wide; landscape the other way).
    qint32 pageHeight() const;
    qint32 pageWidth() const;
    // A page of its own size: the paper size becomes user-defined, the other side stays as it was.
    void setPageHeight(qint32 twips);
    void setPageWidth(qint32 twips);
    const PageSettings& pageSettings() const { return m_settings; }

    // Font and line width, kept until changed (also across documents).
    const PrinterFont& font() const { return m_font; }
    void setFontName(const QString& name) { m_font.name = name; }
    void setFontSize(double points) { m_font.size = points; }
    void setFontBold(bool bold) { m_font.bold = bold; }
    int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int dots) { m_lineWidth = dots < 1 ? 1 : dots; }

    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentPosition(double x, double y)
    {
        m_x = x;
        m_y = y;
    }

    // Width of a text and height of a line in the current font.
    double textWidth(const QString& text) const;
    double textHeight() const { return m_font.size * 20; }

    // The text at the current position, then the start of the next line.
    void printLine(const QString& text = QString());
    // The text at the current position, which then moves on by its width.
    void printText(const QString& text);
    void line(double x1, double y1, double x2, double y2);

    void newPage();
    // Sends the document; nothing happens when nothing was drawn. Position (0, 0) afterwards; the next drawing
    // opens a new document. The failure of a document that could not be printed, with a message a window can
    // show.
    Status endDocument();

    // True from the first drawing of a document until it has been ended.
    bool documentOpen() const { return m_documentOpen; }

protected:
    // Width in twips of a text in a font; the same font always measures the same.
    virtual double measureText(const QString& text, const PrinterFont& font) const = 0;
    // A document opens with its first page; every later page follows startPage(). The page settings are those
    // of pageSettings() at that moment.
    virtual void startDocument() = 0;
    virtual void startPage() = 0;
    virtual void drawText(double x, double y, const QString& text, const PrinterFont& font) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, int widthDots) = 0;
    virtual Status finishDocument() = 0;

private:
    void beforeDrawing();

    QString m_deviceName;
    PageSettings m_settings;
    PrinterFont m_font;
    int m_lineWidth = 1;
    double m_x = 0;
    double m_y = 0;
    bool m_documentOpen = false;
    bool m_pageBreakPending = false;
};

// The page size of a paper code in twips, portrait (height above width); empty size for an unknown code.
struct PaperDimensions {
    qint32 height = 0;
    qint32 width = 0;
};
PaperDimensions paperDimensions(qint16 paperCode);

} // namespace krm
