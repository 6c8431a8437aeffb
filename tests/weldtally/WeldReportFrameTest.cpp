// The page frame of the weld lists on a recording printer: the header of a first and of a continuation page,
// the project name in its three forms, the report date in both calendars, the captions, the rules and memos.

#include "tests/weldtally/WeldReportTestSupport.h"

#include <gtest/gtest.h>

namespace krm::weldtally {
namespace {

using testing::ReportFixture;
using testing::ReportRow;

TEST(WeldReportFrameTest, TheHeaderOfAFirstPageAndTheRulesOfItsTable)
{
    ReportFixture report(testing::rowWithKinds(3));
    report.source.memo1 = QStringLiteral("メモ一");
    report.source.memo2 = QString();
    WeldReportFrame frame(report.printer, report.state, report.source, report.choices);
    frame.Print_FirstPageHeader(QStringLiteral("題"), 0);
    EXPECT_EQ(2444, report.state.PrintY);
    EXPECT_EQ(0, report.state.TableBottomY);
    EXPECT_EQ(370, report.state.PrintRowHeight);
    EXPECT_EQ(10, report.printer.font().size);
    EXPECT_FALSE(report.printer.font().bold);
    EXPECT_EQ(10, report.printer.lineWidth());
    report.state.TableBottomY = 2839;
    report.state.LastRowBottomY = 2814;
    frame.Print_TableRules(report.grid.totalsRow(), 1);
    ASSERT_TRUE(report.printer.endDocument().ok());
    EXPECT_EQ((QStringList {
                  "document A4 portrait",
                  "font ＭＳ ゴシック 18 bold",
                  "text 6000 567 \"題\"",
                  "line 5620 927 11386.5 927 w5",
                  "font ＭＳ ゴシック 14",
                  "text 960 1380 \"工事名  本町ビル\"",
                  "line 960 1660 7764 1660 w5",
                  "font ＭＳ ゴシック 10",
                  "text 13000 1450 \"2024 年  5 月  7 日\"",
                  "line 12900 1660 15300 1660 w2",
                  "font ＭＳ ゴシック 12",
                  "text 13000 11000 \"見本鉄筋工業\"",
                  "line 13000 11240 15900 11240 w3",
                  "line 650 1985 16000 1985 w10",
                  "text 3220 2084 \"D19\"",
                  "text 3940 2084 \"D19-22\"",
                  "text 4860 2084 \"D19-25\"", // 200 to the left: a caption of 6 characters
                  "text 13900 2084 \"　　合　　　計　\"",
                  "font ＭＳ ゴシック 11",
                  "text 1650 2084 \"階\"",
                  "line 650 2444 16000 2444 w10",
                  "line 650 1985 650 2839 w10",
                  "line 1400 2444 1400 2814 w3",
                  "line 2890 1985 2890 2839 w10",
                  "line 3810 1985 3810 2839 w3",
                  "line 4730 1985 4730 2839 w3",
                  "line 5650 1985 5650 2839 w3",
                  "line 6570 1985 6570 2839 w3",
                  "line 7490 1985 7490 2839 w3",
                  "line 8410 1985 8410 2839 w3",
                  "line 9330 1985 9330 2839 w3",
                  "line 10250 1985 10250 2839 w3",
                  "line 11170 1985 11170 2839 w3",
                  "line 12090 1985 12090 2839 w3",
                  "line 13010 1985 13010 2839 w3",
                  "line 13930 1985 13930 2839 w10",
                  "line 14965 2444 14965 2839 w10",
                  "line 16000 1985 16000 2839 w10",
                  "font ＭＳ ゴシック 10",
                  "text 650 2931.5 \"メモ一\"",
                  "text 650 3116.5 \"\"",
                  "end",
              }),
        report.printer.log());
}

TEST(WeldReportFrameTest, TheProjectNameInItsThreeForms)
{
    struct Case {
        const char* what;
        QString longName;
        bool continuation;
        QStringList lines; // the texts of the project block
        QString rule;
    };
    const QString twentyFive = QString(25, QChar(0x3042));
    const QString forty = twentyFive + QString(15, QChar(0x3044));
    const Case cases[] = {
        { "no long name", "", false, { "text 960 1380 \"工事名  本町ビル\"" }, "line 960 1660 7764 1660 w5" },
        { "25 characters on a first page", twentyFive, false, { "text 960 1380 \"工事名  " + twentyFive + "\"" },
            "line 960 1660 9465 1660 w5" },
        { "25 characters on a continuation page", twentyFive, true,
            { "text 960 1150 \"工事名  " + twentyFive + "\"", "text 0 1430 \"               \"" },
            "line 960 1710 9465 1710 w5" },
        { "40 characters", forty, false,
            { "text 960 1150 \"工事名  " + twentyFive + "\"", "text 0 1430 \"               " + forty.mid(25) + "\"" },
            "line 960 1710 9465 1710 w5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportFixture report(testing::rowWithKinds(1));
        report.source.longProjectName = c.longName;
        WeldReportFrame frame(report.printer, report.state, report.source, report.choices);
        frame.Print_FirstPageHeader(QStringLiteral("題"), 0);
        if (c.continuation) {
            report.printer.newPage();
            frame.Print_PageHeader(QStringLiteral("題"), 1);
        }
        ASSERT_TRUE(report.printer.endDocument().ok());
        const QStringList log = report.printer.documents().back().pages.back().log;
        const qsizetype block = log.indexOf("font ＭＳ ゴシック 14");
        ASSERT_GE(block, 0);
        EXPECT_EQ(c.lines, log.mid(block + 1, c.lines.size()));
        EXPECT_EQ(c.rule, log.at(block + 1 + c.lines.size()));
    }
}

TEST(WeldReportFrameTest, TheReportDateInBothCalendars)
{
    struct Case {
        QString year, month, day;
        ReportCalendar calendar;
        QString text;
        QString rule;
    };
    const Case cases[] = {
        { "2024", "5", "7", ReportCalendar::Western, "text 13000 1450 \"2024 年  5 月  7 日\"",
            "line 12900 1660 15300 1660 w2" },
        { "2024", "5", "7", ReportCalendar::Japanese, "text 12800 1450 \"令和  6 年  5 月  7 日\"",
            "line 12700 1660 15500 1660 w2" },
        { "2019", "4", "30", ReportCalendar::Japanese, "text 12800 1450 \"平成 31 年  4 月 30 日\"",
            "line 12700 1660 15500 1660 w2" },
        { "2019", "5", "1", ReportCalendar::Japanese, "text 12800 1450 \"令和  1 年  5 月  1 日\"",
            "line 12700 1660 15500 1660 w2" },
        { "令和", "5", "1", ReportCalendar::Western, "text 13000 1450 \"  令和 年  5 月  1 日\"",
            "line 12900 1660 15300 1660 w2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ReportFixture report(testing::rowWithKinds(1));
        report.source.year = c.year;
        report.source.month = c.month;
        report.source.day = c.day;
        report.choices.calendar = c.calendar;
        WeldReportFrame frame(report.printer, report.state, report.source, report.choices);
        frame.Print_FirstPageHeader(QStringLiteral("題"), 0);
        ASSERT_TRUE(report.printer.endDocument().ok());
        const QStringList log = report.printer.log();
        const qsizetype date = log.indexOf(c.text);
        ASSERT_GE(date, 0) << log.join(u'\n').toStdString();
        EXPECT_EQ(c.rule, log.at(date + 1));
    }
}

TEST(WeldReportFrameTest, CaptionsOfTheKindsInUseOrOfTheColumnsShown)
{
    // Fourteen kinds in use: twelve captions, the twelfth 11 columns on (200 less for a 6-character caption).
    ReportFixture report(testing::rowWithKinds(14));
    WeldReportFrame frame(report.printer, report.state, report.source, report.choices);
    frame.Print_FirstPageHeader(QStringLiteral("題"), 0);
    report.printer.newPage();
    // A continuation header of a second pass starts after the twelfth kind.
    frame.Print_PageHeader(QStringLiteral("題"), 15);
    report.source.displayOption = 1;
    report.source.visibleCountColumns = { 3, 6, 9 };
    report.printer.newPage();
    frame.Print_FirstPageHeader(QStringLiteral("題"), 12);
    ASSERT_TRUE(report.printer.endDocument().ok());
    const auto captions = [&report](int page) {
        QStringList texts;
        for (const auto& text : report.printer.page(1, page).texts) {
            if (text.y == 2084 && text.x >= 3000 && text.x < 13900)
                texts << QStringLiteral("%1@%2").arg(text.text).arg(text.x);
        }
        return texts;
    };
    const QStringList first = captions(1);
    EXPECT_EQ(12, first.size());
    EXPECT_EQ(QStringLiteral("D19@3220"), first.front());
    EXPECT_EQ(QStringLiteral("D29-35@13140"), first.back()); // 3220 + 11 × 920 - 200
    EXPECT_EQ((QStringList { "D32@3220", "D32-35@3940" }), captions(2));
    EXPECT_EQ((QStringList { "D19@3220", "D22@4140", "D25@5060" }), captions(3));
}

} // namespace
} // namespace krm::weldtally
