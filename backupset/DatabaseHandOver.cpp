#include "backupset/DatabaseHandOver.h"

#include "db/DbError.h"
#include "platform/WinFs.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cstdint>

namespace krm {
namespace {

// Long enough for another program's short write to end, short enough that the restore does not hang.
constexpr int kLockWaitMs = 1000;
constexpr qsizetype kHeaderSize = 100;
const QByteArray kHeaderStart = QByteArray("SQLite format 3", 16);

std::uint32_t bigEndian(const QByteArray& bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

// The length the header gives: page size times page count, where the header's count is current (its
// change counter and the counter it was written at agree).
Status checkLength(const QString& hostPath, const QString& shownName)
{
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("%1: 読み込めません。").arg(shownName));
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize || !header.startsWith(kHeaderStart))
        return Status::failure(
            QStringLiteral("%1: データベースとして開けません（データベースのファイルではありません）。")
                .arg(shownName));
    const std::uint32_t sizeField = bigEndian(header, 16, 2);
    const qint64 pageSize = sizeField == 1 ? 65536 : sizeField;
    const qint64 pages = bigEndian(header, 28, 4);
    const bool current = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    if (!current || pageSize < 512 || pages == 0 || pageSize * pages != file.size())
        return Status::failure(
            QStringLiteral("%1: 長さ %2 バイトがデータベースの大きさと合いません。").arg(shownName).arg(file.size()));
    return Status::success();
}

} // namespace

Status checkDatabaseFile(const QString& winPath, const QStringList& requiredTables)
{
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    if (!QFileInfo(*host).isFile())
        return Status::failure(QStringLiteral("%1: ファイルが見つかりません。").arg(winPath));
    if (Status length = checkLength(*host, winPath); !length)
        return length;
    if (Status checked = quickCheck(*host, winPath); !checked)
        return checked;
    try {
        db::Database database = db::Database::open(*host);
        const db::QueryResult active = database.query(
            QStringLiteral("SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view') ORDER BY name"));
        if (!active.isEmpty())
            return Status::failure(QStringLiteral("%1: 事務所のデータベースにはない %2「%3」があります。")
                                       .arg(winPath,
                                           active.at(0, 0).text() == QLatin1String("view") ? QStringLiteral("ビュー")
                                                                                           : QStringLiteral("トリガー"),
                                           active.at(0, 1).text()));
        const QStringList tables = database.tables();
        for (const QString& table : requiredTables) {
            if (!tables.contains(table, Qt::CaseInsensitive))
                return Status::failure(QStringLiteral("%1: テーブル「%2」がありません。").arg(winPath, table));
        }
        return Status::success();
    } catch (const db::DbError& error) {
        return Status::failure(QStringLiteral("%1: データベースとして開けません（%2）。").arg(winPath, error.text()));
    }
}

TargetDatabaseLock::~TargetDatabaseLock()
{
    release();
}

Status TargetDatabaseLock::acquire(const QString& winPath)
{
    release();
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    if (!QFileInfo(*host).isFile())
        return Status::success();
    try {
        db::Database database = db::Database::open(*host, db::OpenOptions { .busyTimeoutMs = kLockWaitMs });
        database.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        m_database = std::move(database);
        return Status::success();
    } catch (const db::DbError& error) {
        if (error.number() == db::jet::Locked)
            return Status::failure(
                QStringLiteral("%1 は使用中です。使っているプログラムを終了してから、もう一度リストアしてください。")
                    .arg(winPath));
        return Status::success();
    }
}

void TargetDatabaseLock::release() noexcept
{
    if (!m_database)
        return;
    try {
        m_database->execute(QStringLiteral("ROLLBACK"));
    } catch (const db::DbError&) {
    }
    m_database.reset();
}

Status TargetDatabaseLock::removeStrayJournal(const QString& winPath) const
{
    if (holds())
        return Status::success(); // its own journal, rolled back when the database was opened
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    const QString journal = journalOf(*host);
    const QFileInfo info(journal);
    if (!info.exists() && !info.isSymLink())
        return Status::success();
    // A link is removed itself, never what it points at.
    if (!QFile::remove(journal))
        return Status::failure(QStringLiteral("%1-journal を削除できません。").arg(winPath));
    return Status::success();
}

Result<QByteArray> placedDigest(const QString& winPath)
{
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    QFile file(*host);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("%1: 読み込めません。").arg(winPath));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return Status::failure(QStringLiteral("%1: 読み込めません。").arg(winPath));
    return hash.result();
}

Status confirmPlaced(const QString& winPath, const QByteArray& digest)
{
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    const QFileInfo journal(journalOf(*host));
    if (journal.exists() || journal.isSymLink())
        return Status::failure(
            QStringLiteral("%1: リストアしたデータベースの横にジャーナル（-journal）があります。").arg(winPath));
    const auto now = placedDigest(winPath);
    if (!now)
        return now.status();
    if (*now != digest)
        return Status::failure(QStringLiteral("%1: リストアしたデータベースの内容が変わっています。").arg(winPath));
    return Status::success();
}

} // namespace krm
