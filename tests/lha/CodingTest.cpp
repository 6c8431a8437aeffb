#include "lha/Crc16.h"
#include "lha/HuffmanCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace krm::lha {
namespace {

TEST(Crc16, MatchesTheCheckValueWhateverThePieces)
{
    const char* text = "123456789";
    EXPECT_EQ(0xBB3D, Crc16::of(text, 9));
    for (std::size_t cut = 0; cut <= 9; ++cut) {
        Crc16 crc;
        crc.update(text, cut);
        crc.update(text + cut, 9 - cut);
        EXPECT_EQ(0xBB3D, crc.value()) << "cut at " << cut;
    }
}

// Sum of 2^-length over the used symbols, scaled by 2^16: exactly 2^16 for a complete code.
std::uint64_t kraftSum(const std::vector<std::uint8_t>& lengths)
{
    std::uint64_t sum = 0;
    for (std::uint8_t length : lengths) {
        if (length > 0)
            sum += std::uint64_t { 1 } << (16 - length);
    }
    return sum;
}

TEST(HuffmanCode, LengthsAreOptimalCompleteAndLimited)
{
    struct Case {
        const char* label;
        std::vector<std::uint32_t> frequencies;
        std::vector<std::uint8_t> expected; // empty: only check limit and completeness
    };
    std::vector<std::uint32_t> fibonacci { 1, 1 };
    while (fibonacci.size() < 30)
        fibonacci.push_back(fibonacci[fibonacci.size() - 1] + fibonacci[fibonacci.size() - 2]);
    const Case cases[] = {
        { "two symbols", { 0, 5, 0, 9 }, { 0, 1, 0, 1 } },
        { "plain Huffman", { 1, 1, 2, 4, 8 }, { 4, 4, 3, 2, 1 } },
        { "unused symbols between", { 3, 0, 3, 0, 3, 3 }, { 2, 0, 2, 0, 2, 2 } },
        { "fibonacci needs the limit", fibonacci, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto lengths = huffman::limitedLengths(c.frequencies, 16);
        ASSERT_EQ(c.frequencies.size(), lengths.size());
        if (!c.expected.empty()) {
            EXPECT_EQ(c.expected, lengths);
        }
        EXPECT_EQ(std::uint64_t { 1 } << 16, kraftSum(lengths));
        EXPECT_LE(*std::max_element(lengths.begin(), lengths.end()), 16);
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            for (std::size_t j = 0; j < lengths.size(); ++j) {
                if (c.frequencies[i] > c.frequencies[j] && c.frequencies[j] > 0) {
                    EXPECT_LE(lengths[i], lengths[j]) << i << " vs " << j;
                }
            }
        }
    }
}

TEST(HuffmanCode, FewerThanTwoSymbolsGiveNoLengths)
{
    EXPECT_EQ((std::vector<std::uint8_t> { 0, 0, 0 }), huffman::limitedLengths({ 0, 7, 0 }, 16));
    EXPECT_EQ((std::vector<std::uint8_t> { 0, 0 }), huffman::limitedLengths({ 0, 0 }, 16));
}

TEST(HuffmanCode, CanonicalCodesGoShortestFirstThenBySymbol)
{
    const auto codes = huffman::canonicalCodes({ 2, 1, 3, 0, 3 });
    EXPECT_EQ((std::vector<std::uint16_t> { 0b10, 0b0, 0b110, 0, 0b111 }), codes);
}

} // namespace
} // namespace krm::lha
