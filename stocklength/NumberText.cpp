/*
 * Converts between the decimal values of the number boxes and their text, and applies the
 * stock-length rule. formatNumber rounds a value, groups its whole digits and adds the fraction
 * its picture asks for. formatNumberInput reuses trimBlanks, comma removal and formatNumber to
 * rebuild a box before a key lands, and caretAfterReformat then puts the caret back. textBoxValue,
 * plainNumber and wholeLength read box text in rising strictness. validStockTenths and
 * stockMillimetres turn metres into the stored count, sharing only two function-local constants.
 */
#include "stocklength/NumberText.h"

#include <algorithm>

namespace krm::stocklength {
namespace {

// Works on bare digits, since the sign is added afterwards; a comma goes before each digit that
// has a multiple of three digits after it, so "1234567" becomes "1,234,567".
QString groupThousands(const QString& digits)
{
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits.at(i);
    }
    return grouped;
}

bool dropsCommas(int key)
{
    return (key >= '0' && key <= '9') || key == '.' || key == ',' || key == KeyEnter || key == KeyBackspace;
}

} // namespace

QString formatNumber(const DecimalNumber& value, Picture picture)
{
    // The pictures with a decimal round to one place, the others to whole numbers, so 4.52 shows
    // as "4.5" or "5".
    const bool oneDecimal = picture == Picture::PointOptionalDecimal || picture == Picture::OneDecimal
        || picture == Picture::GroupedOneDecimal;
    const DecimalNumber shown = value.rounded(oneDecimal ? 1 : 0, DecimalNumber::Rounding::HalfAwayFromZero);
    QString integer = shown.integerDigits();
    // Only Hashes keeps an empty whole part, which is how it shows nothing for zero.
    if (integer.isEmpty() && picture != Picture::Hashes)
        integer = QStringLiteral("0");
    if (picture != Picture::OneDecimal)
        integer = groupThousands(integer);

    // The sign is read from the rounded value, so the rounding decides whether a minus is shown.
    QString text = shown.isNegative() ? QStringLiteral("-") + integer : integer;
    switch (picture) {
    case Picture::Hashes:
    case Picture::Grouped:
        break;
    case Picture::PointOptionalDecimal:
        // The fraction may be empty, which leaves a lone point: 4 shows as "4.".
        text += QLatin1Char('.') + shown.fractionDigits();
        break;
    case Picture::OneDecimal:
    case Picture::GroupedOneDecimal:
        text += QLatin1Char('.') + (shown.fractionDigits().isEmpty() ? QStringLiteral("0") : shown.fractionDigits());
        break;
    }
    return text;
}

QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only the ASCII space is trimmed; tabs and other blanks stay.
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

DecimalNumber textBoxValue(const QString& text)
{
    return DecimalNumber::leading(trimBlanks(text).remove(QLatin1Char(',')));
}

QString formatNumberInput(const QString& boxText, bool hasSelection, int key)
{
    // A selection is replaced by the key, so reformatting starts from empty; Enter keeps the text.
    const QString text = hasSelection && key != KeyEnter ? QString() : boxText;
    // A dropped key returns before any trimming, so the text is returned exactly as it was.
    if (key == KeyDropped)
        return text;
    QString s = trimBlanks(text);
    if (dropsCommas(key))
        s.remove(QLatin1Char(','));
    // "1,234" with the key '5' loses its commas to "1234", has no point and comes back as "1,234".
    const Picture picture = s.contains(QLatin1Char('.')) ? Picture::PointOptionalDecimal : Picture::Hashes;
    return formatNumber(DecimalNumber::leading(s), picture);
}

std::optional<int> validStockTenths(const DecimalNumber& metres)
{
    // Built once, on the first call.
    static const DecimalNumber lowest = *DecimalNumber::parse(u"3.5");
    static const DecimalNumber highest = DecimalNumber::fromInteger(12);
    if (metres < lowest || metres > highest)
        return std::nullopt;
    // 4.52 gives 45.2, rounded to 45, a multiple of five, so 45; 4.55 gives 45.5, which rounds
    // half to even to 46 and is refused.
    const std::optional<qint64> tenths = metres.scaled(1).toInteger(DecimalNumber::Rounding::HalfEven);
    if (!tenths || *tenths % 5 != 0)
        return std::nullopt;
    return int(*tenths);
}

std::optional<qint64> stockMillimetres(const DecimalNumber& metres)
{
    const std::optional<int> tenths = validStockTenths(metres);
    if (!tenths)
        return std::nullopt;
    return qint64(*tenths) * 100;
}

std::optional<DecimalNumber> plainNumber(const QString& text, Decimals decimals)
{
    // The commas are dropped before the scan, so only digits, and where allowed one point, decide.
    const QString digits = trimBlanks(text).remove(QLatin1Char(','));
    bool anyDigit = false;
    bool point = false;
    for (const QChar c : digits) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            anyDigit = true;
        } else if (c == QLatin1Char('.') && decimals == Decimals::Allowed && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    return DecimalNumber::leading(digits);
}

std::optional<DecimalNumber> wholeLength(const QString& text)
{
    const std::optional<DecimalNumber> length = plainNumber(text, Decimals::None);
    if (!length || *length < DecimalNumber::fromInteger(1))
        return std::nullopt;
    return length;
}

QChar halfWidthNumberCharacter(QChar c)
{
    // The full-width digits are contiguous, so their offset from the full-width zero is the digit.
    if (c >= QChar(0xFF10) && c <= QChar(0xFF19))
        return QChar(u'0' + (c.unicode() - 0xFF10));
    if (c == QChar(0xFF0E))
        return QLatin1Char('.');
    if (c == QChar(0xFF0C))
        return QLatin1Char(',');
    return c;
}

int caretAfterReformat(const QString& before, int caret, const QString& after)
{
    // Counts the non-comma characters left of the caret: in "1,234" with the caret after "1,2"
    // that is 2.
    int kept = 0;
    for (int i = 0; i < std::min(caret, int(before.size())); ++i) {
        if (before.at(i) != QLatin1Char(','))
            ++kept;
    }
    int position = 0;
    // Steps through the new text until that many non-comma characters are passed: in "1234" the
    // caret lands at 2, still after the "2".
    while (kept > 0 && position < after.size()) {
        if (after.at(position) != QLatin1Char(','))
            --kept;
        ++position;
    }
    return position;
}

} // namespace krm::stocklength
