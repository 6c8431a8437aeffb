// The customer list on the recording printer: header and rules, rows and their columns, page breaks.

#include "customerprint/CustomerListReport.h"
#include "tests/customerprint/CustomerPrintTestSupport.h"
#include "tests/support/RecordingPrinterSurface.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <memory>

namespace krm::customerprint {
namespace {

using namespace krm::testing;

class CustomerListReportTest : public ::testing::Test {
protected:
    // Set up here so every test prints in landscape, which the log records as "document A4
    // landscape".
    CustomerListReportTest() { freshPrinter(); }

    RecordingPrinterSurface& printer() { return *m_printer; }
    void freshPrinter()
    {
        m_printer = std::make_unique<RecordingPrinterSurface>();
        m_printer->setOrientation(orientation::Landscape);
    }

    Status print(const std::vector<Customer>& rows)
    {
        // A new report over the current printer on every call, so freshPrinter takes effect for
        // the next print.
        return CustomerListReport(printer(), progress, boxes).Print_CustomerList(rows);
    }

    // The texts a page printed at a height, left to right.
    QStringList textsAt(int page, double y)
    {
        QStringList texts;
        // Reads document 1 only and matches the height exactly.
        for (const PrintedText& text : printer().page(1, page).texts) {
            if (text.y == y)
                texts << text.text;
        }
        return texts;
    }

