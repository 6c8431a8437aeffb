#include "weldtally/TallyStartUp.h"

#include "weldtally/SavedTallyTables.h"
#include "weldtally/TallySession.h"
#include "weldtally/WeldTallyEngine.h"

#include "db/DbError.h"
#include "office/DatabaseFiles.h"
#include "office/SiteDatabaseName.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SingleInstance.h"

namespace krm::weldtally {
namespace {

const QString ProcessingTable = QStringLiteral("加工テーブル");

// Opens both databases, reads the project and makes the first tally; false when there is no weld. A site
// database without its processing table as a table is refused before the saved-tally tables go into it.
bool openAndCount(TallySession& session)
{
    session.registryDb.emplace(openDatabaseAt(session.settings.registryDbPath()));
    session.project = readSelectedProject(session.registry(), session.settings.siteDbName);
    session.siteDb.emplace(openDatabaseAt(session.settings.siteDbPath()));
    // The tally reads the processing table and then stamps it: with room for the whole file the stamp reads
    // from memory and keeps its changed pages until the commit instead of writing them out early (which would
    // sync the journal once more).
    session.site().execute(QStringLiteral("PRAGMA cache_size = -65536"));
    if (!session.site().tables().contains(ProcessingTable, Qt::CaseInsensitive))
        throw db::DbError(db::jet::TableNotFound,
            QStringLiteral("%1 は現場のデータベースではありません（%2がありません）。")
                .arg(session.settings.siteDbName, ProcessingTable),
            session.settings.siteDbPath());
    ensureSavedTallyTables(session.site());
    session.hasWelds = hasWeldRows(session.site());
    if (!session.hasWelds)
        return false;
    session.recount();
    return true;
}

} // namespace

QString noPartNameText()
{
    return QStringLiteral("部位名が入力されていません\r\r加工帳サブメニュー → 初期設定(ごわさん・バックアップ)F10\r\r"
                          "→部位名登録（３）のところに、部位名を入力してください");
}

StartUpEnd runTallyStartUp(
    TallySession& session, MessageBoxes& boxes, const SettingsStore& store, const Clock& clock, TallyStartUpView& view)
{
    Result<std::shared_ptr<SingleInstance>> copy = SingleInstance::acquire(QStringLiteral("Velmo"));
    if (!copy) {
        boxes.inform(QStringLiteral("既に起動中です"));
        return StartUpEnd::AlreadyRunning;
    }
    session.runningCopy = *copy;

    view.showWait();
    session.settings = readVelmoSettings(store);
    if (!session.settings.steelIniFailure.isEmpty())
        boxes.inform(QStringLiteral("設定ファイルを読めません。\r") + session.settings.steelIniFailure);
    // The tally writes into the selected database: only a site database's name is opened.
    if (!isSiteDatabaseName(session.settings.siteDbName)) {
        view.closeWait();
        boxes.inform(refusedSiteDatabaseNameText(session.settings.siteDbName));
        return StartUpEnd::DatabaseFailed;
    }
    bool welds = false;
    try {
        welds = openAndCount(session);
    } catch (const db::DbError& error) {
        view.closeWait();
        boxes.inform(error.numberedTextNaming());
        return StartUpEnd::DatabaseFailed;
    }
    if (!welds) {
        view.closeWait();
        boxes.ask(
            QStringLiteral("圧接がありません"), MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("圧接がありません"));
        return StartUpEnd::NoWeldData;
    }
    if (!session.partNamesRegistered)
        boxes.ask(noPartNameText(), MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("部位名未入力"));
    view.closeWait();
    session.started = TimeStamps::of(clock.now());
    return StartUpEnd::Ready;
}

} // namespace krm::weldtally
