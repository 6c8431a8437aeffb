#include "office/TextNumbers.h"

#include <algorithm>
#include <limits>

namespace krm {

qint64 leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const int digit = text.at(i).unicode() - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

qint32 roundedLeadingNumber(const QString& text)
{
    QString digits;
    QString fraction;
    bool negative = false;
    bool signSeen = false;
    bool pointSeen = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (!signSeen && digits.isEmpty() && !pointSeen && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            negative = c == QLatin1Char('-');
            signSeen = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (pointSeen ? fraction : digits) += c;
        } else if (c == QLatin1Char('.') && !pointSeen) {
            pointSeen = true;
        } else {
            break;
        }
    }
    constexpr qint64 Limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 whole = 0;
    for (const QChar c : digits) {
        whole = whole * 10 + (c.unicode() - '0');
        if (whole > Limit)
            break;
    }
    // Above a half goes up, a half goes to the even number.
    if (!fraction.isEmpty() && fraction.at(0) >= QLatin1Char('5')) {
        const bool moreThanHalf = fraction.at(0) > QLatin1Char('5')
            || std::any_of(fraction.begin() + 1, fraction.end(), [](QChar c) { return c != QLatin1Char('0'); });
        if (moreThanHalf || whole % 2 == 1)
            ++whole;
    }
    const qint64 value = negative ? -whole : whole;
    return static_cast<qint32>(
        std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

bool isProjectNumberText(const QString& text)
{
    if (text.isEmpty() || text.size() > 3)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace krm
