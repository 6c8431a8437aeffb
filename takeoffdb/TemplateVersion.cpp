/*
 * Reads a template's layout version as the leading decimal of the text in the first row of its
 * version table. Any read error, empty table or text without a number becomes 0, so callers always
 * get a number and never an exception.
 */
#include "takeoffdb/TemplateVersion.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"

namespace krm::takeoffdb {

double leadingDecimal(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A second full stop ends the number: "1.2.3" reads as "1.2".
        if (c == QLatin1Char('.') && !point)
            point = true;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
    }
    bool ok = false;
    const double number = text.mid(start, i - start).toDouble(&ok);
    return ok ? number : 0;
}

double readTemplateVersion(db::Database& database)
{
    try {
        const db::TableRows rows = db::TableRows::read(database, QStringLiteral("データーベースバージョン"));
        if (rows.isEmpty())
            return 0;
        return leadingDecimal(rows.value(0, QStringLiteral("バージョン")).toText());
    } catch (const db::DbError&) {
        // A template without its version is read as version 0, which the rules of the carry-over expect.
        return 0;
    }
}

} // namespace krm::takeoffdb
