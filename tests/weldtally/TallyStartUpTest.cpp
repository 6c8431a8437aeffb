// The start-up of the weld tally without its window: settings, project, saved-tally tables, the first tally and
// the ways it ends the program.

#include "tests/weldtally/TallyTestOffice.h"

#include "weldtally/SavedTallyTables.h"
#include "weldtally/TallySession.h"
#include "weldtally/TallyStartUp.h"

#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <functional>

namespace krm::weldtally {
namespace {

using testing::weld;

// Records the order of the wait-display calls, so a test can check that start-up opened the wait
// display and then closed it.
class RecordingStartUpView final : public TallyStartUpView {
public:
    void showWait() override { calls << QStringLiteral("show"); }
    void closeWait() override { calls << QStringLiteral("close"); }
    QStringList calls;
};

class TallyStartUpTest : public ::testing::Test {
protected:
    // Runs the start-up against the fixture's session, boxes, store and clock. Every end except
    // AlreadyRunning must show and then close the wait view exactly once, in that order, so a
    // refused second copy is the only end that may skip it.
    StartUpEnd start()
    {
        RecordingStartUpView view;
        const StartUpEnd end = runTallyStartUp(session, boxes, store, clock, view);
        if (end != StartUpEnd::AlreadyRunning) {
            EXPECT_EQ((QStringList { "show", "close" }), view.calls);
        }
        return end;
    }

