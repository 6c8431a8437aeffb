// Real pages of both weld lists, printed through the PDF printer named as the tally printer and read back with
// pdfinfo and pdftotext -bbox: A4 landscape, the page count, and anchor words where the layout puts them.

#include "tests/weldtally/WeldReportTestSupport.h"

#include "weldtally/WeldListPrinting.h"

#include "forms/QtPrinterDevices.h"
#include "tests/support/FaultyDocumentFiles.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PdfPrinterEnvironment.h"
#include "tests/support/PrivateSpooler.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <QDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace krm::weldtally {
namespace {

using namespace krm::testing;

class WeldListPdfTest : public ::testing::Test {
protected:
    WeldListPdfTest()
        : report(rows())
    {
        report.source.longProjectName = QStringLiteral("本町三丁目ビル新築工事");
        report.source.memo1 = QStringLiteral("第一工区");
    }

    // 25 rows on floors 1 .. 9 with thirteen kinds in use on the first row.
    static std::vector<ReportRow> rows()
    {
        std::vector<ReportRow> rows = floorsOfParts(9, 3);
        rows.resize(25);
        rows[0].counts = rowWithKinds(13)[0].counts;
        rows[0].counts[3] = 1234;
        return rows;
    }

    QString print(WeldReportKind kind)
    {
        report.choices.kind = kind;
        WeldListPrinting(printers, QStringLiteral("EPSON VP-4200"), boxes).print(report.source, report.choices);
        const QStringList files = pdfFilesIn(pdf.folder());
        EXPECT_EQ(1, files.size());
        return files.value(0);
    }

    void expectA4Landscape(const QString& file, int pages)
    {
        const std::vector<PdfPageSize> sizes = pdfPageSizes(file);
        ASSERT_EQ(pages, static_cast<int>(sizes.size()));
        for (const PdfPageSize& size : sizes) {
            EXPECT_EQ(QStringLiteral("A4"), size.name);
            EXPECT_GT(size.width, size.height);
        }
    }

