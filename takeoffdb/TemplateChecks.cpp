#include "takeoffdb/TemplateChecks.h"

#include "takeoffdb/CarryOverRules.h"
#include "takeoffdb/SpecificationSetCopy.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "platform/HostEntries.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"

#include <optional>

namespace krm::takeoffdb {
namespace {

const QString NewTemplate = QStringLiteral("新しいテンプレート（Compact.mdb）");

} // namespace

Status checkNewTemplateFile(const QString& newTemplateWinPath, const QString& templateWinPath)
{
    const Result<QString> host = winfs::hostPath(newTemplateWinPath);
    if (!host)
        return host.status();
    const std::optional<hostentries::EntryFacts> entry = hostentries::factsOf(*host);
    if (!entry)
        return Status::success(); // nothing there: the run says so where it needs the file
    if (entry->link)
        return Status::failure(NewTemplate + QStringLiteral("はリンクです。"));
    if (!entry->regular)
        return Status::failure(NewTemplate + QStringLiteral("は通常のファイルではありません。"));
    // The template's own file under a second name: renaming it over the template would leave no copy of the
    // old one, and the carry-over would write into the template it reads.
    const Result<QString> templateHost = winfs::hostPath(templateWinPath);
    const std::optional<hostentries::EntryFacts> current
        = templateHost ? hostentries::factsOf(*templateHost, hostentries::Links::Followed) : std::nullopt;
    if (current && current->isSameFileAs(*entry))
        return Status::failure(NewTemplate
            + QStringLiteral("はテンプレート（%1）と同じファイルです。").arg(winpath::fileName(templateWinPath)));
    if (entry->linkCount > 1)
        return Status::failure(NewTemplate + QStringLiteral("には別の名前（ハードリンク）があります。"));
    return Status::success();
}

Status checkConvertedTemplate(db::Database& newTemplate)
{
    // The engine's findings are in English, for a developer: the box says what they mean.
    const Status damaged
        = Status::failure(NewTemplate + QStringLiteral("は壊れています（整合性の検査に通りません）。"));
    try {
        const db::QueryResult check = newTemplate.query(QStringLiteral("PRAGMA integrity_check"));
        if (check.rowCount() != 1 || check.at(0, 0).text() != QLatin1String("ok"))
            return damaged;
        const QStringList tables = newTemplate.tables();
        for (const QString& table :
            QStringList { QStringLiteral("登録名") } + commonSpecificationTables() + selectorTables()) {
            if (!tables.contains(table, Qt::CaseInsensitive))
                return Status::failure(NewTemplate + QStringLiteral("にテーブル「%1」がありません。").arg(table));
        }
        return Status::success();
    } catch (const db::DbError& error) {
        // A page that cannot even be read stops the check itself.
        if (error.number() == db::jet::CorruptDatabase)
            return damaged;
        return Status::failure(NewTemplate + QStringLiteral("を検査できません。\r") + error.numberedText());
    }
}

} // namespace krm::takeoffdb