    std::unique_ptr<RecordingPrinterSurface> m_printer;
    RecordingPrintProgress progress;
    ScriptedMessageBoxes boxes;
};

// The header of every page, for page n.
QStringList headerLog(int page)
{
    // The page number is right-aligned in five places, so page 1 prints as "Page：    1".
    QStringList log = { "font ＭＳ ゴシック 26 bold", "text 5900 1000 \"取引先　一覧表\"", "font ＭＳ ゴシック 10",
        QStringLiteral("text 15000 1000 \"Page：%1\"").arg(page, 5), "font ＭＳ ゴシック 11", "text 200 2300 \" No\"",
        "text 700 2300 \"　　　会　　社　　名\"", "text 5200 2300 \" 〒番号 \"",
        "text 6300 2300 \"　　　　　　　　住　　　　　　　　所\"", "text 13200 2300 \" 電 話 番 号\"",
        "text 14700 2300 \" ＦＡＸ番号\"" };
    // From 2220 to 10620 in steps of 400 gives 22 rules around 21 bands: the column heads and 20
    // rows.
    for (int y = 2220; y <= 10620; y += 400)
        log << QStringLiteral("line 150 %1 16150 %1 w1").arg(y);
    // Seven uprights bound the six columns.
    for (int x : { 150, 650, 5150, 6250, 13150, 14650, 16150 })
        log << QStringLiteral("line %1 2220 %1 10620 w1").arg(x);
    return log;
}

TEST_F(CustomerListReportTest, OneRowUnderTheHeaderOfPageOne)
{
    ASSERT_TRUE(print({ namedCustomer(7, "株式会社見本建設") }).ok());
    QStringList expected = { "document A4 landscape", "font ＭＳ ゴシック 10", "text 0 0 \"\"" };
    // The code is right-aligned in three places, so 7 prints as "  7".
    expected << headerLog(1)
             << QStringList { "text 200 2700 \"  7\"", "text 700 2700 \"株式会社見本建設\"", "text 5200 2700 \"100-7\"",
                    "text 6300 2700 \"東京都見本区7丁目　見本ビル7階\"", "text 13200 2700 \"03-0000-7\"",
                    "text 14700 2700 \"03-1111-7\"", "end" };
    EXPECT_EQ(printer().log(), expected);
    EXPECT_EQ(progress.events, QStringList({ "show", "page 1", "close" }));
    // 22 rules and 7 uprights: the 29 lines each page is expected to carry below.
    EXPECT_EQ(headerLog(1).filter("line").size(), 22 + 7);
}

TEST_F(CustomerListReportTest, TwentyRowsAPageAndANewPageOnlyForAnotherRow)
{
    struct Case {
        int rows;
        int pages;
        int rowsOnLastPage;
    } cases[] = { { 1, 1, 1 }, { 20, 1, 20 }, { 21, 2, 1 }, { 40, 2, 20 }, { 41, 3, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        freshPrinter();
        progress.events.clear();
        ASSERT_TRUE(print(namedCustomers(c.rows)).ok());
        ASSERT_EQ(printer().documents().size(), 1u);
        ASSERT_EQ(static_cast<int>(printer().documents()[0].pages.size()), c.pages);
        for (int page = 1; page <= c.pages; ++page) {
            SCOPED_TRACE(page);
            const int rows = page == c.pages ? c.rowsOnLastPage : 20;
            // Every page has its header; the rows run from y 2700 in steps of 400.
            EXPECT_EQ(textsAt(page, 1000).last(), QStringLiteral("Page：%1").arg(page, 5));
            EXPECT_EQ(printer().page(1, page).lines.size(), 29u);
            // The last row of a page is at 2300 + 400 * rows; for 20 rows that is 10300, and
            // nothing follows it.
            EXPECT_EQ(textsAt(page, 2300 + 400 * rows).size(), 6);
            EXPECT_TRUE(textsAt(page, 2300 + 400 * (rows + 1)).isEmpty());
            const int first = (page - 1) * 20 + 1;
            // namedCustomers numbers from 1, so the first name on page 2 is 取引先21.
            EXPECT_EQ(textsAt(page, 2700).value(1), QStringLiteral("取引先%1").arg(first));
        }
        QStringList pages = { "show" };
        for (int page = 1; page <= c.pages; ++page)
            pages << QStringLiteral("page %1").arg(page);
        // One "page n" event for each page, between show and close.
        EXPECT_EQ(progress.events, pages << "close");
    }
    // The 21st row is the first of page 2, at y 2700.
    freshPrinter();
    ASSERT_TRUE(print(namedCustomers(21)).ok());
    EXPECT_EQ(textsAt(2, 2700).value(0), QStringLiteral(" 21"));
}

TEST_F(CustomerListReportTest, MissingFieldsPrintNothingAndNamelessRowsAreLeftOut)
{
    Customer noAddress1 = namedCustomer(2);
    noAddress1.address1.reset();
    Customer noAddress2 = namedCustomer(3);
    noAddress2.address2.reset();
    Customer noOthers { 4, QStringLiteral("連絡先なし"), {}, {}, {}, {}, {} };
    Customer noName = namedCustomer(5);
    noName.name.reset();
    // The code-1 row has only a single full-width blank as its name and is left out, as is the
    // nameless code 5, so the first row printed is code 2.
    const std::vector<Customer> rows = { namedCustomer(1, QStringLiteral("　")), noAddress1, noAddress2, noOthers,
        noName, namedCustomer(6, QStringLiteral("　　")), namedCustomer(123), namedCustomer(1234), namedCustomer(0) };
    ASSERT_TRUE(print(rows).ok());
    // Without address 1 no address text is printed at all, even though address 2 is set.
    EXPECT_EQ(textsAt(1, 2700), QStringList({ "  2", "取引先2", "100-2", "03-0000-2", "03-1111-2" }));
    EXPECT_EQ(
        textsAt(1, 3100), QStringList({ "  3", "取引先3", "100-3", "東京都見本区3丁目　", "03-0000-3", "03-1111-3" }));
    EXPECT_EQ(textsAt(1, 3500), QStringList({ "  4", "連絡先なし" }));
    EXPECT_EQ(textsAt(1, 3900).value(1), "　　"); // two full-width blanks are a name
    EXPECT_EQ(textsAt(1, 4300).value(0), "123");
    EXPECT_EQ(textsAt(1, 4700).value(0), "1234"); // a longer code keeps every digit
    // Code 0 prints as three blanks.
    EXPECT_EQ(textsAt(1, 5100).value(0), "   ");
    EXPECT_TRUE(textsAt(1, 5500).isEmpty());

    // Every row left out: page 1 with its header and the empty table.
    freshPrinter();
    ASSERT_TRUE(print({ noName, namedCustomer(1, QStringLiteral("　")) }).ok());
    ASSERT_EQ(printer().documents().size(), 1u);
    // The empty text, the title and page number, and the six column heads.
    EXPECT_EQ(printer().page(1, 1).texts.size(), 1u + 2u + 6u);
}

TEST_F(CustomerListReportTest, NoRowGivesTheMessageAndNoPage)
{
    boxes.expect("印字データはありません");
    ASSERT_TRUE(print({}).ok());
    EXPECT_TRUE(printer().documents().empty());
    EXPECT_EQ(progress.events, QStringList({ "show", "close" }));
    ASSERT_EQ(boxes.shown().size(), 1u);
    // No title is passed with the message.
    EXPECT_FALSE(boxes.shown()[0].title.has_value()); // the program's title
}

TEST_F(CustomerListReportTest, ADocumentThePrinterRefusesIsReported)
{
    // When the printer refuses the document, the report returns its message as a failed status and
    // still closes the progress.
    printer().failNextDocument(QStringLiteral("プリンター「EPSON VP-4200」で印刷できませんでした。"));
    const Status status = print(namedCustomers(3));
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "プリンター「EPSON VP-4200」で印刷できませんでした。");
    EXPECT_EQ(progress.events.last(), "close");
}

} // namespace
} // namespace krm::customerprint
