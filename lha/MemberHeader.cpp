#include "lha/MemberHeader.h"

#include "lha/Crc16.h"

namespace krm::lha {
namespace {

void put16(QByteArray& bytes, int at, std::uint32_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(QByteArray& bytes, int at, std::uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

} // namespace

QByteArray MemberHeader::encode() const
{
    constexpr int BaseSize = 26;
    constexpr int CommonSize = 5; // type, CRC, size of the next
    const int nameHeader = 3 + static_cast<int>(name.size());
    int size = BaseSize + CommonSize + nameHeader;
    const bool padded = (size & 0xFF) == 0;
    if (padded)
        ++size;

    QByteArray bytes(size, '\0');
    put16(bytes, 0, static_cast<std::uint32_t>(size));
    bytes.replace(2, 5, method.left(5));
    put32(bytes, 7, storedSize);
    put32(bytes, 11, originalSize);
    put32(bytes, 15, modified);
    bytes[19] = 0x20;
    bytes[20] = 2;
    put16(bytes, 21, crc);
    bytes[23] = 'w';
    put16(bytes, 24, CommonSize);

    int at = BaseSize;
    bytes[at] = 0x00; // common header; its CRC is filled in last
    put16(bytes, at + 3, static_cast<std::uint32_t>(nameHeader));
    at += CommonSize;
    bytes[at] = 0x01;
    bytes.replace(at + 1, static_cast<int>(name.size()), name);
    put16(bytes, at + 1 + static_cast<int>(name.size()), 0);

    put16(bytes, BaseSize + 1, Crc16::of(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return bytes;
}

} // namespace krm::lha
