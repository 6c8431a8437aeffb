// The rules of the printer object, on the recording printer: current position, text width, pages and
// documents, page settings.

#include "tests/support/RecordingPrinterSurface.h"

#include <gtest/gtest.h>

namespace krm {
namespace {

using testing::RecordingPrinterSurface;

TEST(PrinterSurface, PrintingALineMovesToTheStartOfTheNextLine)
{
    RecordingPrinterSurface printer;
    // Line height is twenty twips per point, so at 18 points a line advances by 360 and 567
    // becomes 927.
    printer.setFontSize(18);
    printer.setCurrentPosition(6000, 567);
    printer.printLine(QStringLiteral("表題"));
    // printLine ends the line, so X goes back to the left edge from wherever it was, here 6000.
    EXPECT_EQ(printer.currentX(), 0);
    EXPECT_EQ(printer.currentY(), 567 + 360);

    // Items of one line follow each other without gaps; only the last one ends the line.
    printer.setFontSize(14);
    printer.setCurrentPosition(960, 1380);
    printer.printText(QStringLiteral("工事名"));
    printer.printText(QStringLiteral("  "));
    // At 14 points a full-width character is 280 twips and a half-width one 140. Three kanji give
    // 840 and two spaces 280, so 960 + 1120 = 2080, which is where 本町 is drawn.
    EXPECT_EQ(printer.currentX(), 960 + 3 * 280 + 2 * 140);
    EXPECT_EQ(printer.currentY(), 1380);
    printer.printLine(QStringLiteral("本町"));
    EXPECT_EQ(printer.currentY(), 1380 + 280);

    printer.setLineWidth(5);
    // Drawing a line leaves the current position at its end point, with the fraction kept.
    printer.line(5620, 927, 11386.5, 927);
    EXPECT_EQ(printer.currentX(), 11386.5);
    EXPECT_EQ(printer.currentY(), 927);

    // The document opens at the first drawing in the default A4 portrait. A font is logged only
    // when a changed one is first used. The second text starts at 960 + 840 = 1800.
    EXPECT_EQ(printer.log(),
        QStringList({ "document A4 portrait", "font ＭＳ ゴシック 18", "text 6000 567 \"表題\"",
            "font ＭＳ ゴシック 14", "text 960 1380 \"工事名\"", "text 1800 1380 \"  \"", "text 2080 1380 \"本町\"",
            "line 5620 927 11386.5 927 w5" }));
}

TEST(PrinterSurface, TextWidthCountsHalfAndFullWidthCharacters)
{
    RecordingPrinterSurface printer;
    struct Case {
        const char* text;
        double points;
        bool bold;
        double width;
    } cases[] = {
        { "12,345", 10, false, 600 },
        { "", 10, false, 0 },
        { "合　 計", 10, false, 700 },
        { "階 ･ 部", 18, true, 3.5 * 360 },
        { "Ｐ　Ｈ　階", 11, false, 5 * 220 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        printer.setFontSize(c.points);
        printer.setFontBold(c.bold);
        EXPECT_EQ(printer.textWidth(QString::fromUtf8(c.text)), c.width);
        EXPECT_EQ(printer.textHeight(), c.points * 20);
    }
}

TEST(PrinterSurface, NothingDrawnIsNoDocumentAndABreakAtTheEndIsNoBlankPage)
{
    RecordingPrinterSurface printer;
    // A page break before anything is drawn opens no document, so ending it succeeds with nothing
    // sent and nothing logged.
    printer.newPage();
    EXPECT_TRUE(printer.endDocument().ok());
    EXPECT_TRUE(printer.documents().empty());
    EXPECT_TRUE(printer.log().isEmpty());

    printer.setCurrentPosition(100, 200);
    printer.printLine(QStringLiteral("1"));
    printer.newPage();
    // A new page starts at the top left corner.
    EXPECT_EQ(printer.currentX(), 0);
    EXPECT_EQ(printer.currentY(), 0);
    printer.newPage(); // a second break without drawing makes no blank page either
    printer.printText(QStringLiteral("2"));
    printer.newPage();
    // The trailing break leaves the document open but adds no page, so only the two pages drawn on
    // are counted below.
    EXPECT_TRUE(printer.documentOpen());
    EXPECT_TRUE(printer.endDocument().ok());
    EXPECT_FALSE(printer.documentOpen());

    ASSERT_EQ(printer.documents().size(), 1u);
    EXPECT_EQ(printer.documents()[0].pages.size(), 2u);
    EXPECT_TRUE(printer.documents()[0].sent);
    // Each page logs its settings, and the font again before its first text; the default font is
    // ＭＳ ゴシック at 10 points.
    EXPECT_EQ(printer.log(),
        QStringList({ "document A4 portrait", "font ＭＳ ゴシック 10", "text 100 200 \"1\"", "page A4 portrait",
            "font ＭＳ ゴシック 10", "text 0 0 \"2\"", "end" }));
}

TEST(PrinterSurface, AnEmptyLineOpensTheJobAndEachEndSendsADocumentOfItsOwn)
{
    RecordingPrinterSurface printer;
    printer.printLine();
    EXPECT_TRUE(printer.documentOpen());
    // Even an empty line opens the document and advances by the default 10-point line of 200
    // twips; ending the document puts the position back at 0.
    EXPECT_EQ(printer.currentY(), 200);
    EXPECT_TRUE(printer.endDocument().ok());
    EXPECT_EQ(printer.currentY(), 0);

    // Set before the second document opens, landscape holds from that document's first page.
    printer.setOrientation(orientation::Landscape);
    printer.line(0, 0, 100, 0);
    // The next end fails with this message: the document stays in the list but is marked not sent,
    // and the log says "end failed".
    printer.failNextDocument(QStringLiteral("用紙がありません。"));
    const Status failed = printer.endDocument();
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.message(), QStringLiteral("用紙がありません。"));

    ASSERT_EQ(printer.documents().size(), 2u);
    EXPECT_TRUE(printer.documents()[0].sent);
    EXPECT_FALSE(printer.documents()[1].sent);
    // page() counts documents and pages from 1.
    EXPECT_EQ(printer.page(2, 1).settings.orientation, orientation::Landscape);
    EXPECT_EQ(printer.log(),
        QStringList({ "document A4 portrait", "font ＭＳ ゴシック 10", "text 0 0 \"\"", "end", "document A4 landscape",
            "line 0 0 100 0 w1", "end failed" }));
}

TEST(PrinterSurface, PageSettingsByTheirCodes)
{
    RecordingPrinterSurface printer;
    struct Case {
        qint16 paper;
        qint16 turn;
        qint32 height;
        qint32 width;
    } cases[] = {
        { paper::A4, orientation::Portrait, 16838, 11906 },
        { paper::A4, orientation::Landscape, 11906, 16838 },
        { paper::A3, orientation::Portrait, 23811, 16838 },
        { paper::B5Jis, orientation::Landscape, 10318, 14570 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper * 10 + c.turn);
        // Heights and widths are in twips and swap with orientation, e.g. A4 is 16838 × 11906
        // portrait and 11906 × 16838 landscape.
        printer.setPaperSize(c.paper);
        printer.setOrientation(c.turn);
        EXPECT_EQ(printer.paperSize(), c.paper);
        EXPECT_EQ(printer.orientation(), c.turn);
        EXPECT_EQ(printer.pageHeight(), c.height);
        EXPECT_EQ(printer.pageWidth(), c.width);
    }

    // Codes a driver does not know change nothing.
    printer.setPaperSize(0);
    printer.setPaperSize(1);
    printer.setOrientation(0);
    printer.setOrientation(3);
    // The B5 landscape of the last case survives the unknown codes 0 and 1 for paper and 0 and 3
    // for orientation.
    EXPECT_EQ(printer.paperSize(), paper::B5Jis);
    EXPECT_EQ(printer.orientation(), orientation::Landscape);

    // A page of its own size keeps the height and width it was given, also when turned.
    printer.setPageHeight(8000);
    // Setting a height switches to a user-defined size, and the width keeps B5 landscape's 14570
    // until it is set itself.
    EXPECT_EQ(printer.paperSize(), paper::UserDefined);
    EXPECT_EQ(printer.pageWidth(), 14570);
    printer.setPageWidth(9000);
    printer.setOrientation(orientation::Portrait);
    // Turning a user-defined page does not swap its height and width.
    EXPECT_EQ(printer.pageHeight(), 8000);
    EXPECT_EQ(printer.pageWidth(), 9000);

    // Settings changed while a document is open hold from its next page on.
    printer.setPaperSize(paper::A4);
    printer.printLine(QStringLiteral("1"));
    // The line before opened the document in A4 portrait, so this change only reaches the page
    // after the break.
    printer.setOrientation(orientation::Landscape);
    printer.newPage();
    printer.printLine(QStringLiteral("2"));
    EXPECT_TRUE(printer.endDocument().ok());
    EXPECT_EQ(RecordingPrinterSurface::describe(printer.page(1, 1).settings), "A4 portrait");
    EXPECT_EQ(RecordingPrinterSurface::describe(printer.page(1, 2).settings), "A4 landscape");
}

} // namespace
} // namespace krm
