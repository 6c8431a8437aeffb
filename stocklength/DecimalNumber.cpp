/*
 * Holds decimal numbers as digit strings plus a sign: integer digits without leading zeros and
 * fraction digits without trailing zeros. Every value therefore has one form, and zero is empty
 * digits with no sign. Text is read by leading and parse through readNumber. Addition pads both
 * operands to equal-length digit strings and adds or subtracts them digit by digit, while rounding
 * and scaling move the decimal point within the joined digits. Every result is built through the
 * constructor, which restores the normal form.
 */
#include "stocklength/DecimalNumber.h"

#include <algorithm>
#include <limits>

namespace krm::stocklength {
namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Only spaces and tabs count as blanks.
qsizetype skipBlanks(QStringView text, qsizetype i)
{
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    return i;
}

// Magnitudes below are digit strings of equal length (the caller pads them).
QString addDigits(const QString& a, const QString& b)
{
    // The sum is one digit longer than the inputs to hold the final carry: "95" plus "07" gives
    // "102".
    QString sum(a.size() + 1, QLatin1Char('0'));
    int carry = 0;
    for (qsizetype i = a.size() - 1; i >= 0; --i) {
        const int digit = (a.at(i).unicode() - '0') + (b.at(i).unicode() - '0') + carry;
        sum[i + 1] = QChar('0' + digit % 10);
        carry = digit / 10;
    }
    sum[0] = QChar('0' + carry);
    return sum;
}

// a >= b.
QString subtractDigits(const QString& a, const QString& b)
{
    QString difference(a.size(), QLatin1Char('0'));
    int borrow = 0;
    for (qsizetype i = a.size() - 1; i >= 0; --i) {
        // A negative digit borrows ten from the next place: "100" minus "001" gives "099". The
        // caller must pass a >= b, or the last borrow is lost.
        int digit = (a.at(i).unicode() - '0') - (b.at(i).unicode() - '0') - borrow;
        borrow = digit < 0 ? 1 : 0;
        difference[i] = QChar('0' + digit + 10 * borrow);
    }
    return difference;
}

// One more in the last place: "129" -> "130", "99" -> "100".
QString incrementDigits(const QString& digits)
{
    QString result = digits;
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        if (result.at(i) != QLatin1Char('9')) {
            result[i] = QChar(result.at(i).unicode() + 1);
            return result;
        }
        result[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + result;
}

std::strong_ordering compareMagnitudes(
    const QString& integerA, const QString& fractionA, const QString& integerB, const QString& fractionB)
{
    // Integer parts carry no leading zeros, so the longer one is the larger. Parts of equal length
    // compare as text, and missing fraction digits count as zeros.
    if (integerA.size() != integerB.size())
        return integerA.size() <=> integerB.size();
    if (const int order = integerA.compare(integerB); order != 0)
        return order <=> 0;
    const qsizetype length = std::max(fractionA.size(), fractionB.size());
    for (qsizetype i = 0; i < length; ++i) {
        const QChar a = i < fractionA.size() ? fractionA.at(i) : QLatin1Char('0');
        const QChar b = i < fractionB.size() ? fractionB.at(i) : QLatin1Char('0');
        if (a != b)
            return a.unicode() <=> b.unicode();
    }
    return std::strong_ordering::equal;
}

// Reads sign, digits, point and digits from position i on; false when no digit was read.
bool readNumber(QStringView text, qsizetype& i, bool& negative, QString& integer, QString& fraction)
{
    negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text.at(i)); ++i) {
        integer += text.at(i);
        anyDigit = true;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        qsizetype j = i + 1;
        for (; j < text.size() && isDigit(text.at(j)); ++j) {
            fraction += text.at(j);
            anyDigit = true;
        }
        // The index moves past the point once any digit has been read on either side, so "4." and
        // ".5" both end after their last character. A bare "." reads nothing and leaves the index
        // at the point.
        if (anyDigit)
            i = j;
    }
    return anyDigit;
}

} // namespace

DecimalNumber::DecimalNumber(bool negative, QString integer, QString fraction)
    : m_integer(std::move(integer))
    , m_fraction(std::move(fraction))
{
    // Leading integer zeros and trailing fraction zeros are stripped: "-000.50" gives integer ""
    // and fraction "5". A zero value drops its sign, so -0 equals 0.
    qsizetype leadingZeros = 0;
    while (leadingZeros < m_integer.size() && m_integer.at(leadingZeros) == QLatin1Char('0'))
        ++leadingZeros;
    m_integer.remove(0, leadingZeros);
    while (!m_fraction.isEmpty() && m_fraction.back() == QLatin1Char('0'))
        m_fraction.chop(1);
    m_negative = negative && !isZero();
}

DecimalNumber DecimalNumber::fromInteger(qint64 value)
{
    const bool negative = value < 0;
    // The magnitude of the smallest 64-bit value does not fit a signed 64-bit number.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    return DecimalNumber(negative, QString::number(magnitude), QString());
}

DecimalNumber DecimalNumber::leading(QStringView text)
{
    qsizetype i = skipBlanks(text, 0);
    bool negative = false;
    QString integer, fraction;
    if (!readNumber(text, i, negative, integer, fraction))
        return {};
    return DecimalNumber(negative, integer, fraction);
}

