// The report date in the Western and the Japanese calendar.

#include "printing/ReportDate.h"

#include <gtest/gtest.h>

namespace krm {
namespace {

// Each pair of cases straddles an era boundary, so a boundary that is one day off fails one side
// of the pair. For example, 2019-04-30 must still be 平成 31 and 2019-05-01 must be 令和 1. Era years
// count from 1 in the calendar year an era begins: 1989 is 平成 1, so 1995 is 平成 7 and 2000 is 平成
// 12.
TEST(ReportDate, TheEraIsTheOneInForceOnThatDay)
{
    struct Case {
        QDate date;
        const char* era; // "" for none
        int year;
    } cases[] = {
        { QDate(2024, 5, 7), "令和", 6 },
        { QDate(2019, 5, 1), "令和", 1 },
        { QDate(2019, 4, 30), "平成", 31 },
        { QDate(2000, 1, 1), "平成", 12 },
        { QDate(1995, 6, 1), "平成", 7 },
        { QDate(1989, 1, 8), "平成", 1 },
        { QDate(1989, 1, 7), "昭和", 64 },
        { QDate(1926, 12, 25), "昭和", 1 },
        { QDate(1926, 12, 24), "大正", 15 },
        { QDate(1912, 7, 30), "大正", 1 },
        { QDate(1912, 7, 29), "明治", 45 },
        { QDate(1873, 1, 1), "明治", 6 },
        { QDate(1872, 12, 31), "", 0 },
        { QDate(), "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const std::optional<EraYear> era = japaneseEra(c.date);
        // A date with no era, whether before 1873 or invalid, is compared as no era name and year
        // 0.
        EXPECT_EQ(era ? era->era : QString(), QString::fromUtf8(c.era));
        EXPECT_EQ(era ? era->year : 0, c.year);
    }
}

// Both lines right-align the boxes as typed: the year fills four characters and the month and day
// fill two each, so "5" prints as " 5" and "ab" as "  ab". Leading zeros such as "05" are kept.
TEST(ReportDate, DateLinesPadTheBoxesOnTheLeft)
{
    // The era line swaps the four-wide year for the era name and a two-wide era year, but only
    // when the three boxes form a real date. Otherwise, as with month 13 or year "ab", it prints
    // the same text as the Western line.
    struct Case {
        const char* year;
        const char* month;
        const char* day;
        const char* western;
        const char* era;
    } cases[] = {
        { "2024", "5", "7", "2024 年  5 月  7 日", "令和  6 年  5 月  7 日" },
        { "2019", "4", "30", "2019 年  4 月 30 日", "平成 31 年  4 月 30 日" },
        { "2019", "05", "01", "2019 年 05 月 01 日", "令和  1 年 05 月 01 日" },
        { "2000", "12", "31", "2000 年 12 月 31 日", "平成 12 年 12 月 31 日" },
        { "1995", "1", "9", "1995 年  1 月  9 日", "平成  7 年  1 月  9 日" },
        // Boxes that give no date print as they are.
        { "", "", "", "     年    月    日", "     年    月    日" },
        { "ab", "5", "7", "  ab 年  5 月  7 日", "  ab 年  5 月  7 日" },
        { "2024", "13", "1", "2024 年 13 月  1 日", "2024 年 13 月  1 日" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.western);
        const QString year = QString::fromUtf8(c.year);
        const QString month = QString::fromUtf8(c.month);
        const QString day = QString::fromUtf8(c.day);
        EXPECT_EQ(westernDateLine(year, month, day), QString::fromUtf8(c.western));
        EXPECT_EQ(eraDateLine(year, month, day), QString::fromUtf8(c.era));
    }
}

} // namespace
} // namespace krm
