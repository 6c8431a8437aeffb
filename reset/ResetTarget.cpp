#include "reset/ResetTarget.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "office/DatabaseFiles.h"

namespace krm {

Result<ResetTarget> ResetTarget::check(qint64 number, const QString& dataPath)
{
    const QString path = dataPath.trimmed();
    // The wipe deletes by these names: only the project's own plain name, nothing longer that the other
    // programs would still take.
    const bool own = number >= 1 && number <= 999
        && path.compare(siteFolderNameOf(number) + QStringLiteral(".MDB"), Qt::CaseInsensitive) == 0;
    const auto checked = ProjectDataPath::check(number, path);
    if (!own || !checked)
        return Result<ResetTarget>::failure(mismatchedDataPathMessage(path));
    return ResetTarget(number, checked->names(), QString());
}

Result<ResetTarget> ResetTarget::read(db::Database& registry, qint64 number)
{
    try {
        const db::QueryResult rows
            = registry.query(QStringLiteral("SELECT * FROM 工事テーブル WHERE 番号 = ?"), { db::Value(number) });
        if (rows.isEmpty())
            return Result<ResetTarget>::failure(QStringLiteral("工事番号 %1 の工事がありません。").arg(number));
        Result<ResetTarget> target = check(number, rows.at(0, QStringLiteral("データパス")).toText());
        if (target)
            target->m_name = rows.at(0, QStringLiteral("工事名")).toText().trimmed();
        return target;
    } catch (const db::DbError& error) {
        return Result<ResetTarget>::failure(error.numberedText());
    }
}

} // namespace krm
