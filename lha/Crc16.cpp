#include "lha/Crc16.h"

#include <array>

namespace krm::lha {
namespace {

// Eight tables let the loop take eight bytes a step; table 0 is the classic byte-wise table.
using Tables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Tables makeTables()
{
    Tables tables {};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        tables[0][byte] = static_cast<std::uint16_t>(crc);
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (std::size_t t = 1; t < tables.size(); ++t) {
            const std::uint16_t previous = tables[t - 1][byte];
            tables[t][byte] = static_cast<std::uint16_t>((previous >> 8) ^ tables[0][previous & 0xFF]);
        }
    }
    return tables;
}

constexpr Tables CrcTables = makeTables();

} // namespace

void Crc16::update(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    unsigned crc = m_value;
    while (size >= 8) {
        crc ^= static_cast<unsigned>(bytes[0]) | (static_cast<unsigned>(bytes[1]) << 8);
        crc = CrcTables[7][crc & 0xFF] ^ CrcTables[6][crc >> 8] ^ CrcTables[5][bytes[2]] ^ CrcTables[4][bytes[3]]
            ^ CrcTables[3][bytes[4]] ^ CrcTables[2][bytes[5]] ^ CrcTables[1][bytes[6]] ^ CrcTables[0][bytes[7]];
        bytes += 8;
        size -= 8;
    }
    while (size-- > 0)
        crc = (crc >> 8) ^ CrcTables[0][(crc ^ *bytes++) & 0xFF];
    m_value = static_cast<std::uint16_t>(crc);
}

std::uint16_t Crc16::of(const void* data, std::size_t size)
{
    Crc16 crc;
    crc.update(data, size);
    return crc.value();
}

} // namespace krm::lha
