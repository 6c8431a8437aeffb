#pragma once
// The report date of the weld lists' header, from the year, month and day boxes of the tally window, in the
// Western or the Japanese calendar.

#include <QDate>
#include <QString>

#include <optional>

namespace krm {

struct EraYear {
    QString era; // "令和"
    int year = 0; // 1 for the era's first year
};

// The era a date lies in, by the days the eras began: 令和 2019-05-01, 平成 1989-01-08, 昭和 1926-12-25,
// 大正 1912-07-30, 明治 from 1873-01-01 (the Western calendar's first day here). Nothing before that, nor for an
// invalid date.
std::optional<EraYear> japaneseEra(const QDate& date);

// The year text padded on the left with blanks to 4 characters, " 年 ", the month text padded to 2, " 月 ",
// the day text padded to 2 and " 日": "2024 年  5 月  7 日". The texts are printed as the boxes hold them
// (a longer text keeps its last characters, as a fixed-width field does).
QString westernDateLine(const QString& year, const QString& month, const QString& day);

// The era name, " ", the era year padded to 2, " 年 ", month and day as above: "令和  6 年  5 月  7 日". The
// era and its year are those of the date the boxes give. Boxes that give no date of an era (letters, a
// 13th month) print the Western line, which shows them as they are.
QString eraDateLine(const QString& year, const QString& month, const QString& day);

} // namespace krm
