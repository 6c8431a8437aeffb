#pragma once
// What keeps the wipe of a project to what its backup set holds, from before the backup until the wipe is done:
//   - every database the wipe writes, deletes or replaces is held against other programs' writes
//     (db::WriteLock); the wipe writes it only through the held connection, so nothing another program
//     commits between the backup and the wipe is lost: the other program's write is refused instead;
//   - every file the wipe deletes is recorded as it lay before the backup (length, modification time and the
//     time of its last change of any kind, which no program can set back).
//     Before the first change to the project every file that the wipe would delete must still lie so, and
//     before each deletion the file being deleted: a file changed since, or one that was not there (so is in
//     no set), is not deleted;
//   - before the first change, the held databases are closed to readers too: the wipe's writes are committed
//     at its end, which a reader would stop after files were deleted.
//
// take() fails, naming the database, when a database cannot be held (another program keeps it locked, it can
// only be read, it is damaged) or is a symbolic link; nothing is held then, and the project must be neither backed up
// nor wiped. A file at a database's name that does not begin as a database cannot be held: it is recorded like any
// other file, and the wipe writes nothing into it.
//
// The guard reads the files it holds through the engine only (stat for the others), so it keeps its own locks.

#include "db/WriteLock.h"
#include "platform/Result.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <map>

namespace krm::reset {

// What a wipe touches: Windows paths of the databases it writes, deletes or replaces, and Windows patterns of
// the files it deletes ("\HEIMEN\data\HEIMEN2DataFile001-9.*", "\KRM\DATA\GENBA001\*.*").
struct WipeScope {
    QStringList databases;
    QStringList deleted;
};

class WipeGuard {
public:
    WipeGuard() = default;
    WipeGuard(const WipeGuard&) = delete;
    WipeGuard& operator=(const WipeGuard&) = delete;

    // waitMs: how long a database that another program is writing is waited for.
    Status take(const WipeScope& scope, int waitMs = db::WriteLockWaitMs);

    // Deletes every file of the pattern, each confirmed first (none is deleted when one fails); gives how many.
    Result<int> removeMatching(const QString& winPattern);
    // Deletes one file: a held database through its hold, any other file confirmed first.
    Status removeFile(const QString& winPath);
    // Replaces a held database (or a recorded file) by a copy of another file.
    Status replaceFile(const QString& fromWinPath, const QString& winPath);
    // The held connection of a database, for the wipe's writes; fails naming the database when it is not
    // held (no database, or not there when the guard was taken).
    Result<db::Database*> held(const QString& winPath);

    // No other program reads a held database any longer, nor can until the holds end, so that the wipe's
    // writes cannot fail at their commit after files went: waits for the readers there are as long as take()
    // waited for a writer, then fails naming the database. The first change makes it when it was not made.
    Status closeToReaders();

    // Something of the project was deleted or written through the guard.
    bool touchedProject() const { return m_touched; }

    // Commits what the wipe wrote into the held databases still in place and ends every hold; fails naming a
    // database whose changes could not be written (they are undone).
    Status finish();

private:
    // A same-length rewrite may keep the modification time (put back, or within a coarse file system's step);
    // every write and every setting of the time moves the change time.
    struct FileState {
        qint64 length = -1;
        qint64 modifiedMs = 0;
        qint64 changedMs = 0;
        bool operator==(const FileState&) const = default;
    };
    static FileState stateOf(const QFileInfo& info);

    // The files of the patterns as they lie now, by host path, with their Windows paths.
    Result<std::map<QString, QString>> filesOf(const QStringList& patterns) const;
    Status confirm(const QString& hostPath, const QString& winPath) const;
    using Holds = std::map<QString, db::WriteLock>; // by host path
    // Before the first change: every file of the scope still as recorded, and the databases closed to readers.
    Status beforeChange();
    // Before a file is deleted or replaced: as beforeChange, and the file itself as recorded unless it is held.
    // Gives its hold, or the end of the holds.
    Result<Holds::iterator> beforeGoing(const QString& winPath);

    QStringList m_deleted;
    std::map<QString, FileState> m_recorded; // by host path
    Holds m_held;
    int m_waitMs = db::WriteLockWaitMs;
    bool m_readersOut = false;
    bool m_confirmed = false;
    bool m_touched = false;
};

} // namespace krm::reset
