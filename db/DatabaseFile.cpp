#include "db/DatabaseFile.h"

#include "db/CompanionFiles.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineError.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace krm::db {

namespace {

// The first bytes of every SQLite database file.
constexpr char FileHeader[] = "SQLite format 3";

DbError linkRefusal(const QString& hostPath)
{
    return DbError(jet::CannotOpen, QStringLiteral("%1 はリンクです。").arg(QFileInfo(hostPath).fileName()), hostPath);
}

// The engine's own handle of the main file. Reading through it, rather than through a handle of our own,
// keeps the process's locks on the file: closing any handle of a file gives up every lock the process holds
// on it, also those of other connections.
sqlite3_file* mainFileOf(sqlite3* handle, const QString& path)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        throw DbError(jet::CannotOpen, path);
    return file;
}

// Reads up to length bytes from offset; gives how many there were (fewer at the end of the file).
qint64 readMainFile(sqlite3* handle, const QString& path, qint64 offset, char* into, qint64 length)
{
    sqlite3_file* file = mainFileOf(handle, path);
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw DbError(jet::DiskError, path);
    const qint64 available = std::clamp<qint64>(size - offset, 0, length);
    if (available == 0)
        return 0;
    const int rc = file->pMethods->xRead(file, into, static_cast<int>(available), offset);
    if (rc != SQLITE_OK)
        throw engineError(nullptr, rc, path);
    return available;
}

// The name stands in the statement as a name of its own, not as part of a longer one.
bool namesObject(const QString& sql, const QString& name)
{
    const auto partOfName
        = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 0x7f; };
    for (qsizetype at = sql.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = sql.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !partOfName(sql.at(at - 1))) && (end == sql.size() || !partOfName(sql.at(end))))
            return true;
    }
    return false;
}

} // namespace

// A database, or a companion the engine would open beside it, that is a link.
void refuseLinks(const QString& hostPath)
{
    if (QFileInfo(hostPath).isSymLink())
        throw linkRefusal(hostPath);
    for (const char* suffix : CompanionSuffixes) {
        const QString companion = hostPath + QLatin1String(suffix);
        if (QFileInfo(companion).isSymLink())
            throw linkRefusal(companion);
    }
}

bool startsWithHeader(sqlite3* handle, const QString& path)
{
    char start[sizeof(FileHeader)] = {};
    return readMainFile(handle, path, 0, start, sizeof(start)) == qint64(sizeof(start))
        && std::memcmp(start, FileHeader, sizeof(FileHeader)) == 0;
}

// A file another program keeps in WAL mode cannot be switched while it is open there: refuse it rather than
// write beside a journal that a byte-for-byte copy would miss.
void requireDeleteJournal(Database& database)
{
    const QueryResult mode = database.query(QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (mode.isEmpty() || mode.at(0, 0).text().compare(u"delete", Qt::CaseInsensitive) != 0)
        throw DbError(jet::Locked, QStringLiteral("journal mode of %1").arg(database.path()));
}

std::vector<SchemaObject> Database::triggersAndViews() const
{
    const QueryResult result = collect(
        QStringLiteral("SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view') ORDER BY name"), {});
    std::vector<SchemaObject> objects;
    for (const QueryResult::Row& row : result.rows())
        objects.push_back({ row[0].text(), row[1].text() });
    return objects;
}

void Database::refuseTriggersAndViews() const
{
    const std::vector<SchemaObject> objects = triggersAndViews();
    if (objects.empty())
        return;
    const SchemaObject& first = objects.front();
    if (first.type == QLatin1String("view"))
        throw DbError(jet::UnrecognizedFormat, viewRefusalText(first.name), m_path);
    throw DbError(jet::UnrecognizedFormat,
        QStringLiteral("事務所のデータベースにはないトリガー「%1」があります。").arg(first.name), m_path);
}

void refuseNamedView(sqlite3* handle, const QString& path, const QString& sql)
{
    // Read by the engine's own calls: a failure here is no failure of the statement.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(
            handle, "SELECT name FROM sqlite_schema WHERE type = 'view' ORDER BY name", -1, &raw, nullptr)
        != SQLITE_OK)
        return;
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> views(raw, &sqlite3_finalize);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)), sqlite3_column_bytes(raw, 0));
        if (namesObject(sql, name))
            throw DbError(jet::UnrecognizedFormat, viewRefusalText(name), path);
    }
}

qint64 Database::fileSize() const
{
    sqlite3_file* file = mainFileOf(handle(), m_path);
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw DbError(jet::DiskError, m_path);
    return size;
}

qint64 Database::readFile(qint64 offset, char* into, qint64 length) const
{
    return readMainFile(handle(), m_path, offset, into, length);
}

void Database::syncFile() const
{
    sqlite3_file* file = mainFileOf(handle(), m_path);
    if (const int rc = file->pMethods->xSync(file, SQLITE_SYNC_FULL); rc != SQLITE_OK)
        throw engineError(nullptr, rc, m_path);
}

bool Database::lockOutReaders() const
{
    sqlite3_file* file = mainFileOf(handle(), m_path);
    const int rc = file->pMethods->xLock(file, SQLITE_LOCK_EXCLUSIVE);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        throw engineError(nullptr, rc, m_path);
    return rc == SQLITE_OK;
}

} // namespace krm::db
