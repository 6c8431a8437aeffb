// Another program of the office writing a database, for the tests of what a held database refuses: runs one
// statement on a database file in a transaction of its own, waiting for a lock as long as it is told; told to
// hold, it says "held" once the statement ran and keeps its write lock until it is ended (the write is then
// undone) or the time is over. Told to read, the holder keeps a read transaction open instead (the statement
// a SELECT), as a program that is reading the file has it.
//   krm_db_write <database file> <statement> [wait in ms, 0 unless given] [hold in ms] [read]
// Exit status: 0 the statement is committed, 2 the file stayed locked, 1 any other failure (on standard error).

#include "db/Database.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("krm_db_write <database file> <statement> [wait in ms]\n", stderr);
        return 1;
    }
    const int waitMs = arguments.size() > 3 ? arguments.at(3).toInt() : 0;
    const int holdMs = arguments.size() > 4 ? arguments.at(4).toInt() : 0;
    const bool reads = arguments.size() > 5 && arguments.at(5) == QStringLiteral("read");
    try {
        krm::db::Database database
            = krm::db::Database::open(arguments.at(1), krm::db::OpenOptions { .busyTimeoutMs = waitMs });
        // A holder takes the write lock at once, as a program in the middle of a write has it.
        database.execute(holdMs > 0 && !reads ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        if (reads)
            database.query(arguments.at(2));
        else
            database.execute(arguments.at(2));
        if (holdMs > 0) {
            std::fputs("held\n", stdout);
            std::fflush(stdout);
            QThread::msleep(static_cast<unsigned long>(holdMs));
        }
        database.execute(QStringLiteral("COMMIT"));
        return 0;
    } catch (const krm::db::DbError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return error.number() == krm::db::jet::Locked ? 2 : 1;
    }
}
