#pragma once
// A database of the office read in place while other programs may be writing it. It is held under a read
// transaction for as long as the hold lasts: no writer can commit while its bytes are read, and a journal that
// a crashed writer left beside the file is rolled back first (the engine does so when the transaction
// begins). The bytes are read through the engine's own handle of the file, so that the reading leaves alone
// the locks this process holds on it (a database held by WriteLock.h can be read).
//
// check() makes the check a restore makes of a copy (checkDatabaseAt, DatabaseFiles.h: its length, the
// engine's check, no trigger or view, the tables asked for) on what the hold reads. The engine's check reads
// the whole file; Beside runs it on a connection of its own while the caller reads, under the same hold (no
// writer can commit while either connection reads), and finishCheck() waits for its verdict.
//
// Failures name the database as shownName: it cannot be opened or read (a journal that cannot be rolled back
// included), another program keeps it locked beyond the wait, it fails its check.

#include "db/Database.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <future>
#include <optional>

namespace krm {

class HeldDatabase {
public:
    enum class CheckTiming { First, Beside };

    HeldDatabase();
    ~HeldDatabase();
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

    Status hold(const QString& hostPath, const QString& shownName);
    // After hold(): the file's length, and exactly length bytes of it from offset on.
    qint64 size() const { return m_size; }
    Status read(qint64 offset, char* into, qint64 length);

    Status check(const QStringList& requiredTables, CheckTiming timing = CheckTiming::First);
    // The verdict of a check left to run beside, waited for; success when there is none.
    Status finishCheck();
    // The same without waiting: success also while the check still runs.
    Status checkSoFar();

    // Ends the read transaction (and any check beside, waited for).
    Status release();

private:
    QString m_hostPath;
    QString m_shownName;
    std::optional<db::Database> m_database;
    qint64 m_size = 0;
    std::future<Status> m_check;
    std::optional<Status> m_verdict;
};

} // namespace krm
