/*
 * Gathers the weld tally's start-up settings from the settings store and the steel settings file.
 * It also reads the selected project and its customer from the registry database.
 * readVelmoSettings fills every field in one pass and records any failed settings-file read in
 * steelIniFailure. readSelectedProject needs the site database name that readVelmoSettings
 * produced. Its database calls may throw.
 */
#include "weldtally/VelmoSettings.h"

#include "db/Database.h"
#include "office/OfficePaths.h"
#include "office/SelectedSiteDatabase.h"
#include "office/TextNumbers.h"
#include "platform/Drives.h"
#include "platform/PrivateProfile.h"
#include "platform/SettingsStore.h"
#include "printing/PrinterSelection.h"

namespace krm::weldtally {
namespace {

// A failure is kept; the value is then empty.
QString valueOrFailure(const Result<QString>& value, QString& failure)
{
    // Writes the failure only when the read fails, so a later success never clears an earlier
    // message. When both reads fail, the second message replaces the first.
    if (!value)
        failure = value.message();
    return value.valueOr(QString());
}

QString steelIniValue(const QString& section, const QString& key, QString& failure)
{
    // A value of at most 79 bytes, as the buffer of 80 the settings file is read with.
    return valueOrFailure(profile::readString(section, key, QString(), 80, steelIniPath()), failure);
}

} // namespace

QString VelmoSettings::registryDbPath() const
{
    return dataDrive + krm::registryDbPath();
}

QString VelmoSettings::siteDbPath() const
{
    return dataDrive + dataFile(siteDbName);
}

VelmoSettings readVelmoSettings(const SettingsStore& store)
{
    VelmoSettings settings;
    // Takes the first two characters of the program path. For example, "C:\…" gives "C:".
    settings.dataDrive = Drives::instance().appPath().left(2);
    settings.tallyPrinterName = readTallyPrinterName(store);
    settings.siteDbName = valueOrFailure(readSelectedSiteDbName(), settings.steelIniFailure);
    settings.ownCompanyName
        = ownCompanyNameOf(steelIniValue(QStringLiteral("自社名"), QStringLiteral("会社名"), settings.steelIniFailure));
    // The stored text defaults to "0" and is reduced to its rounded leading number.
    settings.partTableMode = roundedLeadingNumber(store.get(
        QStringLiteral("Voviz"), QStringLiteral("出荷日設定"), QStringLiteral("出荷日"), QStringLiteral("0")));
    return settings;
}

QString ownCompanyNameOf(const QString& settingValue)
{
    QString name = settingValue;
    // NUL characters become blanks and are then removed with all the other half-width blanks. "A
    // B\0C" becomes "ABC".
    name.replace(QChar(0), QLatin1Char(' '));
    name.remove(QLatin1Char(' '));
    // Shorter names are padded to 80 characters; leftJustified does not truncate longer ones.
    // "ABCD" gets 76 trailing blanks.
    return name.leftJustified(80, QLatin1Char(' '));
}

SelectedProject readSelectedProject(db::Database& registry, const QString& siteDbName)
{
    const db::QueryResult rows = registry.query(
        QStringLiteral("SELECT rowid, [工事名], [取引先コード], [長い工事名] FROM 工事テーブル WHERE [データパス] = ? "
                       "COLLATE NOCASE ORDER BY rowid"),
        { db::Value(siteDbName) });
    SelectedProject project;
    // When no row matches, found stays false and every name stays empty.
    if (rows.isEmpty())
        return project;
    project.found = true;
    project.projectName = rows.at(0, 1).toText();
    project.longProjectName = rows.at(0, 3).toText();
    const db::Value& customerCode = rows.at(0, 2);
    // A Null code is written back as 0 in the first matching row, and the customer name is left
    // empty without a lookup.
    if (customerCode.isNull()) {
        registry.execute(
            QStringLiteral("UPDATE 工事テーブル SET [取引先コード] = 0 WHERE rowid = ?"), { rows.at(0, 0) });
    } else {
        // A code that cannot be read as an integer is looked up as 0.
        project.customerName = customerName(registry, customerCode.toInteger().value_or(0));
    }
    return project;
}

QString customerName(db::Database& registry, qint64 customerCode)
{
    const db::QueryResult rows
        = registry.query(QStringLiteral("SELECT [会社コード], [会社名] FROM T_取引先 WHERE [会社コード] = ?"),
            { db::Value(customerCode) });
    // Only the first matching row's name is used. Empty is returned when there is no match.
    return rows.isEmpty() ? QString() : rows.at(0, 1).toText();
}

} // namespace krm::weldtally
