// Numbers read from box texts.

#include "office/TextNumbers.h"

#include <gtest/gtest.h>

namespace krm {
namespace {

TEST(TextNumbers, RoundedLeadingNumbersIgnoreBlanksRoundHalvesToEvenAndSaturate)
{
    struct Case {
        const char* text;
        qint32 number;
    } cases[] = {
        { "", 0 }, { "abc", 0 }, { "001", 1 }, { " 1 2x", 12 }, { "\t7", 7 }, { "- 7", -7 }, { "+5", 5 }, { "--5", 0 },
        { "2.5", 2 }, { "3.5", 4 }, { "2.51", 3 }, { "2.4999", 2 }, { "-2.5", -2 }, { "-3.5", -4 }, { ".5", 0 },
        { "0.6", 1 }, { "1.2.3", 1 }, { "1,234", 1 }, { "2147483647", 2147483647 }, { "2147483648", 2147483647 },
        { "99999999999999999999", 2147483647 }, { "-2147483648", -2147483647 - 1 }, { "-99999999999", -2147483647 - 1 },
        { "１２", 0 }, // full-width digits are no number here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(roundedLeadingNumber(QString::fromUtf8(c.text)), c.number);
    }
}

} // namespace
} // namespace krm
