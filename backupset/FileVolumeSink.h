#pragma once
// The set's file sink of the programs: writes a file under a hidden name beside its target and renames it into
// place on commit. The bytes move inside the kernel where source and target share a file system, otherwise
// through one buffer of fixed size; either way memory stays the same whatever the size of the source.
// Files are synced to the medium only when commit asks for it: a sync of a small file behind a volume that
// is still being written back waits for the whole volume.
//
// Failures name the volume and the cause ("ディスクの空き容量が足りません。" for a full medium); after a failed
// append or commit the hidden file is removed.

#include "backupset/VolumeSink.h"

#include <QByteArray>

namespace krm {

class FileVolumeSink final : public VolumeSink {
public:
    FileVolumeSink() = default;
    ~FileVolumeSink() override;
    FileVolumeSink(const FileVolumeSink&) = delete;
    FileVolumeSink& operator=(const FileVolumeSink&) = delete;

    Status begin(const QString& winPath) override;
    Status append(QFile& source, qint64 length) override;
    Status appendBytes(const QByteArray& bytes) override;
    Status commit(bool durable) override;
    void abandon() override;

private:
    Status writeFailure(int error) const;
    Status appendThroughBuffer(int sourceFd, qint64 length);
    Status writeAll(const char* data, qint64 size);

    QString m_winPath;
    QString m_targetHost;
    QString m_partHost;
    int m_fd = -1;
    bool m_kernelCopy = true; // off once the kernel refuses to copy between these files
    QByteArray m_buffer;
};

} // namespace krm
