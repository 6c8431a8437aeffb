/*
 * Unit tests for the number text helpers the stock-length boxes rely on. They cover how
 * formatNumberInput reformats a box's text before each key, how formatNumber renders a
 * DecimalNumber under each Picture, and how textBoxValue, wholeLength and plainNumber read numbers
 * out of box text. They also cover caret placement after a reformat, full-width to half-width
 * mapping, how stockMillimetres rounds and checks a length in metres, and that DecimalNumber
 * arithmetic stays exact. Every test walks a table of cases under SCOPED_TRACE so a failure names
 * its input; typed replays a key script through formatNumberInput to mimic a person typing.
 */
#include "stocklength/NumberText.h"

#include <gtest/gtest.h>

namespace krm::stocklength {
namespace {

// Parses a literal test value. A text that fails to parse is reported as a failure naming that
// text, and a default DecimalNumber is returned so the case still runs its comparisons.
DecimalNumber number(const char* text)
{
    const std::optional<DecimalNumber> parsed = DecimalNumber::parse(QString::fromUtf8(text));
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(DecimalNumber());
}

// The box as a person types into it: the text is reformatted before each key, then the key takes effect at
// the end of the text (Backspace takes the last character, Enter adds nothing).
QString typed(QString text, const QString& keys)
{
    for (const QChar key : keys) {
        // Maps the two control characters of a key script to the key codes formatNumberInput
        // knows, '\n' to KeyEnter and '\b' to KeyBackspace; any other character is passed as its
        // own Unicode code, so '5' goes in as 53.
        const int code = key == QLatin1Char('\n') ? KeyEnter : key == QLatin1Char('\b') ? KeyBackspace : key.unicode();
        // The reformat comes first, with no selection, and the key's own effect is applied after
        // it: typing 9 into "1250" turns the text into "1,250" before the 9 lands, giving
        // "1,2509".
        text = formatNumberInput(text, false, code);
        if (code == KeyBackspace)
            text.chop(1);
        else if (code != KeyEnter)
            text += key;
    }
    return text;
}

// Each case gives the text before a key, whether that text was selected, the key, and what
// formatNumberInput returns; the key itself is not applied here, only the reformat it sets off.
TEST(NumberInput, TextBeforeTheKeyTakesEffect)
{
    struct Case {
        const char* before;
        bool selected;
        int key;
        const char* after;
    };
    // With Enter the text is rounded to one decimal: 4.45 gives 4.5, and 4.04 gives "4." because a
    // zero tenth is dropped while the point stays. A selected text is emptied by a typed or
    // dropped key but kept by Enter.
    const Case cases[] = {
        { "", false, '1', "" }, { "1250", false, '9', "1,250" }, // the fifth digit brings the separator in at once
        { "1,2509", false, KeyEnter, "12,509" }, { "1,250", false, KeyEnter, "1,250" },
        { "4.", false, '5', "4." }, // the point stays, so the next digit becomes the decimal
        { "4", false, '.', "4" }, { "4.55", false, KeyEnter, "4.6" }, // one decimal, a half rounded up
        { "4.45", false, KeyEnter, "4.5" }, { "4.04", false, KeyEnter, "4." }, { "12.0", false, KeyEnter, "12." },
        { ".", false, '5', "0." }, { "0", false, '5', "" }, // "###,###" shows nothing for 0
        { "1,250", false, 'x', "1" }, // a kept comma ends the number
        { "1,250.5", false, '-', "1." }, { "1,2,3", false, KeyBackspace, "123" },
        { "1,250", true, '3', "" }, // a selection is replaced by the key
        { "1,250", true, KeyEnter, "1,250" }, { "1,250", true, KeyDropped, "" },
        { " 1250 ", false, KeyDropped, " 1250 " }, // a dropped key changes nothing
        { "  12 ", false, '3', "12" }, { "1234567.25", false, KeyEnter, "1,234,567.3" },
        { "12345678901234567890", false, KeyEnter, "12,345,678,901,234,567,890" }, // exact beyond doubles
    };
    for (const Case& c : cases) {
        // The trace joins the text with the key's numeric code, so a failing Enter or Backspace
        // case shows a number rather than an unprintable character.
        SCOPED_TRACE(std::string(c.before) + " key " + std::to_string(c.key));
        EXPECT_EQ(QString::fromUtf8(c.after), formatNumberInput(QString::fromUtf8(c.before), c.selected, c.key));
    }
}

// Whole key scripts are run through typed from an empty box, so each expectation folds in every
// reformat on the way.
TEST(NumberInput, KeysTypedOneAfterAnother)
{
    struct Case {
        const char* keys;
        const char* shown;
    };
    // In "1234\b5\n" Backspace drops the 4, the 5 takes its place, and Enter groups the four
    // digits into "1,235". Enter on 4.25 gives 4.3, a half rounded up, unlike the half-to-even
    // rounding of stockMillimetres below.
    const Case cases[] = {
        { "1250", "1250" },
        { "12509", "1,2509" },
        { "1250\n", "1,250" },
        { "4.5", "4.5" },
        { "4.5\n", "4.5" },
        { "12\n", "12" },
        { "1234\b5\n", "1,235" },
        { "4.05", "4.5" }, // a 0 right after the point goes again at the next key
        { "4.25", "4.25" },
        { "4.25\n", "4.3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(QString::fromUtf8(c.shown), typed(QString(), QString::fromUtf8(c.keys)));
    }
}

// Each value is formatted under all five pictures at once, so a row reads as one number across the
// pictures.
TEST(NumberPictures, EachPictureRoundsAndGroups)
{
    struct Case {
        const char* value;
        const char* hashes;
        const char* grouped;
        const char* pointOptional;
        const char* oneDecimal;
        const char* groupedOneDecimal;
    };
    // Rounding comes before grouping and before the point: 999.96 becomes 1,000 under the whole
    // pictures and 1,000.0 with one decimal. Halves go away from zero, 4.5 to 5 and -4.5 to -5.
    // -0.04 rounds to an unsigned zero, which Hashes shows as nothing and the others as 0.
    const Case cases[] = {
        { "0", "", "0", "0.", "0.0", "0.0" },
        { "4.5", "5", "5", "4.5", "4.5", "4.5" },
        { "-4.5", "-5", "-5", "-4.5", "-4.5", "-4.5" },
        { "12", "12", "12", "12.", "12.0", "12.0" },
        { "1234.56", "1,235", "1,235", "1,234.6", "1234.6", "1,234.6" },
        { "999.96", "1,000", "1,000", "1,000.", "1000.0", "1,000.0" },
        { "-0.04", "", "0", "0.", "0.0", "0.0" },
        { "1001", "1,001", "1,001", "1,001.", "1001.0", "1,001.0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const DecimalNumber value = number(c.value);
        EXPECT_EQ(QString::fromUtf8(c.hashes), formatNumber(value, Picture::Hashes));
        EXPECT_EQ(QString::fromUtf8(c.grouped), formatNumber(value, Picture::Grouped));
        EXPECT_EQ(QString::fromUtf8(c.pointOptional), formatNumber(value, Picture::PointOptionalDecimal));
        EXPECT_EQ(QString::fromUtf8(c.oneDecimal), formatNumber(value, Picture::OneDecimal));
        EXPECT_EQ(QString::fromUtf8(c.groupedOneDecimal), formatNumber(value, Picture::GroupedOneDecimal));
    }
}

// textBoxValue takes the leading number of a box text. Blanks around it and commas inside it are
// ignored, and reading stops at the first character that cannot continue the number, so a second
// point ends it. A text with no digits, even a lone minus, is 0.
TEST(NumberInput, BoxValueIsTheLeadingNumberWithoutCommas)
{
    struct Case {
        const char* text;
        const char* value;
    };
    const Case cases[] = {
        { " 1,250 ", "1250" },
        { "1,2.5", "12.5" },
        { "12x", "12" },
        { "4.5.1", "4.5" },
        { ".5", "0.5" },
        { "-3", "-3" },
        { "", "0" },
        { "abc", "0" },
        { "-", "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QString::fromUtf8(c.value), textBoxValue(QString::fromUtf8(c.text)).toString());
    }
}

// The expected positions follow the digits before the caret. In "1250" with the caret after 12,
// the new text "1,250" puts it after "1,2", at 3. In "1,250" with the caret after the comma, one
// digit precedes it, so it lands at 1 in "1250".
TEST(NumberInput, TheCaretKeepsItsPlaceAmongTheDigits)
{
    struct Case {
        const char* before;
        int caret;
        const char* after;
        int placed;
    };
    const Case cases[] = {
        { "1250", 4, "1,250", 5 }, { "1250", 2, "1,250", 3 }, // between 2 and 5, past the comma
        { "1,250", 2, "1250", 1 }, // just after the comma: after the 1
        { "1,250", 0, "1250", 0 }, { "12345", 5, "12,345", 6 },
        { "1250x", 5, "1,250", 5 }, // more than the new text holds: its end
        { "1,250", 3, "", 0 }, // a selection emptied the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " at " + std::to_string(c.caret));
        EXPECT_EQ(c.placed, caretAfterReformat(QString::fromUtf8(c.before), c.caret, QString::fromUtf8(c.after)));
    }
}

// wholeLength accepts only a positive whole number. It allows blanks around the number and commas
// inside it, and drops leading zeros, so "0300" gives 300. Decimals, signs, zero, letters and an
// empty text are all refused.
TEST(NumberInput, ALowerBoundIsAWholeLengthOfAtLeastOne)
{
    struct Case {
        const char* text;
        const char* length; // nullptr: refused
    };
    const Case cases[] = {
        { "1", "1" },
        { " 1,001 ", "1001" },
        { "0300", "300" },
        { "", nullptr },
        { "abc", nullptr },
        { "-100", nullptr },
        { "1.5", nullptr },
        { "2.5", nullptr },
        { "0", nullptr },
        { "12x", nullptr },
        { "+5", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DecimalNumber> length = wholeLength(QString::fromUtf8(c.text));
        // A mismatch in acceptance ends the test here, before any text comparison.
        ASSERT_EQ(c.length != nullptr, length.has_value());
        if (length) {
            EXPECT_EQ(QString::fromUtf8(c.length), length->toString());
        }
    }
}

// Each text is read twice, with Decimals::None as a bound and with Decimals::Allowed as a stock
// length. Unlike textBoxValue, plainNumber refuses a trailing character, a sign, a second point,
// an inner blank or any full-width character. It also refuses a text of only blanks, commas or a
// point.
TEST(NumberInput, APlainNumberIsDigitsWithCommasAndAtMostOnePoint)
{
    struct Case {
        const char* text;
        const char* whole; // as a bound; nullptr: refused
        const char* decimal; // as a stock length; nullptr: refused
    };
    const Case cases[] = {
        { "300", "300", "300" }, { " 1,250 ", "1250", "1250" }, { "0", "0", "0" }, { "4.5", nullptr, "4.5" },
        { "4.", nullptr, "4" }, // as the box shows a point just typed
        { ".5", nullptr, "0.5" }, { "", nullptr, nullptr }, { "  ", nullptr, nullptr }, { ",", nullptr, nullptr },
        { ".", nullptr, nullptr }, { "x", nullptr, nullptr }, { "abc", nullptr, nullptr }, { "4.5x", nullptr, nullptr },
        { "12x", nullptr, nullptr }, { "-5", nullptr, nullptr }, { "+5", nullptr, nullptr },
        { "4.5.0", nullptr, nullptr }, { "1 000", nullptr, nullptr }, { "４２５０", nullptr, nullptr },
        { "４．５", nullptr, nullptr }, { "　4.5", nullptr, nullptr }, // an ideographic blank is no half-width one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const std::optional<DecimalNumber> whole = plainNumber(text, Decimals::None);
        const std::optional<DecimalNumber> decimal = plainNumber(text, Decimals::Allowed);
        ASSERT_EQ(c.whole != nullptr, whole.has_value());
        ASSERT_EQ(c.decimal != nullptr, decimal.has_value());
        if (whole) {
            EXPECT_EQ(QString::fromUtf8(c.whole), whole->toString());
        }
        if (decimal) {
            EXPECT_EQ(QString::fromUtf8(c.decimal), decimal->toString());
        }
    }
}

// halfWidthNumberCharacter maps exactly the twelve full-width digits, point and comma to their
// half-width forms, compared position by position. Every other character comes back unchanged,
// whether half-width, a full-width letter or sign, or an ideographic blank.
TEST(NumberInput, FullWidthDigitsPointAndCommaAreTheirHalfWidthOnes)
{
    const QString fullWidth = QStringLiteral("０１２３４５６７８９．，");
    const QString halfWidth = QStringLiteral("0123456789.,");
    for (qsizetype i = 0; i < fullWidth.size(); ++i)
        EXPECT_EQ(halfWidth.at(i), halfWidthNumberCharacter(fullWidth.at(i))) << i;
    for (const QChar other : QStringLiteral("5.,xａＡ－＋　あ"))
        EXPECT_EQ(other, halfWidthNumberCharacter(other));
}

// stockMillimetres rounds metres to tenths half to even on the exact decimal and stores
// millimetres; value_or(0) turns a refusal into 0 for the table. The 3.5 to 12.0 m range is
// checked on the value as given, the half-metre step after rounding. So 7.05 rounds to 70 tenths
// and is stored as 7000, but 7.15 rounds to 72 tenths, off the step, and is refused.
TEST(StockLength, TenthsRoundHalfToEvenOnTheDecimalText)
{
    struct Case {
        const char* metres;
        qint64 stored; // 0: refused
    };
    const Case cases[] = {
        { "4.5", 4500 },
        { "4.52", 4500 }, // 45.2 rounds to 45
        { "4.95", 5000 }, // 49.5 goes to the even 50
        { "12.0", 12000 },
        { "12", 12000 },
        { "12.05", 0 }, // above 12.0 although 120.5 rounds to 120
        { "3.45", 0 }, // 34.5 goes to the even 34, and below 3.5
        { "3.5", 3500 },
        { "4.0", 4000 },
        { "11.5", 11500 },
        { "7.05", 7000 }, // 70.5 goes to 70
        { "7.15", 0 }, // 71.5 goes to 72
        { "4.75", 0 }, // 47.5 goes to 48
        { "3.0", 0 },
        { "12.5", 0 },
        { "4.3", 0 },
        { "-4.5", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(c.stored, stockMillimetres(number(c.metres)).value_or(0));
    }
}

TEST(DecimalNumber, ArithmeticAndComparisonStayExact)
{
    EXPECT_EQ(
        QStringLiteral("1251"), (textBoxValue(QStringLiteral("1,250")) + DecimalNumber::fromInteger(1)).toString());
    EXPECT_EQ(QStringLiteral("0.5"), (number("-0.5") + DecimalNumber::fromInteger(1)).toString());
    EXPECT_EQ(QStringLiteral("-1.5"), (number("0.5") - number("2")).toString());
    EXPECT_EQ(QStringLiteral("1000"), (number("999") + DecimalNumber::fromInteger(1)).toString());
    EXPECT_EQ(QStringLiteral("0.3"), (number("0.1") + number("0.2")).toString());
    EXPECT_EQ(number("4.5"), number("4.50"));
    EXPECT_EQ(number("-0"), DecimalNumber());
    EXPECT_LT(number("-2"), number("-1"));
    EXPECT_LT(number("0.1"), number("0.12"));
    EXPECT_LT(number("99"), number("100"));
    EXPECT_EQ(QStringLiteral("4.5"), number("4500").scaled(-3).toString());
    EXPECT_EQ(QStringLiteral("0.0045"), number("4.5").scaled(-3).toString());
    EXPECT_EQ(QStringLiteral("45"), number("4.5").scaled(1).toString());

    // toInteger covers the full qint64 range and returns nullopt one past the maximum. The two
    // rounding modes differ only at a half: 2.5 gives 2 half to even and 3 half away from zero,
    // while 9.5 goes to the even 10.
    EXPECT_EQ(
        std::numeric_limits<qint64>::max(), number("9223372036854775807").toInteger(DecimalNumber::Rounding::HalfEven));
    EXPECT_EQ(std::nullopt, number("9223372036854775808").toInteger(DecimalNumber::Rounding::HalfEven));
    EXPECT_EQ(std::numeric_limits<qint64>::min(),
        number("-9223372036854775808").toInteger(DecimalNumber::Rounding::HalfEven));
    EXPECT_EQ(std::numeric_limits<qint64>::min(),
        DecimalNumber::fromInteger(std::numeric_limits<qint64>::min()).toInteger(DecimalNumber::Rounding::HalfEven));
    EXPECT_EQ(2, number("2.5").toInteger(DecimalNumber::Rounding::HalfEven));
    EXPECT_EQ(3, number("2.5").toInteger(DecimalNumber::Rounding::HalfAwayFromZero));
    EXPECT_EQ(-3, number("-2.5").toInteger(DecimalNumber::Rounding::HalfAwayFromZero));
    EXPECT_EQ(10, number("9.5").toInteger(DecimalNumber::Rounding::HalfEven));

    // parse refuses trailing letters, an empty text and a lone point, but accepts surrounding
    // blanks and a trailing point, reading " 4. " as 4.
    EXPECT_FALSE(DecimalNumber::parse(u"4.5x").has_value());
    EXPECT_FALSE(DecimalNumber::parse(u"").has_value());
    EXPECT_FALSE(DecimalNumber::parse(u".").has_value());
    EXPECT_EQ(QStringLiteral("4"), DecimalNumber::parse(u" 4. ")->toString());
}

} // namespace
} // namespace krm::stocklength
