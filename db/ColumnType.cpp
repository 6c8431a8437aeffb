#include "db/ColumnType.h"

#include <QRegularExpression>

namespace krm::db {

namespace {

// Jet's Text without a size holds 255 characters.
constexpr int DefaultTextSize = 255;

} // namespace

QString ColumnType::declared() const
{
    switch (jet) {
    case JetType::Byte:
        return QStringLiteral("TINYINT");
    case JetType::Integer:
        return QStringLiteral("SMALLINT");
    case JetType::Long:
        return QStringLiteral("INTEGER");
    case JetType::Single:
        return QStringLiteral("REAL");
    case JetType::Double:
        return QStringLiteral("DOUBLE");
    case JetType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(size);
    case JetType::Memo:
        return QStringLiteral("TEXT");
    case JetType::DateTime:
        return QStringLiteral("DATETIME");
    case JetType::YesNo:
        return QStringLiteral("BIT");
    case JetType::Binary:
        return QStringLiteral("BLOB");
    case JetType::Other:
        break;
    }
    return {};
}

ColumnType ColumnType::fromDeclared(const QString& declaration)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([A-Za-z][A-Za-z0-9]*)\s*(?:\(\s*(\d+)\s*\))?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(declaration);
    if (!match.hasMatch())
        return {};
    const QString name = match.captured(1).toUpper();
    const bool hasSize = match.hasCaptured(2) && !match.captured(2).isEmpty();
    const int size = hasSize ? match.captured(2).toInt() : DefaultTextSize;

    if (name == u"TINYINT" || name == u"BYTE" || name == u"INTEGER1")
        return byte();
    if (name == u"SMALLINT" || name == u"SHORT" || name == u"INTEGER2")
        return integer();
    if (name == u"INTEGER" || name == u"INT" || name == u"LONG" || name == u"INTEGER4" || name == u"COUNTER"
        || name == u"AUTOINCREMENT")
        return longInteger();
    if (name == u"REAL" || name == u"SINGLE" || name == u"FLOAT4" || name == u"IEEESINGLE")
        return single();
    if (name == u"DOUBLE" || name == u"FLOAT" || name == u"FLOAT8" || name == u"IEEEDOUBLE")
        return doubleReal();
    if (name == u"VARCHAR" || name == u"CHAR" || name == u"CHARACTER" || name == u"NVARCHAR" || name == u"NCHAR"
        || name == u"STRING" || name == u"ALPHANUMERIC")
        return text(size);
    // In the convention a bare TEXT is Memo; with a size it is Text(n), as Jet's SQL writes it.
    if (name == u"TEXT")
        return hasSize ? text(size) : memo();
    if (name == u"MEMO" || name == u"LONGTEXT" || name == u"LONGCHAR" || name == u"NOTE")
        return memo();
    if (name == u"DATETIME" || name == u"DATE" || name == u"TIME" || name == u"TIMESTAMP")
        return dateTime();
    if (name == u"BIT" || name == u"YESNO" || name == u"LOGICAL" || name == u"LOGICAL1" || name == u"BOOLEAN")
        return yesNo();
    if (name == u"BLOB" || name == u"LONGBINARY" || name == u"GENERAL" || name == u"OLEOBJECT" || name == u"IMAGE")
        return binary();
    return {};
}

} // namespace krm::db
