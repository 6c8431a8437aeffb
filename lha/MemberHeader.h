#pragma once
// The level-2 header that precedes each member of the archives we write:
//
//   0  2  size of the whole header        15  4  modification time (seconds since 1970, UTC)
//   2  5  method "-lh5-" or "-lh0-"        19  1  0x20
//   7  4  size of the stored data          20  1  header level 2
//  11  4  original size                    21  2  CRC-16 of the original data
//                                          23  1  operating system 'w'
//  24  2  size of the first extended header, then extended headers, each: type, data, size of the next
//         (0 ends them): 0x00 with the CRC-16 of the whole header, 0x01 with the member name (CP932).
//
// A header whose size has a low byte of 0 gets one byte of padding: readers take a leading 0 for the end of the
// archive. The system is 'w' (Windows): names keep their case; readers fold the names of MS-DOS archives.

#include <QByteArray>

#include <cstdint>

namespace krm::lha {

struct MemberHeader {
    QByteArray method;
    std::uint32_t storedSize = 0;
    std::uint32_t originalSize = 0;
    std::uint32_t modified = 0;
    std::uint16_t crc = 0;
    QByteArray name;

    // Longest name the header holds.
    static constexpr int MaxName = 60000;

    // The header bytes; their length depends on the name only, so a header written before the data can be
    // rewritten in place once sizes and CRC are known.
    QByteArray encode() const;
};

} // namespace krm::lha
