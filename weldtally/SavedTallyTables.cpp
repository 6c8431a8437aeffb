/*
 * Builds the CREATE TABLE statements of the two saved-tally tables and runs each only for a table
 * the site database lacks, so a later start leaves existing tables and their rows untouched.
 */
#include "weldtally/SavedTallyTables.h"

#include "weldtally/WeldKinds.h"

#include "db/Database.h"

#include <QStringList>

namespace krm::weldtally {

// Text columns compare without regard to case, as Jet compares text.
QString weldRowsTableStatement()
{
    QStringList counts;
    // One INTEGER column per weld kind, named by its savedColumn and in weldKinds() order, the
    // order of the grid's count columns 3..25.
    for (const WeldKind& kind : weldKinds())
        counts << QString::fromUtf16(kind.savedColumn) + QStringLiteral(" INTEGER");
    // The primary key refuses a second row with the same 階, 部位, 太さ and save stamps.
    return QStringLiteral("CREATE TABLE 圧接 (階 INTEGER ,部位 INTEGER,太さ INTEGER,") + counts.join(QLatin1Char(','))
        + QStringLiteral(",合計 INTEGER,作成日 CHAR(8) COLLATE NOCASE,作成時間 CHAR(6) COLLATE NOCASE, 更新日 CHAR(8) "
                         "COLLATE NOCASE,更新時間 CHAR(6) COLLATE NOCASE,備考 TEXT COLLATE NOCASE,CONSTRAINT 圧接_pkey "
                         "PRIMARY KEY (階,部位,太さ,作成日,作成時間))");
}

QString tallyNamesTableStatement()
{
    return QStringLiteral(
        "CREATE TABLE 圧接名称 (作成日 CHAR(8) COLLATE NOCASE,作成時間 CHAR(6) COLLATE NOCASE,圧接集計名称 CHAR(80) "
        "COLLATE NOCASE,メモ１ CHAR(80) COLLATE NOCASE,メモ２ CHAR(80) COLLATE NOCASE,CONSTRAINT 圧接名称_pkey PRIMARY "
        "KEY (作成日,作成時間))");
}

void ensureSavedTallyTables(db::Database& site)
{
    if (!site.hasTable(QStringLiteral("圧接")))
        site.execute(weldRowsTableStatement());
    if (!site.hasTable(QStringLiteral("圧接名称")))
        site.execute(tallyNamesTableStatement());
}

} // namespace krm::weldtally