    PdfPrinterEnvironment pdf;
    QtPrinterDevices devices;
    Printers printers { devices };
    ScriptedMessageBoxes boxes;
    ReportFixture report;
};

TEST_F(WeldListPdfTest, ThePerFloorAndPartListInTwoPasses)
{
    const QString file = print(WeldReportKind::FloorAndPart);
    keepPdf(file, QStringLiteral("velmo-floor-part-list"));
    // Each pass: 18 rows, then the last 7 with the totals.
    expectA4Landscape(file, 4);
    const std::vector<PdfWord> words = pdfWords(file);
    for (int page : { 1, 2, 3, 4 }) {
        SCOPED_TRACE(page);
        expectWordAt(words, page, QStringLiteral("階"), 6000, page == 1 || page == 3 ? 567 : 567);
        expectWordAt(words, page, QStringLiteral("工事名"), 960, 1380);
        expectWordAt(words, page, QStringLiteral("2024"), 13000, 1450);
        expectWordAt(words, page, QStringLiteral("見本鉄筋工業"), 13000, 11000);
    }
    expectWordAt(words, 1, QStringLiteral("D19"), 3220, 2084);
    expectWordAt(words, 3, QStringLiteral("D32"), 3220, 2084);
    expectWordAt(words, 1, QStringLiteral("部位1"), 1600, 2544);
    expectWordAt(words, 1, QStringLiteral("１階"), 1350 - 400, 2544);
    // 1,234 ends at the first kind's right edge: six half-width characters of 10 points.
    expectWordAt(words, 1, QStringLiteral("1,234"), 3620 - 500, 2544);
    expectWordAt(words, 1, QStringLiteral("1"), 8300, 11000);
    expectWordAt(words, 2, QStringLiteral("2"), 8300, 11000);
    expectWordAt(words, 2, QStringLiteral("第一工区"), 650, 2444 + 7 * 370 + 375 + 92.5);
}

TEST_F(WeldListPdfTest, ThePerFloorList)
{
    report.choices.calendar = ReportCalendar::Japanese;
    const QString file = print(WeldReportKind::Floor);
    keepPdf(file, QStringLiteral("velmo-floor-list"));
    expectA4Landscape(file, 2);
    const std::vector<PdfWord> words = pdfWords(file);
    expectWordAt(words, 1, QStringLiteral("令和"), 12800, 1450);
    expectWordAt(words, 1, QStringLiteral("１"), 1250 + 400, 2544);
    expectWordAt(words, 2, QStringLiteral("D32"), 3220, 2084);
}

TEST(WeldListPdf, AFloorBrokenAcrossPagesCarriesItsLabelOnTheNextPage)
{
    PdfPrinterEnvironment pdf;
    QtPrinterDevices devices;
    Printers printers(devices);
    ScriptedMessageBoxes boxes;
    // A floor of 25 parts, then one part of floor 2: page 1 takes 21 rows of floor 1.
    std::vector<ReportRow> rows = floorsOfParts(2, 25);
    rows.resize(26);
    ReportFixture report(rows);
    WeldListPrinting(printers, QStringLiteral("EPSON VP-4200"), boxes).print(report.source, report.choices);
    const QStringList files = pdfFilesIn(pdf.folder());
    ASSERT_EQ(1, files.size());
    const QString file = keepPdf(files[0], QStringLiteral("velmo-floor-of-25-parts"));
    ASSERT_EQ(2u, pdfPageSizes(file).size());
    const std::vector<PdfWord> words = pdfWords(file);
    expectWordAt(words, 1, QStringLiteral("１階"), 1350 - 400, 2544);
    expectWordAt(words, 1, QStringLiteral("部位21"), 1600, 2544 + 20 * 370);
    // Page 2's first row: the floor's label beside its 22nd part; floor 2 after its last.
    expectWordAt(words, 2, QStringLiteral("１階"), 1350 - 400, 2544);
    expectWordAt(words, 2, QStringLiteral("部位22"), 1600, 2544);
    expectWordAt(words, 2, QStringLiteral("２階"), 1350 - 400, 2544 + 4 * 370);
    EXPECT_EQ(1u, pdfWordsNamed(words, 2, QStringLiteral("１階")).size());
}

TEST(WeldListPdf, OnABorderedPrinterThePageNumberAndCompanyLieInsideThePrintableArea)
{
    // A printer whose borders differ by side: narrow at the sheet's sides, wide at its top and bottom. Turned
    // with the landscape page the wide ones are at the page's sides; left unturned, the page's lowest line
    // (page number and company name at y 11000) would lie below the printable area.
    PrivateSpooler spooler;
    const QString why = spooler.start();
    if (!why.isEmpty())
        GTEST_SKIP() << "no spooler of the test's own: " << why.toStdString();
    const PaperBorders borders { .top = 24, .bottom = 24, .left = 6, .right = 6 };
    ASSERT_TRUE(spooler.addBorderedQueue(QStringLiteral("KRM-TALLY"), borders));
    ScopedEnvironment env;
    env.unset("KRM_PDF_PRINTERS");
    env.unset("KRM_SYSTEM_PRINTERS");
    env.set("CUPS_SERVER", spooler.socket());

    QtPrinterDevices devices;
    Printers printers(devices);
    ScriptedMessageBoxes boxes;
    // Two pages of floors: both carry their numbers.
    ReportFixture report(floorsOfParts(30, 1));
    report.choices.kind = WeldReportKind::Floor;
    WeldListPrinting(printers, QStringLiteral("KRM-TALLY"), boxes).print(report.source, report.choices);
    const QStringList jobs = spooler.documents(QStringLiteral("KRM-TALLY"));
    ASSERT_EQ(1, jobs.size());
    const QString file = keepPdf(jobs[0], QStringLiteral("velmo-floor-list-bordered"));
    const std::vector<PdfPageSize> pages = pdfPageSizes(file);
    ASSERT_EQ(2u, pages.size());

    // The landscape page's printable area, in twips from its top-left corner.
    const double width = pages[0].width * 20;
    const double height = pages[0].height * 20;
    const double left = borders.bottom * 20;
    const double top = borders.left * 20;
    const double right = width - borders.top * 20;
    const double bottom = height - borders.right * 20;
    const std::vector<PdfWord> words = pdfWords(file);
    for (int page : { 1, 2 }) {
        SCOPED_TRACE(page);
        for (const QString& text : { QString::number(page), QStringLiteral("見本鉄筋工業") }) {
            SCOPED_TRACE(text.toStdString());
            // The lowest of the words with that text (a count may read the same).
            const std::vector<PdfWord> found = pdfWordsNamed(words, page, text);
            ASSERT_FALSE(found.empty());
            const PdfWord& word = *std::max_element(
                found.begin(), found.end(), [](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMin; });
            EXPECT_NEAR(top + 11000, word.yMin, 2);
            EXPECT_GE(word.xMin, left);
            EXPECT_GE(word.yMin, top);
            EXPECT_LE(word.xMax, right);
            EXPECT_LE(word.yMax, bottom);
        }
    }
}

TEST(WeldListPdf, AListThatCouldNotBeWrittenIsAFailedDocumentAndLeavesNoFile)
{
    PdfPrinterEnvironment pdf;
    FaultyDocumentFiles disk({ .bytes = 4096 });
    QtPrinterDevices devices(disk.opener());
    Printers printers(devices);
    ScriptedMessageBoxes boxes;
    ReportFixture report(floorsOfParts(3, 2));
    WeldListPrinting printing(printers, QStringLiteral("EPSON VP-4200"), boxes);
    for (WeldReportKind kind : { WeldReportKind::FloorAndPart, WeldReportKind::Floor }) {
        report.choices.kind = kind;
        boxes.expectContaining(QStringLiteral("プリンター「EPSON VP-4200」で印刷できませんでした。\r"));
        printing.print(report.source, report.choices);
    }
    EXPECT_EQ(2, disk.opened());
    EXPECT_TRUE(QDir(pdf.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
} // namespace krm::weldtally
