// Size-pair codes and the 23 weld kinds of the tally.

#include "weldtally/WeldKinds.h"

#include <gtest/gtest.h>

namespace krm::weldtally {
namespace {

// Each case runs a diameter and an optional second diameter through sizePairCode, then checks the
// code and the column that columnOfCode finds for it. Two different diameters give the smaller
// one's two digits followed by the larger one's: 22 with 19 gives 1922, in column 4. With no
// second diameter, the same one, or 0, the code is the single diameter: 19 gives 19, in column 3.
// A code with no column gives -1.
TEST(WeldKindsTest, SizePairCodes)
{
    struct Case {
        int diameter;
        std::optional<int> other;
        qint64 code;
        int column; // -1: counted nowhere
    };
    const Case cases[] = {
        { 19, std::nullopt, 19, 3 },
        { 19, 19, 19, 3 },
        { 19, 0, 19, 3 }, // 0 followed by 19 reads as 19
        { 19, 22, 1922, 4 },
        { 22, 19, 1922, 4 }, // the smaller diameter always comes first
        { 25, 19, 1925, 5 },
        { 29, 32, 2932, 13 },
        { 41, 51, 4151, 24 },
        { 51, std::nullopt, 51, 25 },
        { 29, 19, 1929, -1 }, // three steps apart
        { 38, 51, 3851, -1 },
        { 19, 16, 1619, -1 }, // a D19 joined to a D16
        { 20, std::nullopt, 20, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.diameter << " / " << (c.other ? *c.other : -1));
        // The second diameter is widened from int to qint64 for sizePairCode, and nullopt passes
        // through unchanged.
        const qint64 code = sizePairCode(c.diameter, c.other ? std::optional<qint64>(*c.other) : std::nullopt);
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.column, columnOfCode(code));
    }
}

// Kind i sits in column i + 3, and its caption is derived from its code. A code under 100 gives
// "D" plus its digits, so 19 gives "D19". Otherwise the code's first two digits, a dash and the
// rest follow the "D", so 1922 gives "D19-22". The saved column name is the caption without its
// dash, here "D1922".
TEST(WeldKindsTest, KindsRunInColumnOrderWithTheirCaptionsAndSavedColumns)
{
    int singles = 0;
    for (size_t i = 0; i < weldKinds().size(); ++i) {
        const WeldKind& kind = weldKinds()[i];
        SCOPED_TRACE(kind.code);
        EXPECT_EQ(static_cast<int>(i) + 3, kind.column);
        EXPECT_EQ(kind.column, columnOfCode(kind.code));
        const QString caption = QString::fromUtf16(kind.caption);
        EXPECT_EQ(QString::fromUtf16(kind.savedColumn), QString(caption).remove(QLatin1Char('-')));
        const QString digits = QString::number(kind.code);
        EXPECT_EQ(QStringLiteral("D") + (kind.code < 100 ? digits : digits.left(2) + "-" + digits.mid(2)), caption);
        singles += isSingleDiameterColumn(kind.column) ? 1 : 0;
    }
    // Nine kinds are single-diameter columns; column 4, a pair, is not one, and column 25 is.
    EXPECT_EQ(9, singles);
    EXPECT_FALSE(isSingleDiameterColumn(4));
    EXPECT_TRUE(isSingleDiameterColumn(25));
}

} // namespace
} // namespace krm::weldtally
