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
// Failure modes (each a message naming the file): the temporary file cannot be made or written (a full disk),
// a source that cannot be read or is not a regular file, a source of 4 GiB or more (the header holds 32-bit
// sizes), a name that CP932 cannot hold. After a failure the writer is spent; nothing is renamed.

#include "platform/ReplacingFile.h"
#include "platform/Result.h"

#include <QString>

namespace krm::lha {

class ArchiveWriter {
public:
    explicit ArchiveWriter(const QString& archivePath);

    Status open();
    Status addFile(const QString& sourcePath, const QString& memberName);
    // Ends the archive and gives it its name, replacing a file of that name.
    Status commit();

private:
    // Marks the writer spent when status is a failure.
    Status track(Status status);

    ReplacingFile m_archive;
    bool m_failed = false;
};

} // namespace krm::lha
