#pragma once
// The one write-then-rename of the programs: a file written beside its target (a host path) under a hidden,
// unpredictable temporary name, created anew (never through a link planted under that name), and renamed over
// the target only when complete, so that a target is either left as it was or replaced whole. The new file gets the
// usual permissions of a new file (0666 less the umask). Not committed, the temporary file is removed.
//
// Failure modes: open() fails when the folder cannot take a new file; close() fails when the data cannot be
// written out (a full disk); commit() fails as close() does or when the rename fails (a folder in the target's
// place, a read-only folder); each names the target.

#include "platform/Result.h"

#include <QFile>
#include <QString>

namespace krm {

class ReplacingFile {
public:
    explicit ReplacingFile(QString targetPath);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    Status open();
    QFile& file() { return m_file; }
    const QString& targetPath() const { return m_target; }

    // Ends the writing; the file keeps its temporary name until commit().
    Status close();
    Status commit();

private:
    QString m_target;
    QFile m_file;
    bool m_committed = false;
};

} // namespace krm
