#include "lha/Lh5BlockWriter.h"

#include "lha/HuffmanCode.h"

#include <algorithm>
#include <bit>

namespace krm::lha {
namespace {

constexpr int LiteralSymbols = 256 + Lh5BlockWriter::MaxMatch - Lh5BlockWriter::MinMatch + 1; // 510
constexpr int PositionClasses = 14;
constexpr int LengthSymbols = 19; // code lengths 1..16 as 3..18, and three kinds of zero runs
constexpr int MaxCodeLength = 16;

// Position class: the bit length of distance - 1; its lower bits follow the code.
int positionClass(unsigned position)
{
    return position == 0 ? 0 : std::bit_width(position);
}

struct Table {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint16_t> codes;
    int single = -1; // the one symbol of a table that has no more, written with zero bits

    static Table build(const std::vector<std::uint32_t>& frequencies)
    {
        Table table;
        table.lengths = huffman::limitedLengths(frequencies, MaxCodeLength);
        table.codes = huffman::canonicalCodes(table.lengths);
        for (std::size_t i = 0; i < frequencies.size(); ++i) {
            if (frequencies[i] > 0 && table.single < 0 && table.lengths[i] == 0)
                table.single = static_cast<int>(i);
        }
        if (table.single < 0 && std::all_of(table.lengths.begin(), table.lengths.end(), [](auto l) { return l == 0; }))
            table.single = 0;
        return table;
    }

    void put(BitWriter& out, int symbol) const
    {
        if (single < 0)
            out.put(codes[symbol], lengths[symbol]);
    }
};

// Items of the literal table's length list: a length l as l + 2, or a run of zeros (symbol 0: one, symbol 1
// and 4 bits: 3..18, symbol 2 and 9 bits: 20 and more).
struct LengthItem {
    std::uint8_t symbol;
    std::uint16_t extra;
};

std::vector<LengthItem> lengthItems(const std::vector<std::uint8_t>& lengths)
{
    std::size_t used = lengths.size();
    while (used > 0 && lengths[used - 1] == 0)
        --used;
    std::vector<LengthItem> items;
    for (std::size_t i = 0; i < used;) {
        if (lengths[i] != 0) {
            items.push_back({ static_cast<std::uint8_t>(lengths[i] + 2), 0 });
            ++i;
            continue;
        }
        std::size_t run = 0;
        while (i + run < used && lengths[i + run] == 0)
            ++run;
        i += run;
        if (run <= 2) {
            for (std::size_t k = 0; k < run; ++k)
                items.push_back({ 0, 0 });
        } else if (run <= 18) {
            items.push_back({ 1, static_cast<std::uint16_t>(run - 3) });
        } else if (run == 19) {
            items.push_back({ 0, 0 });
            items.push_back({ 1, 15 });
        } else {
            items.push_back({ 2, static_cast<std::uint16_t>(run - 20) });
        }
    }
    return items;
}

} // namespace

Lh5BlockWriter::Lh5BlockWriter(BitWriter& out)
    : m_out(out)
    , m_literalFrequencies(LiteralSymbols, 0)
    , m_positionFrequencies(PositionClasses, 0)
{
    m_symbols.reserve(BlockCodes);
    m_positions.reserve(BlockCodes);
}

void Lh5BlockWriter::match(int length, int distance)
{
    const auto symbol = static_cast<std::uint16_t>(256 + length - MinMatch);
    const auto position = static_cast<std::uint16_t>(distance - 1);
    m_symbols.push_back(symbol);
    m_positions.push_back(position);
    ++m_literalFrequencies[symbol];
    ++m_positionFrequencies[positionClass(position)];
    if (m_symbols.size() == BlockCodes)
        flush();
}

// A table of small lengths: its count, then each length in 3 bits, or from 7 on as (length - 4) one bits and a
// zero; after the entry at zeroRunAfter a 2-bit count of zero lengths that are skipped.
void Lh5BlockWriter::writeLengthTable(const std::vector<std::uint8_t>& lengths, int countBits, int zeroRunAfter)
{
    int used = static_cast<int>(lengths.size());
    while (used > 0 && lengths[used - 1] == 0)
        --used;
    m_out.put(static_cast<std::uint32_t>(used), countBits);
    for (int i = 0; i < used; ++i) {
        const int length = lengths[i];
        if (length < 7)
            m_out.put(static_cast<std::uint32_t>(length), 3);
        else
            m_out.put(((1u << (length - 4)) - 1) << 1, length - 3);
        if (i == zeroRunAfter) {
            int zeros = 0;
            while (zeros < 3 && i + 1 + zeros < used && lengths[i + 1 + zeros] == 0)
                ++zeros;
            m_out.put(static_cast<std::uint32_t>(zeros), 2);
            i += zeros;
        }
    }
}

void Lh5BlockWriter::flush()
{
    if (m_symbols.empty())
        return;
    const Table literals = Table::build(m_literalFrequencies);
    const Table positions = Table::build(m_positionFrequencies);

    m_out.put(static_cast<std::uint32_t>(m_symbols.size()), 16);
    if (literals.single >= 0) {
        // The length table is not needed: an empty one (5 bits of zero and its symbol 0), then the one symbol.
        m_out.put(0, 5);
        m_out.put(0, 5);
        m_out.put(0, 9);
        m_out.put(static_cast<std::uint32_t>(literals.single), 9);
    } else {
        writeLiteralTable(literals.lengths);
    }
    if (positions.single >= 0) {
        m_out.put(0, 4);
        m_out.put(static_cast<std::uint32_t>(positions.single), 4);
    } else {
        writeLengthTable(positions.lengths, 4, -1);
    }

    for (std::size_t i = 0; i < m_symbols.size(); ++i) {
        const int symbol = m_symbols[i];
        literals.put(m_out, symbol);
        if (symbol < 256)
            continue;
        const unsigned position = m_positions[i];
        const int positionCode = positionClass(position);
        positions.put(m_out, positionCode);
        if (positionCode > 1)
            m_out.put(position & ((1u << (positionCode - 1)) - 1), positionCode - 1);
    }

    m_symbols.clear();
    m_positions.clear();
    std::fill(m_literalFrequencies.begin(), m_literalFrequencies.end(), 0);
    std::fill(m_positionFrequencies.begin(), m_positionFrequencies.end(), 0);
}

// The literal table's lengths go through the 19-symbol table, which is written first.
void Lh5BlockWriter::writeLiteralTable(const std::vector<std::uint8_t>& literalLengths)
{
    const std::vector<LengthItem> items = lengthItems(literalLengths);
    std::vector<std::uint32_t> frequencies(LengthSymbols, 0);
    for (const LengthItem& item : items)
        ++frequencies[item.symbol];
    const Table lengthTable = Table::build(frequencies);
    if (lengthTable.single >= 0) {
        m_out.put(0, 5);
        m_out.put(static_cast<std::uint32_t>(lengthTable.single), 5);
    } else {
        writeLengthTable(lengthTable.lengths, 5, 2);
    }
    std::size_t used = literalLengths.size();
    while (used > 0 && literalLengths[used - 1] == 0)
        --used;
    m_out.put(static_cast<std::uint32_t>(used), 9);
    for (const LengthItem& item : items) {
        lengthTable.put(m_out, item.symbol);
        if (item.symbol == 1)
            m_out.put(item.extra, 4);
        else if (item.symbol == 2)
            m_out.put(item.extra, 9);
    }
}

} // namespace krm::lha
