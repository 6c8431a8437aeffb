#include "reset/ResetTarget.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "office/DatabaseFiles.h"

#include <QRegularExpression>

namespace krm {

QString mismatchMessage(const QString& dataPath)
{
    return QStringLiteral("データパスと工事番号が一致しません。\r") + dataPath;
}

Result<ResetTarget> ResetTarget::check(qint64 number, const QString& dataPath)
{
    const QString path = dataPath.trimmed();
    static const QRegularExpression own(
        QStringLiteral("^GENBA([0-9]{3})\\.MDB$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = own.match(path);
    if (number < 1 || number > 999 || !match.hasMatch() || match.captured(1).toLongLong() != number)
        return Result<ResetTarget>::failure(mismatchMessage(path));
    return ResetTarget(number, SiteNames::of(path), QString());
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
