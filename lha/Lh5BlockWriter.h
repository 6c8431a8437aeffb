#pragma once
// The Huffman stage of -lh5-: collects literals and matches and writes them as blocks of the format. A block
// holds its number of codes (16 bits), the code-length table of the literal/length alphabet (itself Huffman
// coded through a 19-symbol table), the table of the 14 position classes and the codes; every table is the
// canonical code of its lengths, none longer than 16 bits. Cannot fail; output errors show in the BitWriter.

#include "lha/BitWriter.h"

#include <cstdint>
#include <vector>

namespace krm::lha {

class Lh5BlockWriter {
public:
    // Window and lengths of -lh5-.
    static constexpr int MinMatch = 3;
    static constexpr int MaxMatch = 256;
    static constexpr int MaxDistance = 8192;

    explicit Lh5BlockWriter(BitWriter& out);

    void literal(std::uint8_t byte)
    {
        m_symbols.push_back(byte);
        m_positions.push_back(0);
        ++m_literalFrequencies[byte];
        if (m_symbols.size() == BlockCodes)
            flush();
    }

    // length MinMatch..MaxMatch, distance 1..MaxDistance.
    void match(int length, int distance);

    // Writes the codes collected so far as one block; nothing when there are none.
    void flush();

private:
    static constexpr std::size_t BlockCodes = 32768;

    void writeLengthTable(const std::vector<std::uint8_t>& lengths, int countBits, int zeroRunAfter);
    void writeLiteralTable(const std::vector<std::uint8_t>& literalLengths);

    BitWriter& m_out;
    std::vector<std::uint16_t> m_symbols; // 0..255 literal, 256 + length - 3 for a match
    std::vector<std::uint16_t> m_positions; // distance - 1 of a match
    std::vector<std::uint32_t> m_literalFrequencies;
    std::vector<std::uint32_t> m_positionFrequencies;
};

} // namespace krm::lha
