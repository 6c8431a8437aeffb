#pragma once
// Appends bytes to a file open for writing: from another open file inside the kernel where both lie on one file
// system, otherwise through one buffer of fixed size, allocated once; either way memory stays the same whatever
// the length. Once the kernel refuses to copy between two files, later appends go through the buffer.
//
// Failures name the target as the caller shows it and the cause in the programs' words ("ディスクの空き容量が
// 足りません。" for a full medium; WriteFailure.h); a source that ends early fails too.

#include "platform/Result.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace krm {

class CopyingSink {
public:
    // Appends to the file open under targetHandle (QFile::handle) from now on; failures name it shownName.
    void setTarget(int targetHandle, const QString& shownName);

    // length bytes of source from its current position.
    Status append(QFile& source, qint64 length);
    Status appendBytes(const char* data, qint64 size);

private:
    Status appendThroughBuffer(int sourceFd, qint64 length);

    int m_fd = -1;
    QString m_shownName;
    bool m_kernelCopy = true; // off once the kernel refuses to copy between these files
    QByteArray m_buffer;
};

} // namespace krm
