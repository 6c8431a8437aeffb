/*
 * Turns an SQLite failure into a DbError. The message is first checked for a refused view, which
 * becomes 3343 naming the view and the file instead of the statement. Any other message is mapped
 * to a Jet number from the primary result code, the extended code and, for SQLITE_ERROR, the start
 * of the message.
 */
#include "db/EngineError.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace krm::db {

namespace {

int numberForEngineError(int code, int extended, const QString& message)
{
    // The low byte is the primary code: SQLITE_IOERR_READ (266) & 0xff is 10, SQLITE_IOERR, so
    // every read or write failure maps to 3043.
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
        // Without a handle, extended equals code, so a bare SQLITE_CONSTRAINT falls through to
        // 3317 here.
        if (extended == SQLITE_CONSTRAINT_PRIMARYKEY || extended == SQLITE_CONSTRAINT_UNIQUE)
            return jet::DuplicateKey;
        if (extended == SQLITE_CONSTRAINT_NOTNULL)
            return jet::RequiredField;
        return jet::RuleViolation;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return jet::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return jet::ReadOnly;
    case SQLITE_NOTADB:
        return jet::UnrecognizedFormat;
    case SQLITE_CORRUPT:
        return jet::CorruptDatabase;
    case SQLITE_CANTOPEN:
        return jet::CannotOpen;
    case SQLITE_FULL:
        return jet::DiskFull;
    case SQLITE_INTERRUPT:
        return jet::Interrupted;
    case SQLITE_IOERR:
        return jet::DiskError;
    case SQLITE_ERROR:
        // SQLite reports a wrong name only in its message; these texts are stable across versions.
        if (message.startsWith(u"no such table"))
            return jet::TableNotFound;
        if (message.startsWith(u"no such column"))
            return jet::UnknownName;
        if (message.startsWith(u"table ") && message.endsWith(u"already exists"))
            return jet::TableExists;
        if (message.startsWith(u"duplicate column name"))
            return jet::FieldExists;
        return jet::Generic;
    default:
        return jet::Generic;
    }
}

} // namespace

QString viewRefusalText(const QString& name)
{
    return QStringLiteral("事務所のデータベースにはないビュー「%1」があります。").arg(name);
}

DbError engineError(sqlite3* handle, int code, const QString& sql)
{
    const int extended = handle ? sqlite3_extended_errcode(handle) : code;
    const QString message
        = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(code));
    // The connection refuses views (Database.h), and a table cannot be made where one stands: said as the check
    // of a file's schema says it.
    static const QRegularExpression refusedView(
        QStringLiteral("^(?:access to view \"(.+)\" prohibited|view (.+) already exists)$"));
    if (const QRegularExpressionMatch view = refusedView.match(message); view.hasMatch()) {
        const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
        // Only one alternative can match, so exactly one group holds the name: group 1 for "access
        // to view", group 2 for "already exists".
        const QString name = view.captured(1).isEmpty() ? view.captured(2) : view.captured(1);
        // The detail is the file's path, not the statement; sqlite3_db_filename may give null,
        // which leaves the detail empty.
        return DbError(jet::UnrecognizedFormat, viewRefusalText(name), file ? QString::fromUtf8(file) : QString());
    }
    return DbError(numberForEngineError(code, extended, message), code & 0xff, extended, message, sql);
}

} // namespace krm::db
