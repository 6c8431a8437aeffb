#pragma once
// The set's file sink of the programs: writes each file through the programs' one write-then-rename
// (ReplacingFile): under a hidden, unpredictable work name beside its target, created exclusively, renamed into
// place on commit. The bytes move inside the kernel where source and target share a file system, otherwise
// through one buffer of fixed size; either way memory stays the same whatever the size of the source.
// Files are synced to the medium only when commit asks for it: a sync of a small file behind a volume that
// is still being written back waits for the whole volume.
//
// Failures name the volume and the cause ("ディスクの空き容量が足りません。" for a full medium); after a failed
// append or commit the work file is removed.

#include "backupset/VolumeSink.h"
#include "platform/CopyingSink.h"

#include <memory>

namespace krm {

class ReplacingFile;

class FileVolumeSink final : public VolumeSink {
public:
    FileVolumeSink();
    ~FileVolumeSink() override;
    FileVolumeSink(const FileVolumeSink&) = delete;
    FileVolumeSink& operator=(const FileVolumeSink&) = delete;

    Status begin(const QString& winPath) override;
    Status append(QFile& source, qint64 length) override;
    Status appendBytes(const QByteArray& bytes) override;
    Status commit(bool durable) override;
    void abandon() override;

private:
    Status notBegun() const;

    QString m_winPath;
    std::unique_ptr<ReplacingFile> m_file;
    CopyingSink m_copy; // into m_file's work file
};

} // namespace krm