std::optional<DecimalNumber> DecimalNumber::parse(QStringView text)
{
    qsizetype i = skipBlanks(text, 0);
    bool negative = false;
    QString integer, fraction;
    if (!readNumber(text, i, negative, integer, fraction))
        return std::nullopt;
    // "4." is a number as well.
    if (i < text.size() && text.at(i) == QLatin1Char('.'))
        ++i;
    // Only blanks may follow the number: "12 " parses, while "12a" gives nullopt.
    if (skipBlanks(text, i) != text.size())
        return std::nullopt;
    return DecimalNumber(negative, integer, fraction);
}

DecimalNumber DecimalNumber::operator-() const
{
    return DecimalNumber(!m_negative, m_integer, m_fraction);
}

DecimalNumber DecimalNumber::operator+(const DecimalNumber& other) const
{
    const qsizetype scale = std::max(m_fraction.size(), other.m_fraction.size());
    const qsizetype width = std::max(m_integer.size(), other.m_integer.size()) + scale;
    // The fractions are padded to a common scale, then both operands to a common width. For 12.5 +
    // 0.75, the scale is 2 and the width 4, so a = "1250" and b = "0075". Their sum "01325" splits
    // into "013" and "25", giving 13.25.
    const QString a
        = (m_integer + m_fraction.leftJustified(scale, QLatin1Char('0'))).rightJustified(width, QLatin1Char('0'));
    const QString b = (other.m_integer + other.m_fraction.leftJustified(scale, QLatin1Char('0')))
                          .rightJustified(width, QLatin1Char('0'));
    QString digits;
    bool negative = m_negative;
    // With different signs, the smaller magnitude is subtracted from the larger and the result
    // takes the larger one's sign. Equal-width digit strings compare like numbers. Equal
    // magnitudes give zero, whose sign the constructor drops.
    if (m_negative == other.m_negative) {
        digits = addDigits(a, b);
    } else if (a.compare(b) >= 0) {
        digits = subtractDigits(a, b);
    } else {
        digits = subtractDigits(b, a);
        negative = other.m_negative;
    }
    return DecimalNumber(negative, digits.left(digits.size() - scale), digits.right(scale));
}

DecimalNumber DecimalNumber::scaled(int places) const
{
    QString digits = m_integer + m_fraction;
    // Moves the point by places. For 12.5, places 2 puts the point at 4 over "125", so a zero is
    // appended: 1250. Places -3 puts it at -1, so a zero is prepended: 0.0125.
    qsizetype point = m_integer.size() + places;
    if (point < 0) {
        digits.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    }
    if (point > digits.size())
        digits.append(QString(point - digits.size(), QLatin1Char('0')));
    return DecimalNumber(m_negative, digits.left(point), digits.mid(point));
}

DecimalNumber DecimalNumber::rounded(int decimals, Rounding rounding) const
{
    // A number with no more fraction digits than asked for is returned unchanged.
    if (m_fraction.size() <= decimals)
        return *this;
    QString kept = m_integer + m_fraction.left(decimals);
    const QChar next = m_fraction.at(decimals);
    // The fraction carries no trailing zeros: any digit after the next one makes it more than a half.
    const bool moreThanHalf = next > QLatin1Char('5') || (next == QLatin1Char('5') && m_fraction.size() > decimals + 1);
    const bool half = next == QLatin1Char('5') && m_fraction.size() == decimals + 1;
    const bool lastKeptOdd = !kept.isEmpty() && (kept.back().unicode() - '0') % 2 == 1;
    const bool up = moreThanHalf || (half && (rounding == Rounding::HalfAwayFromZero || lastKeptOdd));
    if (up)
        kept = incrementDigits(kept.isEmpty() ? QStringLiteral("0") : kept);
    return DecimalNumber(m_negative, kept.left(kept.size() - decimals), kept.right(decimals));
}

std::optional<qint64> DecimalNumber::toInteger(Rounding rounding) const
{
    const DecimalNumber whole = rounded(0, rounding);
    // More than 19 integer digits cannot fit 64 bits. The limit check then allows magnitudes up to
    // 9223372036854775807, or one more when negative.
    if (whole.m_integer.size() > 19)
        return std::nullopt;
    bool ok = false;
    const quint64 magnitude = whole.m_integer.isEmpty() ? 0 : whole.m_integer.toULongLong(&ok);
    if (!whole.m_integer.isEmpty() && !ok)
        return std::nullopt;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (whole.m_negative ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    // Negating in unsigned arithmetic lets the smallest 64-bit value come back out exactly.
    return whole.m_negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
}

std::strong_ordering DecimalNumber::operator<=>(const DecimalNumber& other) const
{
    // Zero never carries a sign, so differing signs settle the order. For two negatives, the
    // magnitude order is reversed.
    if (m_negative != other.m_negative)
        return m_negative ? std::strong_ordering::less : std::strong_ordering::greater;
    const std::strong_ordering magnitude = compareMagnitudes(m_integer, m_fraction, other.m_integer, other.m_fraction);
    return m_negative ? 0 <=> magnitude : magnitude;
}

QString DecimalNumber::toString() const
{
    QString text = m_negative ? QStringLiteral("-") : QString();
    // An empty integer part prints as "0", so one half shows as "0.5" and zero as "0".
    text += m_integer.isEmpty() ? QStringLiteral("0") : m_integer;
    if (!m_fraction.isEmpty())
        text += QLatin1Char('.') + m_fraction;
    return text;
}

} // namespace krm::stocklength
