// The address labels on the recording printer: places on the sheet, sheets by range, the sheet by number,
// the sizes of the name line.

#include "customerprint/AddressLabelReport.h"
#include "tests/customerprint/CustomerPrintTestSupport.h"
#include "tests/support/RecordingPrinterSurface.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <memory>

namespace krm::customerprint {
namespace {

using namespace krm::testing;

// Each test gets a fresh recording printer, progress recorder and scripted message boxes, and
// builds its reports over them through report().
class AddressLabelReportTest : public ::testing::Test {
protected:
    AddressLabelReport report(const QString& keisyou = QStringLiteral("御中"))
    {
        // The report is built on each call from *printer, so a test that swaps in a new surface
        // gets a report that prints onto that surface.
        return AddressLabelReport(*printer, progress, boxes, keisyou);
    }

    // The name lines of a sheet: "x y text".
    QStringList nameLines(int document, int sheet)
    {
        QStringList lines;
        // Only texts ending in the default honorific count as name lines, so this helper fits
        // reports made with "御中"; lines come back in print order.
        for (const PrintedText& text : printer->page(document, sheet).texts) {
            if (text.text.endsWith(QStringLiteral("御中")))
                lines << QStringLiteral("%1 %2 %3").arg(text.x).arg(text.y).arg(text.text);
        }
        return lines;
    }

