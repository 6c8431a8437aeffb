#pragma once
// A number as the editor's boxes hold it: decimal digits, exact however many are typed. The boxes' values are
// compared, counted on, rounded and formatted as decimals and never pass through binary doubles, so 4.95 and
// 12.05 round as they are written.

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace krm::stocklength {

class DecimalNumber {
public:
    enum class Rounding {
        HalfEven, // a half goes to the even neighbour (4.5 -> 4, 5.5 -> 6)
        HalfAwayFromZero, // a half goes up in size (4.5 -> 5, -4.5 -> -5), as number pictures round
    };

    DecimalNumber() = default; // zero
    static DecimalNumber fromInteger(qint64 value);

    // The number at the start of a text, as the boxes read what they hold: blanks and tabs before it skipped,
    // an optional sign, digits with an optional decimal point; the first other character ends it ("12x" is 12,
    // "1,250" is 1, ".5" is 0.5). A text that does not start with a number is 0.
    static DecimalNumber leading(QStringView text);
    // The whole text as one number (blanks around it allowed, nothing else); nothing when it is not one.
    static std::optional<DecimalNumber> parse(QStringView text);

    bool isZero() const { return m_integer.isEmpty() && m_fraction.isEmpty(); }
    bool isNegative() const { return m_negative; }
    // Digits before the point without leading zeros ("" below one) and after it without trailing zeros.
    const QString& integerDigits() const { return m_integer; }
    const QString& fractionDigits() const { return m_fraction; }

    DecimalNumber operator+(const DecimalNumber& other) const;
    DecimalNumber operator-() const;
    DecimalNumber operator-(const DecimalNumber& other) const { return *this + -other; }
    // The number times ten to the power places (a negative power divides).
    DecimalNumber scaled(int places) const;
    DecimalNumber rounded(int decimals, Rounding rounding) const;
    // Rounded to a whole number; nothing when that lies outside 64 bits.
    std::optional<qint64> toInteger(Rounding rounding) const;

    std::strong_ordering operator<=>(const DecimalNumber& other) const;
    bool operator==(const DecimalNumber& other) const = default;

    // "-1234.5", "0", for test output.
    QString toString() const;

private:
    DecimalNumber(bool negative, QString integer, QString fraction);

    bool m_negative = false;
    QString m_integer;
    QString m_fraction;
};

} // namespace krm::stocklength
