#include "lha/StoredName.h"

namespace krm::lha {
namespace {

std::uint32_t readLittle(const std::uint8_t* at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

} // namespace

std::optional<StoredName> parseStoredName(const std::uint8_t* header, std::size_t size)
{
    if (size < 22)
        return std::nullopt;
    StoredName name;
    const int level = header[20];
    std::size_t extendedAt = 0;
    std::size_t firstSizeAt = 0;
    int sizeWidth = 2;
    switch (level) {
    case 0:
    case 1: {
        const std::size_t length = header[21];
        if (22 + length > size)
            return std::nullopt;
        name.fileName = QByteArray(reinterpret_cast<const char*>(header + 22), static_cast<qsizetype>(length));
        if (level == 0)
            return name;
        extendedAt = std::size_t { header[0] } + 2;
        firstSizeAt = extendedAt - 2;
        break;
    }
    case 2:
        extendedAt = 26;
        firstSizeAt = 24;
        break;
    case 3:
        extendedAt = 32;
        firstSizeAt = 28;
        sizeWidth = 4;
        break;
    default:
        return std::nullopt;
    }
    if (extendedAt > size || firstSizeAt + sizeWidth > size)
        return std::nullopt;

    std::size_t at = extendedAt;
    std::size_t next = readLittle(header + firstSizeAt, sizeWidth);
    for (int count = 0; next != 0; ++count) {
        if (count > 4096 || next < std::size_t(1 + sizeWidth) || next > size - at)
            return std::nullopt;
        const std::uint8_t type = header[at];
        const QByteArray data(
            reinterpret_cast<const char*>(header + at + 1), static_cast<qsizetype>(next - 1 - sizeWidth));
        if (type == 0x01) {
            name.fileName = data;
        } else if (type == 0x02) {
            name.folder = data.split('\xFF');
            while (!name.folder.isEmpty() && name.folder.last().isEmpty())
                name.folder.removeLast();
        }
        at += next;
        next = readLittle(header + at - sizeWidth, sizeWidth);
    }
    return name;
}

} // namespace krm::lha
