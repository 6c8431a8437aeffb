#pragma once
// A write into a database by another program (the krm_db_write helper built beside the tests), as Velmo or
// the main system would make it while a run of ours holds the file.

#include <QProcess>
#include <QString>

#include <ostream>

namespace krm::testing {

enum class OtherWrite { Committed, Locked, Failed };

inline void PrintTo(OtherWrite write, std::ostream* out)
{
    *out << (write == OtherWrite::Committed ? "Committed" : write == OtherWrite::Locked ? "Locked" : "Failed");
}

// Runs the statement in its own process and transaction, waiting waitMs for a lock.
OtherWrite writeFromAnotherProgram(const QString& databaseHostPath, const QString& statement, int waitMs = 0);

// Another program in the middle of a write: from start() until the object goes it holds the database's write
// lock, having run the statement (a write is undone when it is ended; one that reads leaves no journal).
class WriteInProgress {
public:
    WriteInProgress() = default;
    ~WriteInProgress();
    WriteInProgress(const WriteInProgress&) = delete;
    WriteInProgress& operator=(const WriteInProgress&) = delete;

    // Waits until the lock is taken; false (and a test failure) when it cannot be.
    bool start(const QString& databaseHostPath, const QString& statement);

private:
    QProcess m_process;
};

// Another program in the middle of a read: from start() until the object goes it keeps a read transaction open
// on the database, having read the rows of the query (no other program can then commit a write to the file).
class ReadInProgress {
public:
    ReadInProgress() = default;
    ~ReadInProgress();
    ReadInProgress(const ReadInProgress&) = delete;
    ReadInProgress& operator=(const ReadInProgress&) = delete;

    // Waits until the rows are read; false (and a test failure) when they cannot be.
    bool start(const QString& databaseHostPath, const QString& query);

private:
    QProcess m_process;
};

} // namespace krm::testing
