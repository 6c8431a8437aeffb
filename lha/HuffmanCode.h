#pragma once
// Canonical Huffman codes of the LHA block format: code lengths limited to a maximum (16 in every table of the
// format), codes assigned shortest first and, within one length, in symbol order. Cannot fail.

#include <cstdint>
#include <vector>

namespace krm::lha::huffman {

// Optimal lengths (package-merge) for the frequencies, each at most maxLength; unused symbols get 0. With
// fewer than two used symbols every length is 0: the format writes such a table as its one symbol.
std::vector<std::uint8_t> limitedLengths(const std::vector<std::uint32_t>& frequencies, int maxLength);

// The code of every symbol of a complete set of lengths (most significant bit sent first).
std::vector<std::uint16_t> canonicalCodes(const std::vector<std::uint8_t>& lengths);

} // namespace krm::lha::huffman
