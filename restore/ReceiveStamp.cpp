#include "restore/ReceiveStamp.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"
#include "db/Transaction.h"
#include "office/OfficePaths.h"
#include "platform/WinFs.h"

#include <optional>

namespace krm::restore {
namespace {

const QString ProcessingTable = QStringLiteral("加工テーブル");
const QString RegistrationTable = QStringLiteral("登録名");

// Where a stamped column takes its value from: a column of the same row, or the source project.
enum class From { RowColumn, SourceNumber, SourceName };

struct StampColumn {
    const char16_t* written;
    From from;
    const char16_t* column = nullptr;
};

// In the order the columns are assigned.
constexpr StampColumn ProcessingStamp[] = {
    { u"受信日付", From::RowColumn, u"送信日付" },
    { u"受信No", From::RowColumn, u"送信No" },
    { u"受信工事番号", From::SourceNumber },
    { u"受信工事名", From::SourceName },
    { u"送信時行No", From::RowColumn, u"行No" },
};

constexpr StampColumn RegistrationStamp[] = {
    { u"受信No", From::RowColumn, u"送信No" },
    { u"受信日", From::RowColumn, u"送信日" },
    { u"受信工事番号", From::SourceNumber },
    { u"受信工事名", From::SourceName },
    { u"送信AN", From::RowColumn, u"登録AN" },
};

// The transfer columns of 登録名, in the order they are added to an older layout.
const db::ColumnDefinition RegistrationTransferColumns[] = {
    { QStringLiteral("送信No"), db::ColumnType::longInteger() },
    { QStringLiteral("送信日"), db::ColumnType::text(8) },
    { QStringLiteral("受信No"), db::ColumnType::longInteger() },
    { QStringLiteral("受信日"), db::ColumnType::text(8) },
    { QStringLiteral("受信工事番号"), db::ColumnType::longInteger() },
    { QStringLiteral("受信工事名"), db::ColumnType::text(40) },
    { QStringLiteral("送信AN"), db::ColumnType::longInteger() },
};

void noteOnce(QStringList& list, const QString& text)
{
    if (!list.contains(text))
        list << text;
}

// Each failure once: a column missing from every row of a long table is one line, not thousands. A column the
// layout lacks is the older layout's way; anything else (a value refused, a row or table not saved) lost data.
void note(StampReport& report, const QString& table, const db::DbError& error)
{
    const QString text = table + QStringLiteral(": ") + error.numberedLine();
    noteOnce(report.failures, text);
    if (!error.isMissingName())
        noteOnce(report.problems, text);
}

// Throws DbError when the row has no such column.
db::Value stampValue(const StampColumn& stamp, const db::TableRows& rows, int row, const SourceProject& source)
{
    switch (stamp.from) {
    case From::SourceNumber:
        return db::Value(source.number);
    case From::SourceName:
        return db::Value(source.name);
    case From::RowColumn:
        break;
    }
    return rows.value(row, QString::fromUtf16(stamp.column));
}

std::optional<db::Database> openDatabase(const QString& winPath, StampReport& report)
{
    const Result<QString> host = winfs::hostPath(winPath);
    if (!host) {
        report.failures << host.message();
        return std::nullopt;
    }
    try {
        return db::Database::open(*host);
    } catch (const db::DbError& error) {
        report.failures << winPath + QStringLiteral(": ") + error.numberedLine();
        return std::nullopt;
    }
}

// Every row gets what can be assigned; a failing read or assignment is skipped by itself.
int stampProcessingRows(db::Database& site, const SourceProject& source, StampReport& report)
{
    int saved = 0;
    try {
        db::Transaction transaction(site);
        db::TableRows rows = db::TableRows::read(site, ProcessingTable, {}, {}, QStringLiteral("行NO, 追加No"));
        for (int row = 0; row < rows.rowCount(); ++row) {
            try {
                db::RowEditor editor = rows.edit(row);
                for (const StampColumn& stamp : ProcessingStamp) {
                    try {
                        editor.set(QString::fromUtf16(stamp.written), stampValue(stamp, rows, row, source));
                    } catch (const db::DbError& error) {
                        note(report, ProcessingTable, error);
                    }
                }
                editor.update();
                ++saved;
            } catch (const db::DbError& error) {
                note(report, ProcessingTable, error);
            }
            // A disk or I/O error can make SQLite give up the whole transaction: the rest would not be kept.
            if (!site.inTransaction())
                throw db::DbError(db::jet::DiskError, site.path());
        }
        transaction.commit();
    } catch (const db::DbError& error) {
        note(report, ProcessingTable, error);
        return 0;
    }
    return saved;
}

// The first failure ends the walk; the registrations saved before it are kept.
int stampRegistrations(db::Database& takeoff, const SourceProject& source, StampReport& report)
{
    int saved = 0;
    try {
        db::Transaction transaction(takeoff);
        try {
            db::TableRows rows = db::TableRows::read(takeoff, RegistrationTable);
            for (int row = 0; row < rows.rowCount(); ++row) {
                db::RowEditor editor = rows.edit(row);
                for (const StampColumn& stamp : RegistrationStamp)
                    editor.set(QString::fromUtf16(stamp.written), stampValue(stamp, rows, row, source));
                editor.update();
                ++saved;
            }
        } catch (const db::DbError& error) {
            note(report, RegistrationTable, error);
            if (!takeoff.inTransaction())
                throw;
        }
        transaction.commit();
    } catch (const db::DbError& error) {
        note(report, RegistrationTable, error);
        return 0;
    }
    return saved;
}

// 送信日 stands for all seven transfer columns: without it each is added, and those present are skipped.
void addRegistrationTransferColumns(db::Database& takeoff, StampReport& report)
{
    if (takeoff.hasColumn(RegistrationTable, QStringLiteral("送信日")))
        return;
    for (const db::ColumnDefinition& column : RegistrationTransferColumns) {
        try {
            takeoff.addColumn(RegistrationTable, column);
            report.addedColumns << column.name;
        } catch (const db::DbError& error) {
            // One that is there already is skipped, as it should be.
            noteOnce(report.failures, RegistrationTable + QStringLiteral(": ") + error.numberedLine());
        }
    }
}

// site: its 加工テーブル decides whether anything is stamped. By Windows paths.
StampReport stamp(const QString& sitePath, const QString& takeoffPath, const SourceProject& source, bool processingRows,
    bool registrations)
{
    StampReport report;
    std::optional<db::Database> site = openDatabase(sitePath, report);
    if (!site)
        return report;
    // A set from before the transfer columns: neither database is touched.
    report.transferColumnsFound = site->hasColumn(ProcessingTable, QStringLiteral("送信No"));
    if (!report.transferColumnsFound)
        return report;

    if (processingRows)
        report.processingRows = stampProcessingRows(*site, source, report);
    if (registrations) {
        if (std::optional<db::Database> takeoff = openDatabase(takeoffPath, report)) {
            addRegistrationTransferColumns(*takeoff, report);
            report.registrations = stampRegistrations(*takeoff, source, report);
        }
    }
    return report;
}

} // namespace

StampReport stampStagedCopies(const SiteNames& names, const SourceProject& source, const StagedDatabases& staged)
{
    // Without a staged site database its 加工テーブル is probed where it lies, and nothing of it is stamped.
    const QString site = staged.site.isEmpty() ? dataFile(names.dataPath()) : staged.site;
    return stamp(site, staged.takeoff, source, !staged.site.isEmpty(), !staged.takeoff.isEmpty());
}

} // namespace krm::restore
