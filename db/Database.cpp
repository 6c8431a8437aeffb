#include "db/Database.h"

#include "db/DatabaseFile.h"
#include "db/DbError.h"
#include "db/EngineError.h"
#include "db/ReadAheadVfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>
#include <optional>

namespace krm::db {

// The time bound of the statement in progress, watched by the engine's progress handler.
struct Database::StatementWatch {
    using Clock = std::chrono::steady_clock;

    explicit StatementWatch(int limitMs)
        : limit(std::chrono::milliseconds(limitMs))
    {
    }
    void start() { deadline = Clock::now() + limit; }
    void stop() { deadline.reset(); }

    static int check(void* context)
    {
        const auto* watch = static_cast<const StatementWatch*>(context);
        return watch->deadline && Clock::now() > *watch->deadline ? 1 : 0;
    }

    Clock::duration limit;
    std::optional<Clock::time_point> deadline;
};

namespace {

// Virtual-machine steps between two looks at the clock: often enough to stop within milliseconds, rare
// enough to cost nothing.
constexpr int ProgressSteps = 10'000;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Prepares the first statement of sql; null when the text holds none (only blanks or comments). tail
// receives where the next statement would start.
Statement prepareFirst(sqlite3* handle, const QByteArray& utf8, int* resultCode, const char** tail)
{
    sqlite3_stmt* raw = nullptr;
    *resultCode = sqlite3_prepare_v2(handle, utf8.constData(), static_cast<int>(utf8.size()), &raw, tail);
    return Statement(raw);
}

void bind(sqlite3* handle, sqlite3_stmt* statement, const Database::Params& params, const QString& sql)
{
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != static_cast<int>(params.size()))
        throw DbError(jet::UnknownName,
            QStringLiteral("%1 parameters expected, %2 given: %3").arg(expected).arg(params.size()).arg(sql));
    for (int i = 0; i < expected; ++i) {
        const Value& value = params[static_cast<size_t>(i)];
        int rc = SQLITE_OK;
        switch (value.kind()) {
        case Value::Kind::Null:
            rc = sqlite3_bind_null(statement, i + 1);
            break;
        case Value::Kind::Integer:
            rc = sqlite3_bind_int64(statement, i + 1, value.integer());
            break;
        case Value::Kind::Real:
            rc = sqlite3_bind_double(statement, i + 1, value.real());
            break;
        case Value::Kind::Text: {
            const QByteArray utf8 = value.text().toUtf8();
            rc = sqlite3_bind_text(statement, i + 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Kind::Blob: {
            const QByteArray bytes = value.bytes();
            // An empty blob bound through a null pointer would read as Null.
            rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(statement, i + 1, 0)
                                 : sqlite3_bind_blob(statement, i + 1, bytes.constData(),
                                     static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            throw engineError(handle, rc, sql);
    }
}

Value columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return Value(static_cast<qint64>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return Value(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return Value::blob(QByteArray(bytes, sqlite3_column_bytes(statement, column)));
    }
    default:
        return Value();
    }
}

} // namespace

void Database::Closer::operator()(sqlite3* handle) const noexcept
{
    sqlite3_close_v2(handle);
}

Database::Database(std::unique_ptr<sqlite3, Closer> handle, QString path, const OpenOptions& options)
    : m_watch(std::make_unique<StatementWatch>(options.statementLimitMs))
    , m_handle(std::move(handle))
    , m_path(std::move(path))
{
    // Settings every connection gets before its first statement.
    sqlite3* db = m_handle.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // The engine answers with the state it took: a build that cannot turn these off is refused, not trusted.
    const auto set = [db](int option, int wanted) {
        int now = -1;
        if (sqlite3_db_config(db, option, wanted, &now) != SQLITE_OK || now != wanted)
            throw DbError(jet::CannotOpen, QStringLiteral("connection setting %1").arg(option));
    };
    set(SQLITE_DBCONFIG_ENABLE_TRIGGER, FaultFixtureTriggers::areOn() ? 1 : 0);
    // A statement that names a view in place of a table fails as it is prepared, before it reads anything.
    set(SQLITE_DBCONFIG_ENABLE_VIEW, 0);
    set(SQLITE_DBCONFIG_DEFENSIVE, 1);
    set(SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
    sqlite3_progress_handler(db, ProgressSteps, &StatementWatch::check, m_watch.get());
}

Database::Database(Database&& other) noexcept = default;
Database& Database::operator=(Database&& other) noexcept = default;
Database::~Database() = default;

Database Database::open(const QString& hostPath, const OpenOptions& options)
{
    refuseLinks(hostPath);
    const QFileInfo info(hostPath);
    if (!info.exists())
        throw DbError(jet::FileNotFound, hostPath);
    if (!info.isFile())
        throw DbError(jet::CannotOpen, hostPath);

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(hostPath.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE,
        options.readsInBlocks ? readAheadVfsName() : nullptr);
    std::unique_ptr<sqlite3, Closer> handle(raw);
    if (rc != SQLITE_OK)
        throw engineError(handle.get(), rc, hostPath);
    // An empty or foreign file would otherwise be taken for an empty database and written into. The header
    // is read through the engine's handle: another connection of this process may hold the file's lock.
    if (!startsWithHeader(handle.get(), hostPath))
        throw DbError(jet::UnrecognizedFormat, hostPath);
    Database database(std::move(handle), hostPath, options);
    // Reading the schema is what reveals a damaged file.
    database.query(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    if (!database.isReadOnly())
        requireDeleteJournal(database);
    return database;
}

Database Database::create(const QString& hostPath, const OpenOptions& options)
{
    const QFileInfo info(hostPath);
    if (info.exists() || info.isSymLink())
        throw DbError(jet::DatabaseExists, hostPath);
    if (!info.absoluteDir().exists())
        throw DbError(jet::InvalidPath, hostPath);

    sqlite3* raw = nullptr;
    const int rc
        = sqlite3_open_v2(hostPath.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, Closer> handle(raw);
    if (rc != SQLITE_OK) {
        DbError error = engineError(handle.get(), rc, hostPath);
        handle.reset();
        QFile::remove(hostPath);
        throw error;
    }
    std::optional<Database> database;
    try {
        database.emplace(Database(std::move(handle), hostPath, options));
        requireDeleteJournal(*database);
        // SQLite leaves a new file empty until its first write; writing the header makes it a database
        // file that open() recognises and that a copy carries.
        database->execute(QStringLiteral("PRAGMA user_version = 0"));
    } catch (const DbError&) {
        database.reset();
        QFile::remove(hostPath);
        throw;
    }
    return std::move(*database);
}

bool Database::beginsAsDatabase(const QString& hostPath) noexcept
{
    if (!QFileInfo(hostPath).isFile())
        return false;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(hostPath.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, Closer> handle(raw);
    try {
        return rc == SQLITE_OK && startsWithHeader(handle.get(), hostPath);
    } catch (const DbError&) {
        return false;
    }
}

void Database::close() noexcept
{
    m_handle.reset();
}

sqlite3* Database::handle() const
{
    if (!m_handle)
        throw DbError(jet::ObjectClosed, m_path);
    return m_handle.get();
}

bool Database::isReadOnly() const
{
    return sqlite3_db_readonly(handle(), "main") == 1;
}

QStringList Database::run(const QString& sql, const Params& params, const RowSink* onRow, int* changes) const
{
    sqlite3* db = handle();
    m_watch->start();
    struct Stop {
        StatementWatch& watch;
        ~Stop() { watch.stop(); }
    } stop { *m_watch };
    const QByteArray utf8 = sql.toUtf8();
    int rc = SQLITE_OK;
    const char* tail = nullptr;
    Statement statement = prepareFirst(db, utf8, &rc, &tail);
    if (rc != SQLITE_OK) {
        const DbError error = engineError(db, rc, sql);
        refuseNamedView(db, m_path, sql);
        throw error;
    }
    if (changes)
        *changes = 0;
    if (!statement)
        return {};

    // A second statement would run unbound and unseen: refuse the text as a whole.
    const QByteArray rest(tail, utf8.constData() + utf8.size() - tail);
    const char* restTail = nullptr;
    int restCode = SQLITE_OK;
    if (!rest.trimmed().isEmpty() && (prepareFirst(db, rest, &restCode, &restTail) || restCode != SQLITE_OK))
        throw DbError(jet::Generic, QStringLiteral("one statement per call: %1").arg(sql));

    bind(db, statement.get(), params, sql);

    QStringList names;
    const int columnCount = sqlite3_column_count(statement.get());
    for (int i = 0; i < columnCount; ++i)
        names << QString::fromUtf8(sqlite3_column_name(statement.get(), i));
    QueryResult::Row row;
    while (true) {
        rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw engineError(db, rc, sql);
        if (!onRow)
            continue;
        // The sink may keep the row by moving it out; otherwise its room is used again for the next one.
        row.clear();
        row.reserve(static_cast<size_t>(columnCount));
        for (int i = 0; i < columnCount; ++i)
            row.push_back(columnValue(statement.get(), i));
        if (!(*onRow)(row))
            break;
    }
    if (changes)
        *changes = sqlite3_changes(db);
    return names;
}

QueryResult Database::collect(const QString& sql, const Params& params) const
{
    std::vector<QueryResult::Row> rows;
    const RowSink keep = [&rows](QueryResult::Row& row) {
        rows.push_back(std::move(row));
        return true;
    };
    QStringList names = run(sql, params, &keep, nullptr);
    return QueryResult(std::move(names), std::move(rows));
}

int Database::execute(const QString& sql, const Params& params)
{
    int changes = 0;
    run(sql, params, nullptr, &changes);
    return changes;
}

QueryResult Database::query(const QString& sql, const Params& params)
{
    return collect(sql, params);
}

void Database::forEachRow(const QString& sql, const Params& params, const RowFunction& onRow)
{
    const RowSink hand = [&onRow](QueryResult::Row& row) {
        onRow(row);
        return true;
    };
    run(sql, params, &hand, nullptr);
}

void Database::forEachRowWhile(const QString& sql, const Params& params, const RowCondition& onRow)
{
    const RowSink hand = [&onRow](QueryResult::Row& row) { return onRow(row); };
    run(sql, params, &hand, nullptr);
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(handle());
}

bool Database::prepares(const QString& sql) const noexcept
{
    if (!m_handle)
        return false;
    const QByteArray utf8 = sql.toUtf8();
    int rc = SQLITE_OK;
    const char* tail = nullptr;
    const Statement statement = prepareFirst(m_handle.get(), utf8, &rc, &tail);
    return rc == SQLITE_OK && statement != nullptr;
}

bool Database::hasTable(const QString& table) const noexcept
{
    return prepares(QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(table)));
}

bool Database::hasColumn(const QString& table, const QString& column) const noexcept
{
    return prepares(QStringLiteral("SELECT %1 FROM %2").arg(quoteIdentifier(column), quoteIdentifier(table)));
}

QStringList Database::tables() const
{
    const QueryResult result
        = collect(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                                 "ESCAPE '\\' ORDER BY rowid"),
            {});
    QStringList names;
    for (const QueryResult::Row& row : result.rows())
        names << row[0].text();
    return names;
}

std::vector<ColumnInfo> Database::columns(const QString& table) const
{
    if (!hasTable(table))
        throw DbError(jet::TableNotFound, table);
    const QueryResult result = collect(
        QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"), { table });
    std::vector<ColumnInfo> columns;
    for (const QueryResult::Row& row : result.rows()) {
        ColumnInfo column;
        column.name = row[0].text();
        column.declaredType = row[1].text();
        column.type = ColumnType::fromDeclared(column.declaredType);
        column.notNull = row[2].integer() != 0;
        column.primaryKey = row[3].integer() != 0;
        columns.push_back(column);
    }
    return columns;
}

void Database::createTable(
    const QString& table, const std::vector<ColumnDefinition>& columns, const QStringList& primaryKey)
{
    execute(createTableStatement(table, columns, primaryKey));
}

void Database::addColumn(const QString& table, const ColumnDefinition& column)
{
    execute(addColumnStatement(table, column));
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(handle()) == 0;
}

} // namespace krm::db