    testing::TallyTestOffice office;
    testing::ScriptedMessageBoxes boxes;
    // The pinned time is what session.started later holds as the date and time text that the first
    // test checks.
    testing::FixedClock clock { QDateTime(QDate(2024, 5, 7), QTime(9, 5, 3)) };
    IniSettingsStore store;
    TallySession session;
};

TEST_F(TallyStartUpTest, ReadsTheSettingsAndTheProjectAndMakesTheFirstTally)
{
    office.build({ weld(1, 3, 19, 4), weld(0, 1, 22, 2) });
    office.writeSteelIni(QStringLiteral("genba001.mdb"), QStringLiteral("見本 鉄筋　工業 株式会社"));
    // The saved value 2 is expected to come back as partTableMode 2, which makes the grid take its
    // part names from the second part-name table.
    ASSERT_TRUE(store.save("Voviz", "出荷日設定", "出荷日", "2").ok());
    ASSERT_EQ(StartUpEnd::Ready, start());

    EXPECT_EQ(QStringLiteral("c:"), session.settings.dataDrive);
    EXPECT_EQ(QStringLiteral("EPSON VP-4200"), session.settings.tallyPrinterName);
    EXPECT_EQ(QStringLiteral("genba001.mdb"), session.settings.siteDbName);
    // The name written with half-width spaces is expected back with those spaces removed, the
    // full-width space kept, and padded with spaces to 80 characters.
    EXPECT_EQ(QStringLiteral("見本鉄筋　工業株式会社").leftJustified(80, ' '), session.settings.ownCompanyName);
    EXPECT_EQ(2, session.settings.partTableMode);
    EXPECT_TRUE(session.project.found);
    EXPECT_EQ(QStringLiteral("本町ビル"), session.project.projectName);
    EXPECT_EQ(QString(), session.project.longProjectName); // an empty long name stays empty
    EXPECT_EQ(QStringLiteral("架空組"), session.project.customerName);
    EXPECT_EQ(QStringLiteral("20240507"), session.started.date);
    EXPECT_EQ(QStringLiteral("090503"), session.started.time);
    EXPECT_TRUE(session.hasWelds);
    EXPECT_EQ(2, session.grid.dataRowCount());
    // Row 0 is the floor 0, part 1 weld, so the name comes from index 0 of the second name list
    // rather than the first.
    EXPECT_EQ(QStringLiteral("独立基礎"), session.grid.partName(0)); // the second part-name table
    EXPECT_FALSE(session.valuesChanged);
    EXPECT_TRUE(session.site().hasTable("圧接"));
    EXPECT_TRUE(session.site().hasTable("圧接名称"));
    // A Ready start is expected to leave the single-instance name held.
    EXPECT_TRUE(SingleInstance::isRunning("Velmo"));
}

// Both projects have a Null customer code. Only the row of project 1, the one on GENBA001.MDB, is
// expected to be rewritten with 0, while the customer name read for the session stays empty.
TEST_F(TallyStartUpTest, ANullCustomerCodeBecomesZeroInTheProjectRow)
{
    fixtures::RegistrySpec registry = testing::TallyTestOffice::standardRegistry();
    registry.projects
        = { fixtures::project(1, "本町ビル", { { "取引先コード", db::Value() }, { "長い工事名", "本町ビル新築工事" } }),
              fixtures::project(5, "別の工事", { { "取引先コード", db::Value() }, { "データパス", "GENBA005.MDB" } }) };
    office.writeSteelIni();
    office.buildRegistry(registry);
    office.buildSite({ weld(1, 1, 19, 1) });
    ASSERT_EQ(StartUpEnd::Ready, start());
    EXPECT_EQ(QString(), session.project.customerName);
    EXPECT_EQ(QStringLiteral("本町ビル新築工事"), session.project.longProjectName);
    // Ordering by 番号 makes row 0 project 1 and row 1 project 5.
    const db::QueryResult codes = session.registry().query("SELECT 取引先コード FROM 工事テーブル ORDER BY 番号");
    EXPECT_EQ(db::Value(0), codes.at(0, 0));
    EXPECT_TRUE(codes.at(1, 0).isNull()); // another project's row is left alone
}

// Before start-up the site already has 圧接 with one row and no 圧接名称. The start must keep that row
// and create only the other table.
TEST_F(TallyStartUpTest, OnlyTheMissingSavedTallyTableIsCreated)
{
    office.build({ weld(1, 1, 19, 1) });
    {
        db::Database site = office.openSite();
        site.execute(weldRowsTableStatement());
        site.execute("INSERT INTO 圧接 (階, 部位, 太さ, 作成日, 作成時間) VALUES (1, 1, 19, '20240101', '120000')");
    }
    ASSERT_EQ(StartUpEnd::Ready, start());
    EXPECT_EQ(1, session.site().query("SELECT * FROM 圧接").rowCount());
    EXPECT_TRUE(session.site().hasTable("圧接名称"));
}

TEST_F(TallyStartUpTest, WithoutWeldsTheProgramEndsAndKeepsTheSavedTallies)
{
    struct Case {
        const char* what;
        std::vector<fixtures::ProcessingRow> rows;
    };
    // Each case leaves nothing to count: no rows at all, diameters only below 19, or D19 and D22
    // rows whose joints are 0 or negative.
    const Case cases[] = {
        { "no rows", {} },
        { "welds only below D19", { weld(1, 1, 16, 4), weld(1, 1, 13, 2) } },
        { "D19 rows without joints", { weld(1, 1, 19, 0), weld(1, 2, 22, -1) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh office per case keeps one case's saved tables and rows out of the next.
        testing::TallyTestOffice fresh;
        fresh.build(c.rows);
        {
            db::Database site = fresh.openSite();
            // The saved tables are created and given one row up front, so the check after the
            // early end can prove that the row survived.
            ensureSavedTallyTables(site);
            site.execute("INSERT INTO 圧接 (階, 部位, 太さ, 作成日, 作成時間) VALUES (1, 1, 19, '20240101', '120000')");
        }
        testing::ScriptedMessageBoxes noWeld;
        noWeld.expect(QStringLiteral("圧接がありません"));
        TallySession fresher;
        RecordingStartUpView view;
        // The shared store and clock are reused, but the boxes and session are per case, so each
        // case scripts its own single warning.
        EXPECT_EQ(StartUpEnd::NoWeldData, runTallyStartUp(fresher, noWeld, store, clock, view));
        EXPECT_EQ(QStringLiteral("圧接がありません"), noWeld.shown().at(0).title.value_or(""));
        EXPECT_EQ(MsgIcon::Warning, noWeld.shown().at(0).icon);
        // The session is replaced before the site file is opened again to count the saved rows.
        fresher = TallySession();
        EXPECT_EQ(1, fresh.openSite().query("SELECT * FROM 圧接").rowCount());
    }
}

// A first start and exit stamp the site database, then its bytes are taken. A second start, a
// recount and an exit must leave those bytes exactly as they were.
TEST_F(TallyStartUpTest, ASecondStartAndARecountOnAStampedTableWriteNothing)
{
    // 予備5 as text, as real offices have it: the stamps read back as "1922", "19", ...
    office.build({ weld(0, 1, 19, 4, 22), weld(1, 3, 22, 2), weld(1, 3, 25, 1, 22), weld(2, 4, 29, 3) });
    {
        db::Database site = office.openSite();
        // Dropping and adding 予備5 again empties it and makes it a text column, as in the offices
        // the comment describes.
        site.execute("ALTER TABLE 加工テーブル DROP COLUMN 予備5");
        site.execute("ALTER TABLE 加工テーブル ADD COLUMN 予備5 VARCHAR(50)");
    }
    {
        TallySession first;
        RecordingStartUpView view;
        ASSERT_EQ(StartUpEnd::Ready, runTallyStartUp(first, boxes, store, clock, view));
        // The first session is closed inside its own scope, so the stamps are on disk before the
        // row is read and the bytes are taken.
        first.closeAtExit();
    }
    // The row with 行NO 3 holds D25 and other 22, so its stamp is expected to join the two
    // diameters smaller first, as 2225.
    ASSERT_EQ(db::Value("2225"), office.openSite().query("SELECT 予備5 FROM 加工テーブル WHERE 行NO = 3").at(0, 0));
    const QByteArray stamped = office.siteBytes();
    ASSERT_EQ(StartUpEnd::Ready, start());
    session.recount();
    session.closeAtExit();
    EXPECT_EQ(stamped, office.siteBytes()) << "the start, the recount or the exit wrote into the site database";
}

TEST_F(TallyStartUpTest, ASecondCopyIsRefused)
{
    office.build({ weld(1, 1, 19, 1) });
    // Holding the single-instance name before start-up stands for a copy that is already running.
    // The start must show its box and never open a site database.
    auto first = SingleInstance::acquire("Velmo");
    ASSERT_TRUE(first.ok());
    boxes.expect(QStringLiteral("既に起動中です"));
    EXPECT_EQ(StartUpEnd::AlreadyRunning, start());
    EXPECT_FALSE(session.siteDb.has_value());
}

TEST_F(TallyStartUpTest, WithoutPartNamesTheWarningIsShownAndTheTallyMade)
{
    office.writeSteelIni();
    // Every name of 部位名テーブル is five full-width blanks. The warning box is expected, yet the start
    // still ends Ready, with partNamesRegistered false.
    office.buildRegistry(testing::TallyTestOffice::registryWithoutPartNames());
    office.buildSite({ weld(1, 1, 19, 1) });
    boxes.expect(noPartNameText());
    ASSERT_EQ(StartUpEnd::Ready, start());
    EXPECT_EQ(QStringLiteral("部位名未入力"), boxes.shown().at(0).title.value_or(""));
    EXPECT_FALSE(session.partNamesRegistered);
}

TEST_F(TallyStartUpTest, AMissingDatabaseIsReportedAndEndsTheProgram)
{
    struct Case {
        const char* what;
        const char* siteDbName;
        bool registry;
    };
    // A null siteDbName marks the case that writes an unreadable STEEL.INI instead of naming a
    // database.
    const Case cases[] = {
        { "a settings file that is no CP932 text", nullptr, true },
        { "no site database of that name", "GENBA009.MDB", true },
        { "no site database named at all", "", true },
        { "no registry database", "GENBA001.MDB", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TallyTestOffice fresh;
        testing::ScriptedMessageBoxes failed;
        if (c.siteDbName) {
            fresh.writeSteelIni(c.siteDbName);
        } else {
            // A section header made of bytes that are not CP932 text makes the settings file
            // unreadable, and the first box must say so.
            fresh.tree.writeFile(QStringLiteral("\\KRM\\DATA\\STEEL.INI"), "[\xFF\xFF]\r\n");
            failed.expectContaining(QStringLiteral("設定ファイルを読めません。"));
        }
        if (c.registry)
            fresh.buildRegistry();
        fresh.buildSite({ weld(1, 1, 19, 1) });
        // Without a name, no site database is selected at all.
        failed.expectContaining(c.siteDbName && *c.siteDbName
                ? QStringLiteral("エラー番号＝")
                : QStringLiteral("STEEL.INI の選択ＤＢ名が正しくありません。"));
        TallySession fresher;
        RecordingStartUpView view;
        EXPECT_EQ(StartUpEnd::DatabaseFailed, runTallyStartUp(fresher, failed, store, clock, view));
        // Even a failed start must both show and close the wait view.
        EXPECT_EQ((QStringList { "show", "close" }), view.calls);
    }
}

TEST_F(TallyStartUpTest, NothingIsWrittenIntoAFileThatIsNoSiteDatabase)
{
    struct Case {
        const char* what;
        QString siteDbName;
        // Run on the site file's host path after the office is built, to turn GENBA001.MDB into
        // something other than a site database.
        std::function<void(const QString& siteHost)> spoil; // of GENBA001.MDB
        QString message;
    };
    const QString foreign = QStringLiteral(
        "エラー番号＝3078\rGENBA001.MDB は現場のデータベースではありません（加工テーブルがありません）。");
    // In each case STEEL.INI points at a file that is not a proper site database: the registry
    // itself, a path that leaves the data folder, a site whose processing table has been renamed,
    // or a view standing in for that table.
    const Case cases[] = {
        { "the registry selected", QStringLiteral("BEXLIN.MDB"), {},
            QStringLiteral("STEEL.INI の選択ＤＢ名が正しくありません。\r選択ＤＢ名＝BEXLIN.MDB") },
        { "a name out of the data folder", QStringLiteral("..\\..\\GENBA001.MDB"), {},
            QStringLiteral("STEEL.INI の選択ＤＢ名が正しくありません。\r選択ＤＢ名＝..\\..\\GENBA001.MDB") },
        { "a database of another schema", QStringLiteral("GENBA001.MDB"),
            [](const QString& host) {
                db::Database::open(host).execute(QStringLiteral("ALTER TABLE 加工テーブル RENAME TO 別表"));
            },
            foreign },
        { "a view in place of the processing table", QStringLiteral("GENBA001.MDB"),
            [](const QString& host) {
                db::Database site = db::Database::open(host);
                site.execute(QStringLiteral("ALTER TABLE 加工テーブル RENAME TO 元"));
                site.execute(QStringLiteral("CREATE VIEW 加工テーブル AS SELECT * FROM 元"));
            },
            foreign },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TallyTestOffice fresh;
        fresh.build({ weld(1, 1, 19, 1) });
        fresh.writeSteelIni(c.siteDbName);
        if (c.spoil)
            c.spoil(fresh.sitePath());
        // Both files are read after they are spoiled, so the comparison covers only what the
        // start-up and closeAtExit write.
        const QByteArray registry = fresh.tree.readFile(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB"));
        const QByteArray site = fresh.tree.readFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB"));
        testing::ScriptedMessageBoxes refused;
        refused.expect(c.message);
        TallySession fresher;
        RecordingStartUpView view;
        EXPECT_EQ(StartUpEnd::DatabaseFailed, runTallyStartUp(fresher, refused, store, clock, view));
        // closeAtExit runs even after the failed start, so an exit that wrote into either file
        // would also fail the check.
        fresher.closeAtExit();
        EXPECT_EQ(registry, fresh.tree.readFile(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")));
        EXPECT_EQ(site, fresh.tree.readFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")));
    }
}

} // namespace
} // namespace krm::weldtally
