#include "lha/HuffmanCode.h"

#include <algorithm>

namespace krm::lha::huffman {

// Package-merge: level by level, from the longest allowed length up, the list of items is the leaves merged
// with the pairs ("packages") of the level below. The first 2n-2 items of the top list give the lengths:
// a symbol's length is the number of levels at which it is among the leaves those items reach.
std::vector<std::uint8_t> limitedLengths(const std::vector<std::uint32_t>& frequencies, int maxLength)
{
    std::vector<std::uint8_t> lengths(frequencies.size(), 0);
    std::vector<int> symbols;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        if (frequencies[i] > 0)
            symbols.push_back(static_cast<int>(i));
    }
    const std::size_t n = symbols.size();
    if (n < 2)
        return lengths;
    std::stable_sort(symbols.begin(), symbols.end(), [&](int a, int b) { return frequencies[a] < frequencies[b]; });

    const std::size_t keep = 2 * n - 2;
    struct Level {
        std::vector<std::uint64_t> weights;
        std::vector<bool> isLeaf;
    };
    std::vector<Level> levels(static_cast<std::size_t>(maxLength));
    for (std::size_t i = 0; i < n; ++i) {
        levels[0].weights.push_back(frequencies[symbols[i]]);
        levels[0].isLeaf.push_back(true);
    }
    for (std::size_t level = 1; level < levels.size(); ++level) {
        const Level& below = levels[level - 1];
        Level& here = levels[level];
        std::size_t leaf = 0;
        std::size_t pair = 0;
        const std::size_t pairs = below.weights.size() / 2;
        while (here.weights.size() < keep && (leaf < n || pair < pairs)) {
            const std::uint64_t packaged = pair < pairs ? below.weights[2 * pair] + below.weights[2 * pair + 1] : 0;
            if (leaf < n && (pair >= pairs || frequencies[symbols[leaf]] <= packaged)) {
                here.weights.push_back(frequencies[symbols[leaf++]]);
                here.isLeaf.push_back(true);
            } else {
                here.weights.push_back(packaged);
                here.isLeaf.push_back(false);
                ++pair;
            }
        }
    }
    std::size_t need = keep;
    for (std::size_t level = levels.size(); level-- > 0;) {
        const Level& here = levels[level];
        need = std::min(need, here.weights.size());
        std::size_t leaves = 0;
        for (std::size_t i = 0; i < need; ++i)
            leaves += here.isLeaf[i] ? 1 : 0;
        for (std::size_t i = 0; i < leaves; ++i)
            ++lengths[symbols[i]];
        need = 2 * (need - leaves);
    }
    return lengths;
}

std::vector<std::uint16_t> canonicalCodes(const std::vector<std::uint8_t>& lengths)
{
    std::uint32_t count[18] = {};
    for (std::uint8_t length : lengths)
        ++count[length];
    count[0] = 0;
    std::uint32_t next[18] = {};
    for (int length = 1; length <= 16; ++length)
        next[length + 1] = (next[length] + count[length]) << 1;
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        if (lengths[symbol] > 0)
            codes[symbol] = static_cast<std::uint16_t>(next[lengths[symbol]]++);
    }
    return codes;
}

} // namespace krm::lha::huffman
