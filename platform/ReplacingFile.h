#pragma once
// The one write-then-rename of the programs: a file written beside its target (a host path) under a hidden,
// unpredictable work name (WorkNames.h), created anew and exclusively (never through a link planted under
// that name), and renamed over the target only when complete, so that a target is either left as it was or
// replaced whole. The new file gets the usual permissions of a new file (0666 less the umask). Not committed,
// the work file is removed; one a killed run left behind is removed by worknames::removeLeftOvers.
//
// Failure modes: open() fails when the folder cannot take a new file; write(), close() and commit() fail when
// the data cannot be written out (a full disk is named: "ディスクの空き容量が足りません。"); commit() fails also
// when the rename fails (a folder in the target's place, a read-only folder); each names the target.
//
// commitUnlessTaken() is the commit of a file that must never take another's place (a new document beside
// others that other programs write at the same moment): the name is given only while nothing has it.

#include "platform/Result.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace krm {

// The tag of the work names of files being written (WorkNames.h): what a killed writer left is found by it.
inline const QString WorkFileTag = QStringLiteral("tmp");

class ReplacingFile {
public:
    enum class Durability {
        Normal,
        Synced, // on the medium before the rename, and the rename too: the medium is about to be taken out
    };

    // shownName: how messages name the target (its Windows path); the host path when empty.
    explicit ReplacingFile(QString targetPath, QString shownName = QString());
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    Status open();
    // The open work file, for writers that need more than write() (seek, resize, the handle).
    QFile& file() { return m_file; }
    const QString& targetPath() const { return m_target; }
    const QString& shownName() const { return m_shown; }
    // Host path of the work file while it is open or closed and not yet committed.
    QString workPath() const { return m_file.fileName(); }

    Status write(const char* data, qint64 size);
    Status write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }

    // Ends the writing; the file keeps its work name until commit().
    Status close();
    Status commit(Durability durability = Durability::Normal);
    // Ends the writing and gives the file its name unless an entry (a file, a folder, a link) already has it:
    // false then, nothing changed, and the file can be given another target and committed again.
    Result<bool> commitUnlessTaken();
    // Another name in the same folder for a file not yet committed.
    void setTargetPath(QString targetPath, QString shownName = QString());

private:
    QString m_target;
    QString m_shown;
    QFile m_file;
    bool m_committed = false;
};

} // namespace krm
