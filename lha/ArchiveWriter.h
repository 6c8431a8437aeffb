#pragma once
// Writes a new LHA archive (level-2 headers) from files on disk. Each member is compressed with -lh5-, or
// stored as -lh0- when compression does not make it smaller; names are kept in CP932, times as the files'
// modification times.
//
// Streaming: a member never sits in memory whole. Its header goes out first with sizes and CRC left open,
// the data is compressed straight into the archive, then the header is written again in place with the final
// figures. When the compressed data reaches the original size, the data is written again as stored from the
// start of the file, over what was compressed, and the archive is cut to size. The archive is built under a
// temporary name beside its target and takes its name only in commit(), so an archive that was not finished
// never appears.
//
// Parallel: addFile() checks a member and puts it in line; commit() packs the members, several at once, and
// writes them in the order they were added. The member at the head of the line is compressed straight into the
// archive; members packed ahead of it are compressed into scratch files beside the archive (unnamed as soon as
// they are made, so a killed run leaves nothing) and copied in when their turn comes. A member's bytes do not
// depend on who packed it: the archive is the same, byte for byte, whatever the number of threads.
//
// Failure modes (each a message naming the file): the temporary file cannot be made or written (a full disk),
// a source that cannot be read or is not a regular file, a source of 4 GiB or more (the header holds 32-bit
// sizes), a name that CP932 cannot hold. addFile() reports what can be seen of a member before it is read
// (no regular file, too large, its name); commit() what packing meets (a source that cannot be read, a full
// disk), for the first member in line that met it. After a failure the writer is spent; nothing is renamed.

#include "platform/ReplacingFile.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace krm::lha {

class ArchiveWriter {
public:
    // threads: how many members are packed at once; 0 takes one per core.
    explicit ArchiveWriter(const QString& archivePath, int threads = 0);

    Status open();
    Status addFile(const QString& sourcePath, const QString& memberName);
    // Packs the members, ends the archive and gives it its name, replacing a file of that name.
    Status commit();

    struct Member {
        QString sourcePath;
        QByteArray name; // CP932
        std::uint32_t modified = 0;
    };

private:
    // Marks the writer spent when status is a failure.
    Status track(Status status);
    Status packMembers();

    ReplacingFile m_archive;
    int m_threads;
    std::vector<Member> m_members;
    bool m_failed = false;
};

} // namespace krm::lha
