#include "office/DatabaseFiles.h"

#include "db/CompanionFiles.h"
#include "db/DbError.h"
#include "platform/WinFs.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>

namespace krm {
namespace {

constexpr qsizetype HeaderSize = 100;
const QByteArray HeaderStart = QByteArray("SQLite format 3", 16);

std::uint32_t bigEndian(const QByteArray& bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

// The length the header gives: page size times page count, where the header's count is current (its
// change counter and the counter it was written at agree).
Status checkHeaderLength(const QByteArray& header, qint64 fileSize, const QString& shownName)
{
    if (header.size() < HeaderSize || !header.startsWith(HeaderStart))
        return Status::failure(
            QStringLiteral("%1: データベースとして開けません（データベースのファイルではありません）。")
                .arg(shownName));
    const std::uint32_t sizeField = bigEndian(header, 16, 2);
    const qint64 pageSize = sizeField == 1 ? 65536 : sizeField;
    const qint64 pages = bigEndian(header, 28, 4);
    const bool current = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    if (!current || pageSize < 512 || pages == 0 || pageSize * pages != fileSize)
        return Status::failure(
            QStringLiteral("%1: 長さ %2 バイトがデータベースの大きさと合いません。").arg(shownName).arg(fileSize));
    return Status::success();
}

Status checkLength(const QString& hostPath, const QString& shownName)
{
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("%1: 読み込めません。").arg(shownName));
    return checkHeaderLength(file.read(HeaderSize), file.size(), shownName);
}

// No trigger or view, and each required table a table.
Status checkSchema(const db::Database& database, const QString& shownName, const QStringList& requiredTables)
{
    try {
        database.refuseTriggersAndViews();
    } catch (const db::DbError& error) {
        return Status::failure(QStringLiteral("%1: %2").arg(shownName, error.description()));
    }
    const QStringList tables = database.tables();
    for (const QString& table : requiredTables) {
        if (!tables.contains(table, Qt::CaseInsensitive))
            return Status::failure(QStringLiteral("%1: テーブル「%2」がありません。").arg(shownName, table));
    }
    return Status::success();
}

} // namespace

bool fileListed(const QString& winPath)
{
    const Result<QStringList> found = winfs::list(winPath);
    return found && !found->isEmpty();
}

db::Database openDatabaseAt(const QString& winPath, const db::OpenOptions& options)
{
    const Result<QString> host = winfs::hostPath(winPath);
    if (!host)
        throw db::DbError(db::jet::FileNotFound, host.message());
    return db::Database::open(*host, options);
}

namespace {

// A quick check that the engine stopped: a page that cannot even be read is damage.
Status stoppedCheck(const db::DbError& error, const QString& shownName)
{
    if (error.number() == db::jet::CorruptDatabase)
        return Status::failure(QStringLiteral("%1: データベースが壊れています。").arg(shownName));
    return Status::failure(
        QStringLiteral("%1: データベースとして開けません（%2）。").arg(shownName, error.description()));
}

} // namespace

Status quickCheckOf(db::Database& database, const QString& shownName)
{
    try {
        // The engine's own findings are for a developer, in English: the box says what they mean.
        const db::QueryResult check = database.query(QStringLiteral("PRAGMA quick_check"));
        if (check.rowCount() == 1 && check.at(0, 0).text() == QLatin1String("ok"))
            return Status::success();
        return Status::failure(QStringLiteral("%1: データベースが壊れています。").arg(shownName));
    } catch (const db::DbError& error) {
        return stoppedCheck(error, shownName);
    }
}

Status quickCheck(const QString& hostPath, const QString& shownName)
{
    try {
        db::Database database = db::Database::open(hostPath);
        return quickCheckOf(database, shownName);
    } catch (const db::DbError& error) {
        return stoppedCheck(error, shownName);
    }
}

Status notADatabase(const QString& shownName)
{
    return checkHeaderLength(QByteArray(), 0, shownName);
}

Status checkHeldDatabase(
    db::Database& database, const QString& shownName, const QStringList& requiredTables, QuickCheck quick)
{
    QByteArray header(HeaderSize, Qt::Uninitialized);
    qint64 size = 0;
    try {
        size = database.fileSize();
        header.truncate(database.readFile(0, header.data(), HeaderSize));
    } catch (const db::DbError& error) {
        return Status::failure(
            QStringLiteral("%1: データベースとして開けません（%2）。").arg(shownName, error.description()));
    }
    if (Status length = checkHeaderLength(header, size, shownName); !length)
        return length;
    if (quick == QuickCheck::Included) {
        if (Status checked = quickCheckOf(database, shownName); !checked)
            return checked;
    }
    return checkSchema(database, shownName, requiredTables);
}

Status checkDatabaseFile(const QString& winPath, const QStringList& requiredTables)
{
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    return checkDatabaseAt(*host, winPath, requiredTables);
}

Status checkDatabaseAt(const QString& hostPath, const QString& shownName, const QStringList& requiredTables)
{
    if (!QFileInfo(hostPath).isFile())
        return Status::failure(QStringLiteral("%1: ファイルが見つかりません。").arg(shownName));
    if (Status length = checkLength(hostPath, shownName); !length)
        return length;
    if (Status checked = quickCheck(hostPath, shownName); !checked)
        return checked;
    try {
        const db::Database database = db::Database::open(hostPath);
        return checkSchema(database, shownName, requiredTables);
    } catch (const db::DbError& error) {
        return Status::failure(QStringLiteral("%1: データベースとして開けません（%2）。").arg(shownName, error.text()));
    }
}

QString journalOf(const QString& hostPath)
{
    return hostPath + QLatin1String(db::JournalSuffix);
}

QStringList companionsOf(const QString& hostPath)
{
    QStringList companions;
    for (const char* suffix : db::CompanionSuffixes)
        companions << hostPath + QLatin1String(suffix);
    return companions;
}

} // namespace krm
