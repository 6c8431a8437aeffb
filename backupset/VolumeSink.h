#pragma once
// Where the files of a backup set go: volumes, information files and the project record's copy. A file is
// begun, filled (from the open source in pieces, or from bytes) and then committed; only a committed file
// appears under its name, so a file cut short by a full medium or a write error never looks whole. Tests put
// a sink of their own here to make writes fail.

#include "platform/Result.h"

#include <QString>

class QByteArray;
class QFile;

namespace krm {

class VolumeSink {
public:
    virtual ~VolumeSink() = default;

    // Starts the file that commit() puts in place at winPath (an existing file there is replaced then).
    virtual Status begin(const QString& winPath) = 0;
    // Appends the next length bytes of source, read from its current position. Fails when the source ends
    // before length bytes or a write fails (a full medium says so).
    virtual Status append(QFile& source, qint64 length) = 0;
    virtual Status appendBytes(const QByteArray& bytes) = 0;
    // Puts the file in place; durable: synced to the medium first (it is about to be taken out).
    virtual Status commit(bool durable) = 0;
    // Drops a file that was begun and not committed; nothing of it stays.
    virtual void abandon() = 0;
};

} // namespace krm
