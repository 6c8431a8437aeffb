#pragma once
// One open database file. Every .mdb of the system is an SQLite file under its own name; a program opens the
// file it needs, uses it and closes it (the destructor closes).
//
// Settings of every connection: journal mode DELETE, never WAL, so that a file copied byte for byte after a
// committed write holds that write; a busy timeout, so a write waits for another program's lock before it
// fails; double-quoted string literals off, so a statement naming a missing column fails (as in Jet) instead
// of reading the name as a text.
//
// A file is data, never code: the office's databases need no triggers and no views, so no connection runs a
// trigger (one planted in a file would otherwise run inside the programs' own statements), and a statement that
// names a view fails with 3343 as it is prepared, before it reads anything (a view in place of a table could run
// any query, one that never ends too); the engine's defensive mode is on and the schema is not trusted (no
// function with side effects runs from a default); and a statement that runs past a time bound is interrupted
// and fails with 3059.
//
// Links: a database is a file of its own in the office's folders. A database, or a journal beside it, that is
// a symbolic link is refused by name (3051), so that nothing is read or written where the link points; the
// folders on the way may be links.
//
// Locks: a connection's locks are the process's locks on the file, which closing any other handle of the
// same file gives up. This layer never opens a database file by other means; code that holds a file's lock
// (WriteLock.h) reads it through the engine too (readFile).
//
// Errors: every call throws DbError (DbError.h), except the presence probes prepares(), hasTable() and
// hasColumn(), which answer false for anything that does not prepare. Text from a user, a file or a medium
// goes into statements as a bound parameter (?), never into the SQL text.

#include "db/FaultFixtureTriggers.h"
#include "db/QueryResult.h"
#include "db/TableSchema.h"
#include "db/Value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace krm::db {

struct OpenOptions {
    // How long a statement waits for a lock held by another connection before it fails with 3218.
    int busyTimeoutMs = 5000;
    // How long one statement may run before it is interrupted (3059); long enough for the check of the largest
    // database of an office, short of a program that hangs.
    int statementLimitMs = 60'000;
    // For a connection that reads most of the file once, in page order, as the engine's check does: the file
    // is read in blocks instead of a page at a time (ReadAheadVfs.h).
    bool readsInBlocks = false;
};

// A trigger or view of a file, from its schema.
struct SchemaObject {
    QString type; // "trigger" or "view"
    QString name;
    bool operator==(const SchemaObject&) const = default;
};

class Database {
public:
    using Params = std::vector<Value>;

    // Opens an existing file for reading and writing (read only when the file cannot be written). Never
    // creates anything. Fails with 3024 when there is no file at the path, 3051 when it cannot be opened or it
    // or its journal is a link, 3343 when it is not an SQLite database, 3049 when it is damaged.
    static Database open(const QString& hostPath, const OpenOptions& options = {});
    // Creates a new, empty database file and opens it. Fails with 3204 when the file exists and 3044 when
    // its folder does not; a file half made by a failed create is removed.
    static Database create(const QString& hostPath, const OpenOptions& options = {});
    // The file begins as an SQLite database does. Read through the engine, like every read of this layer, so
    // that it leaves this process's locks on the file alone.
    static bool beginsAsDatabase(const QString& hostPath) noexcept;

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Calls on a closed database throw 3420.
    bool isOpen() const { return m_handle != nullptr; }
    void close() noexcept;
    const QString& path() const { return m_path; }
    // True when the file was opened read only because it cannot be written.
    bool isReadOnly() const;

    // Runs one statement with its ? parameters bound in order; gives the number of rows it changed.
    // A text holding more than one statement, or a parameter count that does not match, throws.
    int execute(const QString& sql, const Params& params = {});
    // Runs one statement and reads all its rows.
    QueryResult query(const QString& sql, const Params& params = {});
    // Runs one statement and hands its rows to onRow one at a time, as they are stepped, without keeping them:
    // for a read of many rows that are only looked at once. The row is valid during the call only.
    using RowFunction = std::function<void(const QueryResult::Row& row)>;
    void forEachRow(const QString& sql, const Params& params, const RowFunction& onRow);
    // The same until onRow answers false: the statement then ends without reading further.
    using RowCondition = std::function<bool(const QueryResult::Row& row)>;
    void forEachRowWhile(const QString& sql, const Params& params, const RowCondition& onRow);
    qint64 lastInsertRowId() const;

