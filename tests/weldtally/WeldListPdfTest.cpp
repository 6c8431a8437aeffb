// Real pages of both weld lists, printed through the PDF printer named as the tally printer and read back with
// pdfinfo and pdftotext -bbox: A4 landscape, the page count, and anchor words where the layout puts them.

#include "tests/weldtally/WeldReportTestSupport.h"

#include "weldtally/WeldListPrinting.h"

#include "forms/QtPrinterDevices.h"
#include "tests/support/FaultyDocumentFiles.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PdfPrinterEnvironment.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <QDir>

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
