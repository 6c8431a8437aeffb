/*
 * Runs the start-up steps shared by the backup family against the shared FamilyState. findProject
 * chains four steps: a check that some site database exists, reading the selected site database
 * name from the settings file, opening the registry, and finding the project whose data path
 * matches that name. Each failure is shown through the message boxes. Only a missing site database
 * or a registry that cannot be opened ends start-up; a settings failure leaves an empty name, and
 * a failed lookup leaves project number 0. checkSdNames and findSelectedProject call registry(),
 * which dereferences registryDb, so openRegistryDb must have succeeded first.
 */
#include "office/FamilyStartUp.h"

#include "db/DbError.h"
#include "office/DatabaseFiles.h"
#include "office/OfficePaths.h"
#include "office/SelectedSiteDatabase.h"
#include "platform/MessageBoxes.h"
#include "platform/ProcessLauncher.h"
#include "platform/WinFs.h"

namespace krm {
bool FamilyStartUp::findProject()
{
    if (!checkSiteDatabase())
        return false;
    readSiteDbName();
    if (!openRegistryDb())
        return false;
    findSelectedProject();
    return true;
}

bool FamilyStartUp::checkSiteDatabase()
{
    // The listing returns a result that may fail; a failed listing is treated like an empty one,
    // so the tool is started in both cases.
    const auto siteDatabases = winfs::list(dataFile(QStringLiteral("genba*")));
    if (siteDatabases && !siteDatabases->isEmpty())
        return true;
    m_boxes.inform(QStringLiteral("データーベースファイルが存在しません。\r作成して下さい。"));
    // The program ends whether or not the tool could be started.
    (void)m_launcher.startDetached(dbToolPath());
    return false;
}

void FamilyStartUp::readSiteDbName()
{
    if (!winfs::fileExists(steelIniPath())) {
        // The default name is written only when the settings file is missing; the read below then
        // runs either way.
        const Status written = writeSelectedSiteDbName(QStringLiteral("GENBA001.MDB"));
        if (!written)
            m_boxes.inform(QStringLiteral("設定ファイルを作成できません。\r") + written.message());
    }
    const auto name = readSelectedSiteDbName();
    if (!name) {
        m_boxes.inform(QStringLiteral("設定ファイルを読めません。\r") + name.message());
        // Clearing the name keeps a value from an earlier run out of the project lookup.
        m_state.siteDbName.clear();
        return;
    }
    m_state.siteDbName = *name;
}

bool FamilyStartUp::openRegistryDb()
{
    try {
        db::Database registry = openDatabaseAt(registryDbPath());
        // Both tables are read by every later step; a registry without them cannot be worked with.
        registry.query(QStringLiteral("SELECT * FROM 工事テーブル WHERE 0"));
        registry.query(QStringLiteral("SELECT * FROM T_SD WHERE 0"));
        // The database is stored only after both probes pass, so a failed open leaves registryDb
        // unset.
        m_state.registryDb.emplace(std::move(registry));
        return true;
    } catch (const db::DbError& error) {
        m_boxes.inform(QStringLiteral("データベースを開けません。\r") + error.text());
        return false;
    }
}

void FamilyStartUp::findSelectedProject()
{
    // Setting 0 first means a query that throws or finds no match leaves 0.
    m_state.currentProjectNo = 0;
    try {
        const db::QueryResult rows = m_state.registry().query(
            QStringLiteral(
                "SELECT 番号, 工事名, データパス, 取引先コード FROM 工事テーブル WHERE データパス = ? COLLATE NOCASE"),
            { db::Value(m_state.siteDbName) });
        if (!rows.isEmpty())
            m_state.currentProjectNo = static_cast<qint32>(rows.at(0, 0).toInteger().value_or(0));
    } catch (const db::DbError&) {
        // A table without these columns has no selected project.
    }
}

void FamilyStartUp::checkSdNames(int count)
{
    // Codes run from 1 to count, so a count of 0 or less shows nothing. Each missing code shows
    // its own copy of the same message.
    for (int code = 1; code <= count; ++code) {
        bool found = false;
        try {
            found = !m_state.registry()
                         .query(QStringLiteral("SELECT * FROM T_SD WHERE SDコード = ?"), { db::Value(code) })
                         .isEmpty();
        } catch (const db::DbError&) {
            // A T_SD that cannot be searched lacks every code.
        }
        if (!found)
            m_boxes.inform(QStringLiteral("ＳＤ名が登録されていません。"));
    }
}

} // namespace krm