    // A function of this connection's statements (not of the file's schema), computed in C++ from its
    // arguments: one statement can then do work whose rules are the program's own. A function that throws
    // DbError fails the statement with its text. Defining a name again replaces it.
    //
    // A pure function gives the same result for the same arguments, and the engine may reuse a result. One that
    // sees every call (it gathers what the statement visits) is called each time the statement computes it;
    // remove it before what it gathers into goes away.
    using Function = std::function<Value(const std::vector<Value>& arguments)>;
    enum class FunctionUse { Pure, SeesEveryCall };
    void defineFunction(const QString& name, int argumentCount, Function function, FunctionUse use = FunctionUse::Pure);
    void removeFunction(const QString& name, int argumentCount) noexcept;

    // Presence probes: true when the statement, or SELECT * FROM table, or SELECT column FROM table,
    // prepares; nothing is run. Never throw.
    bool prepares(const QString& sql) const noexcept;
    bool hasTable(const QString& table) const noexcept;
    bool hasColumn(const QString& table, const QString& column) const noexcept;

    // The tables of the file (without SQLite's own), in the order they were created.
    QStringList tables() const;
    // The triggers and views of the file, by name.
    std::vector<SchemaObject> triggersAndViews() const;
    // Fails with 3343, naming the first of them, when the file holds a trigger or a view: a template or set that
    // carries one is no database of the office, whose programs copy it on.
    void refuseTriggersAndViews() const;
    // The columns of a table in its order, with their declared and Jet types; 3078 when there is no table.
    std::vector<ColumnInfo> columns(const QString& table) const;

    // CREATE TABLE and ALTER TABLE ADD COLUMN in the declared-type convention (TableSchema.h); 3010 when the
    // table exists, 3380 when the column exists.
    void createTable(
        const QString& table, const std::vector<ColumnDefinition>& columns, const QStringList& primaryKey = {});
    void addColumn(const QString& table, const ColumnDefinition& column);

    // True while a transaction is open on this connection (Transaction.h).
    bool inTransaction() const;

    // The file's own bytes, read through the engine's handle of it: in a transaction they are those the
    // transaction sees, and no second handle is opened (closing one would give up every lock this process
    // holds on the file, those of other connections included). readFile gives how many bytes it read, fewer
    // than asked at the end of the file.
    qint64 fileSize() const;
    qint64 readFile(qint64 offset, char* into, qint64 length) const;
    // Puts the file's bytes on the medium (fsync), through the same handle and for the same reason.
    void syncFile() const;
    // Inside a write transaction: raises the engine's lock of the file so that no other connection can read
    // it either (no reader can then stop the commit). False, and no reader let in until the transaction ends,
    // while another connection still reads.
    bool lockOutReaders() const;

private:
    struct Closer {
        void operator()(sqlite3* handle) const noexcept;
    };
    struct StatementWatch;

    Database(std::unique_ptr<sqlite3, Closer> handle, QString path, const OpenOptions& options);
    sqlite3* handle() const;
    // Runs one statement, handing each row to onRow when there is one, until onRow answers false; gives the
    // column names.
    using RowSink = std::function<bool(QueryResult::Row& row)>;
    QStringList run(const QString& sql, const Params& params, const RowSink* onRow, int* changes) const;
    QueryResult collect(const QString& sql, const Params& params) const;

    // Before the handle: the engine's progress handler points at it until the handle is closed.
    std::unique_ptr<StatementWatch> m_watch;
    std::unique_ptr<sqlite3, Closer> m_handle;
    QString m_path;
};

} // namespace krm::db
