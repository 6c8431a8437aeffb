#include "weldtally/DatabaseErrorText.h"

#include "db/DbError.h"

namespace krm {

QString databaseErrorText(const db::DbError& error)
{
    QString text = QStringLiteral("エラー番号＝%1\r%2").arg(error.number()).arg(error.description());
    if (!error.detail().isEmpty())
        text += QStringLiteral("（%1）").arg(error.detail());
    return text;
}

} // namespace krm
