#pragma once
// A printer object for tests: it draws nothing and keeps what a report drew, as documents of pages and as a
// log of lines that tests compare with an expected log.
//
// Its fonts measure as a monospaced gothic font does, whatever is installed: an em is the font size at 20 twips
// a point; half-width characters (ASCII, half-width katakana) are half an em wide, every other character a
// whole em (a line is one em high on every printer). So "12,345" at 10 pt is 600 twips wide and a 18 pt line
// 360 twips high.
//
// The log, one line per event:
//   document A4 landscape            a document opens with its first page (paper, orientation)
//   page A4 landscape                a following page starts
//   font ＭＳ ゴシック 18 bold        the font of the texts below, written when it changes and on every page
//   text 6000 567 "title"            a text at its top-left corner
//   line 5620 927 11386.5 927 w5     a line, with its width in dots
//   end                              the document was sent ("end failed" when it failed)

#include "platform/PrinterSurface.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace krm::testing {

struct PrintedText {
    double x = 0;
    double y = 0;
    QString text;
    PrinterFont font;
};

struct PrintedLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 1;
};

struct PrintedPage {
    PageSettings settings;
    std::vector<PrintedText> texts;
    std::vector<PrintedLine> lines;
    QStringList log; // this page's lines of the log, from its document or page line on
};

struct PrintedDocument {
    std::vector<PrintedPage> pages;
    bool sent = false; // ended without failure
};

class RecordingPrinterSurface final : public PrinterSurface {
public:
    explicit RecordingPrinterSurface(
        const QString& deviceName = QStringLiteral("EPSON VP-4200"), PageSettings settings = {});

    const QStringList& log() const { return m_log; }
    // Every document opened, also one still open or one that failed.
    const std::vector<PrintedDocument>& documents() const { return m_documents; }
    // A page by its numbers, both from 1; fails the test when there is no such page.
    const PrintedPage& page(int document, int page) const;
    // The texts of a page in the order drawn.
    QStringList pageTexts(int document, int page) const;

    // The next document fails at its end with this message (a job the printer refused).
    void failNextDocument(const QString& message) { m_nextFailure = message; }

    // The log's names of paper sizes and orientations: "A4 landscape", "user 11906x8000 portrait".
    static QString describe(const PageSettings& settings);
    static QString number(double value);

protected:
    double measureText(const QString& text, const PrinterFont& font) const override;
    void startDocument() override;
    void startPage() override;
    void drawText(double x, double y, const QString& text, const PrinterFont& font) override;
    void drawLine(double x1, double y1, double x2, double y2, int widthDots) override;
    Status finishDocument() override;

private:
    void addPage(const QString& event);
    void addLog(const QString& line);

    QStringList m_log;
    std::vector<PrintedDocument> m_documents;
    PrinterFont m_loggedFont;
    bool m_fontLogged = false;
    QString m_nextFailure;
};

} // namespace krm::testing
