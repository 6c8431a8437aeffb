#pragma once
// Reads an LHA archive member by member through liblhasa (every method and header level it knows), treating
// the archive as hostile: it decodes, it never writes anything. The data of each member is handed out in
// pieces and checked against the member's length and CRC-16 at its end.
//
// Failure modes (messages name the archive and member): the archive cannot be opened or read; a header that
// cannot be read where a member or the end of the archive should be, or no end mark (the 0 byte every archive
// ends with): a truncated or damaged archive; data that ends early, runs long or fails its CRC (a damaged
// member, a method that cannot be decoded).

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace krm::lha {

struct ArchiveMember {
    enum class Kind { File, Folder, Link, Special };

    Kind kind = Kind::File;
    // As the header stores them (StoredName.h), in the archive's encoding (CP932 for this system's archives).
    QList<QByteArray> folder;
    QByteArray fileName;
    QByteArray method;
    std::uint64_t size = 0;
    std::uint32_t modified = 0; // seconds since 1970, 0 when unknown
};

class ArchiveReader {
public:
    ArchiveReader();
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    Status open(const QString& archivePath);

    // The next member, or nothing at the regular end of the archive.
    Result<std::optional<ArchiveMember>> next();

    // Decodes the current member's data; the sink gets each piece and may stop the reading by returning a
    // failure, which read() then returns.
    using Sink = std::function<Status(const char* data, std::size_t size)>;
    Status read(const Sink& sink);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace krm::lha