    // Held by pointer so a test can replace the surface partway through and check a second run
    // against a clean log.
    std::unique_ptr<RecordingPrinterSurface> printer = std::make_unique<RecordingPrinterSurface>();
    RecordingPrintProgress progress;
    ScriptedMessageBoxes boxes;
};

TEST_F(AddressLabelReportTest, OneLabelUnderTheSheetHeader)
{
    ASSERT_TRUE(report().Print_LabelsByRange({ namedCustomer(1, QStringLiteral("株式会社見本建設")) }).ok());
    // One label at place 1: the header texts sit at y 0 and the page number at x 9500, then the
    // postcode at 1100 1200, the two address lines at x 1500 in 11 points 400 apart, and the name
    // at 1800 2400 in 14 points.
    EXPECT_EQ(printer->log(),
        QStringList({ "document A4 portrait", "font ＭＳ ゴシック 10", "text 0 0 \"\"", "font ＭＳ ゴシック 10 bold",
            "text 0 0 \"取引先　宛名一覧\"", "font ＭＳ ゴシック 10", "text 9500 0 \"Page：    1\"",
            "text 1100 1200 \"100-1\"", "font ＭＳ ゴシック 11", "text 1500 1600 \"東京都見本区1丁目\"",
            "text 1500 2000 \"見本ビル1階\"", "font ＭＳ ゴシック 14", "text 1800 2400 \"株式会社見本建設御中\"",
            "end" }));
    EXPECT_EQ(progress.events, QStringList({ "show", "page 1", "close" }));
}

TEST_F(AddressLabelReportTest, TwelveLabelsASheetAndANewSheetOnlyForAnotherLabel)
{
    ASSERT_TRUE(report().Print_LabelsByRange(namedCustomers(12)).ok());
    ASSERT_EQ(printer->documents().size(), 1u);
    EXPECT_EQ(printer->documents()[0].pages.size(), 1u);
    QStringList places;
    for (int place = 1; place <= 12; ++place) {
        // Places run two to a row, odd ones on the left: place 3 gives x 1800, y 1200 + 1 * 2400 +
        // 1200 = 4800; place 12 gives x 6800, y 1200 + 5 * 2400 + 1200 = 14400.
        const int x = place % 2 == 1 ? 1800 : 6800;
        const int y = 1200 + (place - 1) / 2 * 2400 + 1200;
        places << QStringLiteral("%1 %2 取引先%3御中").arg(x).arg(y).arg(place);
    }
    EXPECT_EQ(nameLines(1, 1), places);

    // The thirteenth label starts sheet 2 at place 1; a customer without a name takes no place.
    printer = std::make_unique<RecordingPrinterSurface>();
    // Cleared along with the new printer so the checks below see only the second run.
    progress.events.clear();
    std::vector<Customer> rows = namedCustomers(13);
    Customer nameless = namedCustomer(99);
    nameless.name.reset();
    // Fourteen rows but thirteen names: the nameless row at index 5 is skipped, so sheet 1 still
    // fills with 1 to 12 and 13 lands alone on sheet 2.
    rows.insert(rows.begin() + 5, nameless);
    ASSERT_TRUE(report().Print_LabelsByRange(rows).ok());
    ASSERT_EQ(printer->documents()[0].pages.size(), 2u);
    EXPECT_EQ(nameLines(1, 1).size(), 12);
    EXPECT_EQ(nameLines(1, 2), QStringList({ "1800 2400 取引先13御中" }));
    // Sheet 2 repeats the header with its own page number before the label's postcode.
    EXPECT_EQ(printer->pageTexts(1, 2).mid(0, 3), QStringList({ "取引先　宛名一覧", "Page：    2", "100-13" }));
    EXPECT_EQ(progress.events, QStringList({ "show", "page 1", "page 2", "close" }));
}

TEST_F(AddressLabelReportTest, TheNameLineShrinksForLongNames)
{
    struct Case {
        int length;
        double points;
    } cases[] = { { 1, 14 }, { 11, 14 }, { 12, 11 }, { 14, 11 }, { 15, 9 }, { 30, 9 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(labelNamePoints(QString(c.length, QChar(u'株'))), c.points);
    }
    // The honorific is not counted: eleven characters and "様" still print at 14 points.
    ASSERT_TRUE(report(QStringLiteral("様")).Print_LabelsByRange({ namedCustomer(1, QString(11, QChar(u'株'))) }).ok());
    // The name is the last text of the sheet.
    const PrintedText& name = printer->page(1, 1).texts.back();
    EXPECT_EQ(name.text, QString(11, QChar(u'株')) + QStringLiteral("様"));
    EXPECT_EQ(name.font.size, 14);
    EXPECT_FALSE(name.font.bold);
}

TEST_F(AddressLabelReportTest, ByNumberEachCustomerHasItsOwnPlace)
{
    // Index 0 is place 1; customer 7 appears twice and each copy prints, the nameless entry at
    // index 3 prints no name, and index 11 is place 12 at 6800 14400.
    std::array<std::optional<Customer>, LabelPlaces> places;
    places[2] = namedCustomer(5);
    places[0] = namedCustomer(7);
    places[1] = namedCustomer(7);
    Customer nameless = namedCustomer(8);
    nameless.name.reset();
    places[3] = nameless;
    Customer noPostcode = namedCustomer(9);
    noPostcode.postcode.reset();
    noPostcode.address2.reset();
    places[11] = noPostcode;
    ASSERT_TRUE(report().Print_LabelsByNumber(places).ok());
    ASSERT_EQ(printer->documents().size(), 1u);
    EXPECT_EQ(nameLines(1, 1),
        QStringList(
            { "1800 2400 取引先7御中", "6800 2400 取引先7御中", "1800 4800 取引先5御中", "6800 14400 取引先9御中" }));
    // A missing field leaves its line empty; the others keep their places.
    const std::vector<PrintedText>& texts = printer->page(1, 1).texts;
    // Place 12 has its postcode line at 14400 - 1200 = 13200, so the first address line sits at
    // 13600; being second to last, nothing is printed between it and the name where address 2
    // would be.
    EXPECT_EQ(texts[texts.size() - 2].text, "東京都見本区9丁目");
    EXPECT_EQ(texts[texts.size() - 2].y, 13200 + 400);

    // Every place blank: the sheet with its header all the same.
    printer = std::make_unique<RecordingPrinterSurface>();
    // An all-empty array still prints a sheet: the leading empty text, the title and the page
    // number.
    ASSERT_TRUE(report().Print_LabelsByNumber({}).ok());
    EXPECT_EQ(printer->pageTexts(1, 1), QStringList({ "", "取引先　宛名一覧", "Page：    1" }));
}

TEST_F(AddressLabelReportTest, ARangeWithoutCustomersGivesTheMessageAndNoSheet)
{
    // An empty range shows this message, opens no document and closes the progress without a page.
    boxes.expect("印字データはありません");
    ASSERT_TRUE(report().Print_LabelsByRange({}).ok());
    EXPECT_TRUE(printer->documents().empty());
    EXPECT_EQ(progress.events, QStringList({ "show", "close" }));
}

} // namespace
} // namespace krm::customerprint
