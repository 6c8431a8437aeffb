#include "office/SiteDatabaseName.h"

#include <QRegularExpression>

namespace krm {

bool isSiteDatabaseName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\AGENBA[0-9]{3}\\.MDB\\z"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QString refusedSiteDatabaseNameText(const QString& name)
{
    return QStringLiteral("STEEL.INI の選択ＤＢ名が正しくありません。\r選択ＤＢ名＝") + name;
}

} // namespace krm
