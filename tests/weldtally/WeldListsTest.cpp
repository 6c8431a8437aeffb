// The two weld lists on a recording printer: which rows land on which page, the passes of more than twelve
// kinds, totals only in the last pass, page numbers, numbers on their right edges, floor labels.

#include "tests/weldtally/WeldReportTestSupport.h"

#include "weldtally/FloorPartWeldList.h"
#include "weldtally/FloorWeldList.h"

#include <gtest/gtest.h>

namespace krm::weldtally {
namespace {

using testing::floorsOfParts;
using testing::ReportFixture;
using testing::ReportRow;
using testing::rowWithKinds;

// The texts printed at x on a page, in order.
QStringList textsAt(const ReportFixture& report, int page, double x)
{
    QStringList texts;
    for (const auto& text : report.printer.page(1, page).texts) {
        if (text.x == x)
            texts << text.text;
    }
    return texts;
}

// The part names "部位<n>" of the rows of a page, and the floor labels of the per-floor list.
QStringList partsOn(const ReportFixture& report, int page)
{
    return textsAt(report, page, 1600);
}

QStringList floorsOn(const ReportFixture& report, int page)
{
    return textsAt(report, page, 1250);
}

// Floors 1 .. count of one part each; part n on floor n.
std::vector<ReportRow> floorsOfOnePart(int count)
{
    std::vector<ReportRow> rows;
    for (int floor = 1; floor <= count; ++floor)
        rows.push_back({ floor, floor, { { 3, floor } } });
    return rows;
}

QStringList partNames(int from, int to)
{
    QStringList names;
    for (int part = from; part <= to; ++part)
        names << QStringLiteral("部位%1").arg(part);
    return names;
}

TEST(FloorPartWeldListTest, PageBreaksOfTheRows)
{
    struct Case {
        const char* what;
        std::vector<ReportRow> rows;
        std::vector<int> rowsPerPage;
    };
    const Case cases[] = {
        { "20 rows: two rows after the 18th stay on the page", floorsOfOnePart(20), { 20 } },
        { "21 rows: three rows after the 18th go to the next page", floorsOfOnePart(21), { 18, 3 } },
        { "40 rows in floors of 3 parts: the 18th row ends a floor", floorsOfParts(14, 3), { 18, 18, 4 } },
        { "40 rows in floors of 4 parts: the floor goes on to the 20th row", floorsOfParts(10, 4), { 20, 20 } },
        { "a floor of 30 parts breaks after 21 rows", floorsOfParts(1, 30), { 21, 9 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ReportRow> rows = c.rows;
        rows.resize(std::min<size_t>(rows.size(), 40));
        ReportFixture report(rows);
        ASSERT_EQ(static_cast<int>(c.rowsPerPage.size()), report.printFloorPartList());
        int printed = 0;
        for (size_t page = 0; page < c.rowsPerPage.size(); ++page) {
            SCOPED_TRACE(page + 1);
            const QStringList parts = partsOn(report, static_cast<int>(page) + 1);
            EXPECT_EQ(c.rowsPerPage[page], parts.size());
            printed += static_cast<int>(parts.size());
            // A page ended by a break carries its number; with more than one page the last carries one too.
            EXPECT_EQ(c.rowsPerPage.size() > 1 ? std::optional<QString>(QString::number(page + 1)) : std::nullopt,
                report.pageNumber(static_cast<int>(page) + 1));
        }
        EXPECT_EQ(static_cast<int>(rows.size()), printed);
        EXPECT_TRUE(report.holds(static_cast<int>(c.rowsPerPage.size()), QStringLiteral("合　 計")));
        // Every row stays above the memo lines and the page number.
        for (const auto& page : report.printer.documents().back().pages) {
            for (const auto& text : page.texts) {
                if (text.x == 1600) {
                    EXPECT_LT(text.y, 10700) << text.text.toStdString();
                }
            }
        }
    }
}

TEST(FloorPartWeldListTest, TheRowsOfAPageAndTheirTexts)
{
    std::vector<ReportRow> rows = floorsOfParts(7, 3); // 21 rows
    rows[0].counts = { { 3, 12345 }, { 6, 7 } };
    ReportFixture report(rows);
    report.source.displayOption = 0;
    ASSERT_EQ(2, report.printFloorPartList());
    QStringList firstPage;
    for (int floor = 0; floor < 6; ++floor)
        firstPage << partNames(1, 3);
    EXPECT_EQ(firstPage, partsOn(report, 1));
    EXPECT_EQ(partNames(1, 3), partsOn(report, 2));

    // The first row: its floor label right-aligned at 1350, its counts at their right edges, its row total
    // at 14900; the floor total on the floor's last row at 15900.
    const auto label = report.find(1, QStringLiteral("１階"));
    ASSERT_TRUE(label);
    EXPECT_EQ(1350 - 400, label->x);
    EXPECT_EQ(2544, label->y);
    const auto count = report.find(1, QStringLiteral("12,345"));
    ASSERT_TRUE(count);
    EXPECT_EQ(3620 - 600, count->x);
    const auto seven = report.find(1, QStringLiteral("7"));
    ASSERT_TRUE(seven);
    EXPECT_EQ(4540 - 100, seven->x); // the second kind in use, D22
    const auto rowTotal = report.find(1, QStringLiteral("12,352"));
    ASSERT_TRUE(rowTotal);
    EXPECT_EQ(14900 - 600, rowTotal->x);
    EXPECT_EQ(2544, rowTotal->y);
    const auto floorTotal = report.find(1, QStringLiteral("12,354"));
    ASSERT_TRUE(floorTotal);
    EXPECT_EQ(15900 - 600, floorTotal->x);
    EXPECT_EQ(2544 + 2 * 370, floorTotal->y);
    // Continuing rows carry blank labels, full width.
    EXPECT_TRUE(report.holds(1, QStringLiteral("　　　")));
    // The continuation page repeats the header and the captions.
    EXPECT_TRUE(report.holds(2, floorPartListTitle()));
    EXPECT_TRUE(report.holds(2, QStringLiteral("D19")));
    EXPECT_EQ(QStringLiteral("7階"), report.grid.floorLabel(18));
    EXPECT_TRUE(report.holds(2, QStringLiteral("７階")));
}

TEST(FloorPartWeldListTest, AFloorBrokenAcrossPagesKeepsItsLabelAndItsFrame)
{
    // A floor of 25 parts from the top of page 1: 21 rows there, the other 4 on page 2, then floor 2.
    std::vector<ReportRow> rows = floorsOfParts(2, 25);
    rows.resize(27);
    ReportFixture report(rows);
    ASSERT_EQ(2, report.printFloorPartList());
    EXPECT_EQ(partNames(1, 21), partsOn(report, 1));
    // The first row of page 2 carries the floor's label again, the floor's other rows stay blank.
    const auto again = report.find(2, QStringLiteral("１階"));
    ASSERT_TRUE(again);
    EXPECT_EQ(2544, again->y);
    EXPECT_EQ(1350 - 400, again->x);
    const auto second = report.find(2, QStringLiteral("２階"));
    ASSERT_TRUE(second);
    EXPECT_EQ(2544 + 4 * 370, second->y);

    // Page 1's table is closed across its full width under the last row, as page 2's is under the totals.
    const double bottom = 2444 + 21 * 370 - 25;
    bool closed = false;
    for (const auto& line : report.printer.page(1, 1).lines)
        closed = closed || (line.y1 == bottom && line.y2 == bottom && line.x1 == 650 && line.x2 == 16000);
    EXPECT_TRUE(closed);
    // The vertical rules of page 1 end there too.
    int bordersToBottom = 0;
    for (const auto& line : report.printer.page(1, 1).lines) {
        if ((line.x1 == 650 || line.x1 == 16000) && line.x1 == line.x2 && line.y2 == bottom)
            ++bordersToBottom;
    }
    EXPECT_EQ(2, bordersToBottom);
}

TEST(FloorPartWeldListTest, AWideFloorLabelIsFittedInsideItsColumn)
{
    ReportFixture report({ { -12, 1, { { 3, 1 } } }, { 100, 1, { { 3, 1 } } }, { 12, 1, { { 3, 1 } } } });
    ASSERT_EQ(1, report.printFloorPartList());
    for (const char* label : { "－１２階", "１００階" }) {
        SCOPED_TRACE(label);
        const auto text = report.find(1, QString::fromUtf8(label));
        ASSERT_TRUE(text);
        EXPECT_LT(text->font.size, 10);
        // Right-aligned at 1350 and clear of the left border and its thick rule.
        report.printer.setFontSize(text->font.size);
        EXPECT_NEAR(1350, text->x + report.printer.textWidth(text->text), 1);
        EXPECT_GE(text->x, 650 + 30);
    }
    const auto narrow = report.find(1, QStringLiteral("１２階"));
    ASSERT_TRUE(narrow);
    EXPECT_EQ(10, narrow->font.size);
    EXPECT_EQ(1350 - 600, narrow->x);
}

TEST(FloorPartWeldListTest, MoreThanTwelveKindsPrintInTwoPasses)
{
    for (int kinds : { 12, 13 }) {
        SCOPED_TRACE(kinds);
        ReportFixture report(rowWithKinds(kinds));
        const int pages = report.printFloorPartList();
        const QString grand = countText(report.grid.number(1, tallycol::RowTotal));
        if (kinds == 12) {
            ASSERT_EQ(1, pages);
            EXPECT_TRUE(report.holds(1, grand));
            EXPECT_FALSE(report.pageNumber(1));
            continue;
        }
        ASSERT_EQ(2, pages);
        EXPECT_EQ(1, report.state.LastPass);
        // The first pass: the first twelve kinds, no totals; the second: the 13th kind at position 1 with the
        // totals, under a first-page header whose captions start at it.
        EXPECT_FALSE(report.holds(1, grand));
        EXPECT_TRUE(report.holds(1, QStringLiteral("D29-35")));
        EXPECT_FALSE(report.holds(1, QStringLiteral("D32")));
        EXPECT_TRUE(report.holds(2, grand));
        const auto caption = report.find(2, QStringLiteral("D32"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(3220, caption->x);
        const auto thirteenth = report.find(2, QStringLiteral("13"));
        ASSERT_TRUE(thirteenth);
        EXPECT_EQ(3620 - 200, thirteenth->x);
        EXPECT_TRUE(report.holds(2, QStringLiteral("１階")));
        // Two passes of one page each: no page number at all.
        EXPECT_FALSE(report.pageNumber(1));
        EXPECT_FALSE(report.pageNumber(2));
    }
}

TEST(FloorPartWeldListTest, SingleDiametersShowTheColumnsOfTheGrid)
{
    std::vector<ReportRow> rows = rowWithKinds(14);
    rows.push_back({ 2, 1, { { 4, 5 } } });
    ReportFixture report(rows);
    report.source.displayOption = 1;
    report.source.visibleCountColumns = { 3, 6, 9, 12, 15, 18, 21, 23, 25 };
    ASSERT_EQ(1, report.printFloorPartList());
    EXPECT_TRUE(report.holds(1, QStringLiteral("D51")));
    EXPECT_FALSE(report.holds(1, QStringLiteral("D19-22")));
    const auto d25 = report.find(1, QStringLiteral("D25"));
    ASSERT_TRUE(d25);
    EXPECT_EQ(3220 + 2 * 920, d25->x);
}

TEST(FloorWeldListTest, FloorsPerPage)
{
    struct Case {
        int floors;
        std::vector<int> floorsPerPage;
    };
    const Case cases[] = { { 21, { 21 } }, { 22, { 22 } }, { 23, { 21, 2 } }, { 30, { 21, 9 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floors);
        ReportFixture report(floorsOfOnePart(c.floors));
        ASSERT_EQ(static_cast<int>(c.floorsPerPage.size()), report.printFloorList());
        for (size_t page = 0; page < c.floorsPerPage.size(); ++page)
            EXPECT_EQ(c.floorsPerPage[page], floorsOn(report, static_cast<int>(page) + 1).size());
        if (c.floorsPerPage.size() > 1) {
            EXPECT_EQ(std::optional<QString>("1"), report.pageNumber(1));
            EXPECT_EQ(std::optional<QString>("2"), report.pageNumber(2));
            EXPECT_TRUE(report.holds(2, floorListTitle()));
        } else {
            EXPECT_FALSE(report.pageNumber(1));
        }
    }
}

TEST(FloorWeldListTest, ARowSumsTheFloorsPartsAndTheSecondPassCountsItsPageFromZero)
{
    // 22 floors and 13 kinds: each pass fits on one page, the second as well as the first.
    std::vector<ReportRow> rows = floorsOfParts(22, 1);
    rows[0].counts = rowWithKinds(13)[0].counts;
    rows.insert(rows.begin() + 1, { 1, 2, { { 3, 4 } } });
    ReportFixture report(rows);
    ASSERT_EQ(2, report.printFloorList());
    EXPECT_EQ(22, floorsOn(report, 1).size());
    EXPECT_EQ(22, floorsOn(report, 2).size());
    EXPECT_FALSE(report.pageNumber(1));
    EXPECT_FALSE(report.pageNumber(2));
    // Floor 1 sums its two parts: D19 1 + 4, and its total only in the last pass.
    const auto d19 = report.find(1, QStringLiteral("5"));
    ASSERT_TRUE(d19);
    EXPECT_EQ(3620 - 100, d19->x);
    EXPECT_EQ(2544, d19->y);
    const QString floorTotal = countText(report.grid.number(1, tallycol::FloorTotal));
    EXPECT_EQ(QStringLiteral("95"), floorTotal);
    EXPECT_FALSE(report.holds(1, floorTotal));
    const auto total = report.find(2, floorTotal);
    ASSERT_TRUE(total);
    EXPECT_EQ(15400 - 200, total->x);
}

TEST(FloorWeldListTest, ZerosByTheDisplayOption)
{
    const std::vector<ReportRow> rows = { { 1, 1, { { 3, 2 } } }, { 2, 1, { { 6, 3 } } } };
    for (int option : { 0, 1 }) {
        SCOPED_TRACE(option);
        ReportFixture report(rows);
        report.source.displayOption = option;
        report.source.visibleCountColumns = { 3, 6, 9 };
        report.printFloorList();
        int zeros = 0;
        for (const auto& text : report.printer.page(1, 1).texts)
            zeros += text.text == QStringLiteral("0") ? 1 : 0;
        // Option 1: each floor shows 0 in its two kinds without joints; the totals row leaves D25 blank.
        EXPECT_EQ(option == 1 ? 4 : 0, zeros);
    }
}

TEST(FloorWeldListTest, FloorLabels)
{
    struct Case {
        qint64 code;
        const char* label;
    };
    const Case cases[] = {
        { -9, "基　礎　階" },
        { 0, "基　礎　階" },
        { 76, "Ｒ　　　階" },
        { 77, "Ｐ　Ｈ　階" },
        { 78, "階　無　し" },
        { 99, "合　　　計" },
        { 3, "　　３　階" },
        { 12, "１　２　階" },
        { -5, "－　５　階" },
        { -12, "－１２　階" },
        { 100, "１００　階" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromUtf8(c.label), Get_FloorLabel(c.code)) << c.code;
}

} // namespace
} // namespace krm::weldtally
