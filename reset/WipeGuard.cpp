/*
 * Implements WipeGuard. take() locks each scope database for writing and records the length and
 * times of every file the delete patterns match. Each deleting or writing call first passes
 * beforeChange, which, once per take, lists the patterns again, compares each file with its record
 * and closes the held databases to readers. Held databases are deleted, replaced or written only
 * through their locks, and finish() commits what is still held and drops every hold. Both maps are
 * keyed by host path, so two Windows names of one file count once.
 */
#include "reset/WipeGuard.h"

#include "db/DbError.h"
#include "office/TargetDatabaseLock.h"
#include "platform/Drives.h"
#include "platform/Wildcard.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"

#include <QDateTime>
#include <QFileInfo>

namespace krm::reset {
namespace {

QString heldByAnotherProgram(const QString& winPath)
{
    return QStringLiteral("%1 は使用中です。使っているプログラムを終了してから、もう一度ごわさんしてください。")
        .arg(winPath);
}

QString readByAnotherProgram(const QString& winPath)
{
    return QStringLiteral(
        "%1 は他のプログラムが読んでいます。使っているプログラムを終了してから、もう一度ごわさんしてください。")
        .arg(winPath);
}

} // namespace

WipeGuard::FileState WipeGuard::stateOf(const QFileInfo& info)
{
    // Times are in milliseconds since the epoch, so two states are equal only when the length and
    // both times match exactly.
    return { info.size(), info.lastModified().toMSecsSinceEpoch(), info.metadataChangeTime().toMSecsSinceEpoch() };
}

Status WipeGuard::take(const WipeScope& scope, int waitMs)
{
    // Earlier holds, records and flags are dropped, so a guard can be taken again.
    m_held.clear();
    m_recorded.clear();
    m_deleted = scope.deleted;
    m_waitMs = waitMs;
    m_readersOut = false;
    m_confirmed = false;
    m_touched = false;
    for (const QString& database : scope.databases) {
        const auto host = winfs::hostPath(database);
        if (!host)
            return host.status();
        // The wipe would write, delete or replace what a link points at.
        if (Status links = refuseLinkedDatabase(Drives::instance().absolute(database)); !links) {
            // The locks already taken are given up with the refusal.
            m_held.clear();
            return links;
        }
        // A database that is not there has nothing to hold, one that is no database nothing the engine can.
        if (!QFileInfo(*host).isFile() || !db::Database::beginsAsDatabase(*host) || m_held.contains(*host))
            continue;
        try {
            m_held.emplace(*host, db::WriteLock::take(*host, waitMs));
        } catch (const db::DbError& error) {
            m_held.clear();
            const QString shown = Drives::instance().absolute(database);
            // Locked means another program keeps the file; other errors carry the engine's
            // numbered text.
            if (error.number() == db::jet::Locked)
                return Status::failure(heldByAnotherProgram(shown));
            return Status::failure(
                QStringLiteral("%1 を他のプログラムの書き込みから守れません。\r%2").arg(shown, error.numberedText()));
        }
    }
    // Recorded only once every lock is taken.
    const auto files = filesOf(m_deleted);
    if (!files) {
        m_held.clear();
        return files.status();
    }
    for (const auto& [host, win] : *files) {
        const QFileInfo info(host);
        m_recorded[host] = stateOf(info);
    }
    return Status::success();
}

Result<std::map<QString, QString>> WipeGuard::filesOf(const QStringList& patterns) const
{
    // A folder is listed once for all its patterns: the floor files' folder holds every project's.
    std::map<QString, QStringList> listings;
    std::map<QString, QString> files;
    for (const QString& pattern : patterns) {
        const QString absolute = Drives::instance().absolute(pattern);
        // For "\KRM\DATA\GENBA001\*.*" the folder of the absolute path is listed, and "*.*" is
        // matched against each name in it.
        const QString folder = winpath::parent(absolute);
        auto listing = listings.find(folder);
        if (listing == listings.end()) {
            auto names = winfs::list(winpath::append(folder, QStringLiteral("*.*")));
            if (!names)
                return names.status();
            listing = listings.emplace(folder, std::move(*names)).first;
        }
        for (const QString& name : listing->second) {
            if (!matchesWildcard(name, winpath::fileName(absolute)))
                continue;
            const QString win = winpath::append(folder, name);
            const auto host = winfs::hostPath(win);
            if (!host)
                return host.status();
            // emplace keeps the first entry for a host path, so a file matched by two patterns is
            // listed once.
            files.emplace(*host, win);
        }
    }
    return files;
}

Status WipeGuard::confirm(const QString& hostPath, const QString& winPath) const
{
    const auto recorded = m_recorded.find(hostPath);
    // No record means the file was not there at take(), so no backup set holds it.
    if (recorded == m_recorded.end())
        return Status::failure(
            QStringLiteral("%1 はバックアップの後にできたファイルで、バックアップにありません。").arg(winPath));
    const QFileInfo info(hostPath);
    if (stateOf(info) != recorded->second)
        return Status::failure(QStringLiteral("%1 はバックアップの後に書き換えられました。").arg(winPath));
    return Status::success();
}

Status WipeGuard::beforeChange()
{
    // After one success later calls return at once; a failure leaves m_confirmed false, so the
    // next change checks again.
    if (m_confirmed)
        return Status::success();
    // Listed afresh, so a file that appeared after take() has no record and fails confirm.
    const auto files = filesOf(m_deleted);
    if (!files)
        return files.status();
    for (const auto& [host, win] : *files) {
        if (Status same = confirm(host, win); !same)
            return same;
    }
    if (Status closed = closeToReaders(); !closed)
        return closed;
    m_confirmed = true;
    return Status::success();
}

Status WipeGuard::closeToReaders()
{
    if (m_readersOut)
        return Status::success();
    // On a failure m_readersOut stays false, and the next call starts again from the first hold.
    for (auto& [host, lock] : m_held) {
        try {
            lock.excludeReaders(m_waitMs);
        } catch (const db::DbError& error) {
            const QString shown = Drives::instance().windowsPathOf(host);
            if (error.number() == db::jet::Locked)
                return Status::failure(readByAnotherProgram(shown));
            return Status::failure(
                QStringLiteral("%1 を他のプログラムの読み込みから守れません。\r%2").arg(shown, error.numberedText()));
        }
    }
    m_readersOut = true;
    return Status::success();
}

Result<int> WipeGuard::removeMatching(const QString& winPattern)
{
    if (Status confirmed = beforeChange(); !confirmed)
        return confirmed;
    const auto files = filesOf({ winPattern });
    if (!files)
        return files.status();
    // Every file is confirmed before any is removed. A held database skips the check: writes
    // through its hold may have moved its times.
    for (const auto& [host, win] : *files) {
        if (Status same = m_held.contains(host) ? Status::success() : confirm(host, win); !same)
            return same;
    }
    // A removal failure stops the loop; files removed before it stay gone, and no count is given.
    int removed = 0;
    for (const auto& [host, win] : *files) {
        if (Status gone = removeFile(win); !gone)
            return gone;
        ++removed;
    }
    return removed;
}

Result<WipeGuard::Holds::iterator> WipeGuard::beforeGoing(const QString& winPath)
{
    if (Status confirmed = beforeChange(); !confirmed)
        return confirmed;
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    const auto held = m_held.find(*host);
    // A held database is not compared, as in removeMatching; the iterator, or end, tells the
    // caller which way to delete.
    if (held == m_held.end()) {
        if (Status same = confirm(*host, winPath); !same)
            return same;
    }
    return held;
}

Status WipeGuard::removeFile(const QString& winPath)
{
    const auto held = beforeGoing(winPath);
    if (!held)
        return held.status();
    // Without a hold the file system deletes the file; m_touched is set only when that worked.
    if (*held == m_held.end()) {
        const Status removed = winfs::removeFile(winPath);
        m_touched = m_touched || removed.ok();
        return removed;
    }
    try {
        (*held)->second.remove();
    } catch (const db::DbError& error) {
        return Status::failure(QStringLiteral("%1 を削除できません。\r%2")
                                   .arg(Drives::instance().absolute(winPath), error.numberedText()));
    }
    // The hold is dropped so that finish() does not commit into a deleted file.
    m_held.erase(*held);
    m_touched = true;
    return Status::success();
}

Status WipeGuard::replaceFile(const QString& fromWinPath, const QString& winPath)
{
    const auto held = beforeGoing(winPath);
    if (!held)
        return held.status();
    // A failed copy returns with the hold kept and m_touched unchanged.
    if (Status copied = winfs::copyFile(fromWinPath, winPath); !copied)
        return copied;
    m_touched = true;
    // Nothing of the replaced file is left to write.
    if (*held != m_held.end())
        m_held.erase(*held);
    return Status::success();
}

Result<db::Database*> WipeGuard::held(const QString& winPath)
{
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    const auto held = m_held.find(*host);
    // Checked before beforeChange, so asking for an unheld database runs no checks and sets no
    // flag.
    if (held == m_held.end())
        return Status::failure(
            QStringLiteral("%1 はバックアップの前に他のプログラムの書き込みから守れなかったため、書き換えません。")
                .arg(Drives::instance().absolute(winPath)));
    if (Status confirmed = beforeChange(); !confirmed)
        return confirmed;
    // Set when the connection is handed out, since the caller writes through it.
    m_touched = true;
    return &held->second.database();
}

Status WipeGuard::finish()
{
    Status status;
    // Every hold is committed even after a failure; status keeps only the first failure's message.
    for (auto& [host, lock] : m_held) {
        try {
            lock.commit();
        } catch (const db::DbError& error) {
            if (status)
                status = Status::failure(QStringLiteral("%1 の変更を書き込めません。\r%2")
                                             .arg(Drives::instance().windowsPathOf(host), error.numberedText()));
        }
    }
    // Clearing ends every hold, including those whose commit failed.
    m_held.clear();
    return status;
}

} // namespace krm::reset
