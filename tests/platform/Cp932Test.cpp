#include "platform/Cp932.h"

#include <gtest/gtest.h>

namespace krm {
namespace {

TEST(Cp932, EncodesKatakanaAsTheWindowsCodePage)
{
    const auto bytes = cp932::encode(QStringLiteral("データ"));
    ASSERT_TRUE(bytes.ok()) << bytes.message().toStdString();
    EXPECT_EQ(QByteArray::fromHex("8366815b835e"), *bytes);
    EXPECT_EQ(QStringLiteral("データ"), *cp932::decode(*bytes));
}

// "ソ" and "表" end in the trail byte 0x5C, the byte of '\'.
TEST(Cp932, KeepsTrailByte5C)
{
    const auto bytes = cp932::encode(QStringLiteral("ソ表"));
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(QByteArray::fromHex("835c955c"), *bytes);
    EXPECT_EQ(QStringLiteral("ソ表"), *cp932::decode(*bytes));
}

TEST(Cp932, RefusesCharactersOutsideTheCodePage)
{
    const auto bytes = cp932::encode(QStringLiteral("A😀"));
    EXPECT_FALSE(bytes.ok());
    EXPECT_TRUE(bytes.message().contains(QStringLiteral("😀")));
}

TEST(Cp932, RefusesBytesThatAreNotCp932)
{
    EXPECT_FALSE(cp932::decode(QByteArray::fromHex("8320")).ok());
    EXPECT_FALSE(cp932::decode(QByteArray::fromHex("83")).ok());
}

TEST(Cp932, FittingPrefixNeverSplitsADoubleByteCharacter)
{
    const QByteArray bytes = QByteArray("ab") + *cp932::encode(QStringLiteral("データ"));
    EXPECT_EQ(2, cp932::fittingPrefix(bytes, 3));
    EXPECT_EQ(4, cp932::fittingPrefix(bytes, 4));
    EXPECT_EQ(8, cp932::fittingPrefix(bytes, 100));
}

} // namespace
} // namespace krm
