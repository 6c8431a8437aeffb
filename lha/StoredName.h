#pragma once
// The member name exactly as a header stores it, read from the raw header bytes. The decoding library tidies
// names on its way (it drops ".." components and splits level-0 and level-1 names at every 0x5C byte, which
// is also a trail byte of CP932), so names are judged and decoded from the header itself:
//
//   levels 0, 1: length at offset 21, the name at 22, '\' between folders;
//   levels 1, 2, 3: extended headers (level 1 after the base header, level 2 from offset 26 with 16-bit sizes,
//   level 3 from offset 32 with 32-bit sizes); type 0x01 holds the file name, type 0x02 the folder, with
//   0xFF between its components.
//
// Gives nothing when the bytes do not hold a well-formed header.

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace krm::lha {

struct StoredName {
    // Folder components from the folder header; an empty first component marks a rooted folder.
    QList<QByteArray> folder;
    // The file name; at levels 0 and 1 it may itself hold folders separated by '\'.
    QByteArray fileName;
};

std::optional<StoredName> parseStoredName(const std::uint8_t* header, std::size_t size);

} // namespace krm::lha
