#include "printing/ReportDate.h"

#include <array>

namespace krm {

namespace {

struct Era {
    QDate first; // first day counted here
    int firstYear; // the Western year of the era's year 1
    const char16_t* name;
};

// Newest first. The Meiji era began before the Western calendar was taken up; its years count from 1868.
const std::array<Era, 5> Eras = { {
    { QDate(2019, 5, 1), 2019, u"令和" },
    { QDate(1989, 1, 8), 1989, u"平成" },
    { QDate(1926, 12, 25), 1926, u"昭和" },
    { QDate(1912, 7, 30), 1912, u"大正" },
    { QDate(1873, 1, 1), 1868, u"明治" },
} };

QString padded(const QString& text, int width)
{
    return (QString(width, QLatin1Char(' ')) + text).right(width);
}

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<EraYear> japaneseEra(const QDate& date)
{
    if (!date.isValid())
        return std::nullopt;
    for (const Era& era : Eras) {
        if (date >= era.first)
            return EraYear { QString::fromUtf16(era.name), date.year() - era.firstYear + 1 };
    }
    return std::nullopt;
}

QString westernDateLine(const QString& year, const QString& month, const QString& day)
{
    return padded(year, 4) + QStringLiteral(" 年 ") + padded(month, 2) + QStringLiteral(" 月 ") + padded(day, 2)
        + QStringLiteral(" 日");
}

QString eraDateLine(const QString& year, const QString& month, const QString& day)
{
    const std::optional<int> y = wholeNumber(year);
    const std::optional<int> m = wholeNumber(month);
    const std::optional<int> d = wholeNumber(day);
    const std::optional<EraYear> era = y && m && d ? japaneseEra(QDate(*y, *m, *d)) : std::nullopt;
    if (!era)
        return westernDateLine(year, month, day);
    // The Western line with its year replaced by the era and its year.
    return era->era + u' ' + padded(QString::number(era->year), 2) + westernDateLine(QString(), month, day).mid(4);
}

} // namespace krm
