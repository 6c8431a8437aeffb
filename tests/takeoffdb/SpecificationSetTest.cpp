// The specification-set selector on real takeoff databases: finding and making the project's takeoff database,
// reading the set names, and copying a set in one transaction.

#include "takeoffdb/SpecificationSelector.h"
#include "takeoffdb/SpecificationSetCopy.h"

#include "db/DbError.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "platform/PrivateProfile.h"
#include "platform/WorkNames.h"
#include "tests/support/DatabaseContents.h"
#include "tests/support/LeftOverNames.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"
#include "tests/takeoffdb/TakeoffTestSupport.h"

#include <gtest/gtest.h>

namespace krm::takeoffdb {
namespace {

using fixtures::SettingsLayout;
using testing::firstRow;

// Drive-relative data folder holding STEEL.INI, the takeoff databases and the template
// Hiroikhn.mdb.
const QString Data = QStringLiteral("\\KRM\\DATA\\");
const QString TakeoffDb = Data + QStringLiteral("Hiroi001.mdb");
// Full-width digits one to six. Set n's source tables end in Digits[n-1]; for set 3 that is ３, as
// in 柱初期設定３.
const QString Digits = QStringLiteral("１２３４５６");
// Suffix of every box for a failure that leaves the takeoff database as it was. A database made
// just before the failure gets a different suffix instead.
const QString NothingChanged = QStringLiteral("\r何も変更していません。");

// A new-layout 6.6 database with all six sets named, so that any set from 1 to 6 can be chosen.
fixtures::TakeoffSpec sixNamedSets()
{
    fixtures::TakeoffSpec described = fixtures::templateSpec(SettingsLayout::New, "6.6");
    fixtures::settingsTable(described, "仕様名")
        = fixtures::setNamesTable({ "標準仕様", "公共建築仕様", "民間仕様", "工場仕様", "住宅仕様", "改修仕様" });
    return described;
}

// The current drive's data folder with STEEL.INI naming GENBA001.MDB and its takeoff database.
struct SelectorOffice {
    // A null siteDbName writes no STEEL.INI. Hiroi001.mdb is built even when STEEL.INI names
    // another project; with GENBA012.MDB the selector finds no Hiroi012.mdb and has to make it
    // from the template.
    explicit SelectorOffice(const fixtures::TakeoffSpec& takeoff = sixNamedSets(),
        const QString& siteDbName = QStringLiteral("GENBA001.MDB"))
    {
        tree.makeFolder(Data);
        if (!siteDbName.isNull()) {
            EXPECT_TRUE(profile::writeString("データ", "選択ＤＢ名", siteDbName, Data + "STEEL.INI").ok());
        }
        fixtures::buildTakeoffDatabase(tree.host(TakeoffDb), takeoff);
    }

    testing::TempDriveTree tree;
    testing::ScriptedMessageBoxes boxes;
};

TEST(SpecificationSetTest, EachSetIsCopiedOverTheWorkingTablesTableByTable)
{
    // Each set gets a fresh office, so one copy never starts from the tables an earlier copy
    // wrote.
    for (int set = 1; set <= 6; ++set) {
        SCOPED_TRACE(set);
        SelectorOffice office;
        // Taken before load() and confirm(), so the tables that the copy must not touch can be
        // compared afterwards.
        testing::DatabaseContents before = testing::contentsOf(office.tree.host(TakeoffDb));
        SpecificationSelector selector(office.boxes);
        ASSERT_TRUE(selector.load());
        EXPECT_EQ(TakeoffDb, selector.takeoffDbPath());
        ASSERT_TRUE(selector.confirm(set));

        const QString host = office.tree.host(TakeoffDb);
        // Sevrin№ had no row: one is added.
        EXPECT_EQ(std::vector<db::Value>({ set }), firstRow(host, "Sevrin№"));
        testing::DatabaseContents after = testing::contentsOf(host);
        // Sevrin№ is checked on its own above, so it is left out of the comparison of the other
        // tables.
        before.erase("Sevrin№");
        after.erase("Sevrin№");
        std::map<QString, QStringList> written;
        // Working and source tables pair by index: the source name plus the set's digit is copied
        // into the working table at the same position, and their first rows must then be equal.
        for (int pair = 0; pair < specificationWorkingTables().size(); ++pair) {
            const QString working = specificationWorkingTables()[pair];
            EXPECT_EQ(firstRow(host, specificationSourceTables()[pair] + Digits[set - 1]), firstRow(host, working))
                << working.toStdString();
            // Every column of each working table is listed as written. expectSameApartFrom then
            // lets only those columns differ, and every other table must match exactly.
            for (const db::ColumnInfo& column : db::Database::open(host).columns(working))
                written[working] << column.name;
        }
        // 壁共通仕様, 階段共通仕様, the sets themselves and every other table keep their rows.
        testing::expectSameApartFrom(before, after, written);
    }
}

TEST(SpecificationSetTest, TheFirstRowsAreChangedAndMissingRowsAdded)
{
    fixtures::TakeoffSpec described = sixNamedSets();
    // Sevrin№ gets two rows. Only the first takes the chosen set, so 5 must stay in the second.
    fixtures::settingsTable(described, "Sevrin№").rows = { { 2 }, { 5 } };
    // 手摺共通仕様 is left empty, so the copy has to add a row rather than change one.
    fixtures::settingsTable(described, "手摺共通仕様").rows = {};
    // A second 鉄筋基本値 row is added. The copy rewrites only the first row, so this row must keep 500
    // in 項目0.
    fixtures::settingsTable(described, "鉄筋基本値").rows.push_back(fixtures::numberedRow(30, 500));
    SelectorOffice office(described);
    SpecificationSelector selector(office.boxes);
    ASSERT_TRUE(selector.load());
    ASSERT_TRUE(selector.confirm(4));

    db::Database takeoff = db::Database::open(office.tree.host(TakeoffDb));
    const db::QueryResult chosen = takeoff.query("SELECT 項目0 FROM Sevrin№ ORDER BY rowid");
    EXPECT_EQ(db::Value(4), chosen.at(0, 0));
    EXPECT_EQ(db::Value(5), chosen.at(1, 0));
    // The row added to the empty table equals the one the test expects from set 4's source.
    EXPECT_EQ(fixtures::numberedRow(12, 4000), firstRow(office.tree.host(TakeoffDb), "手摺共通仕様"));
    const db::QueryResult steel = takeoff.query("SELECT 項目0 FROM 鉄筋基本値 ORDER BY rowid");
    EXPECT_EQ(db::Value(4000.0), steel.at(0, 0));
    EXPECT_EQ(db::Value(500.0), steel.at(1, 0));
}

TEST(SpecificationSetTest, ACopyThatCannotFinishChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void(fixtures::TakeoffSpec&)> change;
        QString table;
        QString reason;
    };
    // Builds the box's reason line: the error number, a carriage return, then the standard text
    // for that number.
    const auto error
        = [](int number) { return QStringLiteral("エラー番号＝%1\r").arg(number) + db::DbError::standardText(number); };
    // Each case breaks one table that copying set 3 reads or writes. The box names the table
    // involved, and the file must come out byte for byte as before.
    const Case cases[] = {
        { "a missing source table",
            [](fixtures::TakeoffSpec& described) { fixtures::dropSettingsTable(described, "柱初期設定３"); },
            "柱初期設定３", error(db::jet::TableNotFound) },
        { "an empty source table",
            [](fixtures::TakeoffSpec& described) { fixtures::settingsTable(described, "手摺初期設定３").rows.clear(); },
            "手摺初期設定３", "テーブルにデータがありません。" },
        { "a missing working table",
            [](fixtures::TakeoffSpec& described) { fixtures::dropSettingsTable(described, "ボイドスラブ共通仕様"); },
            "ボイドスラブ共通仕様", error(db::jet::TableNotFound) },
        { "a working table with fewer fields than its source",
            [](fixtures::TakeoffSpec& described) {
                fixtures::SettingsTable& working = fixtures::settingsTable(described, "壁梁共通仕様");
                // Cutting the working table to 17 fields leaves source fields with nowhere to go,
                // which gives ItemNotFound.
                working.fieldCount = 17;
                working.rows = { fixtures::numberedRow(17, 900) };
            },
            "壁梁共通仕様", error(db::jet::ItemNotFound) },
        { "a value the working field refuses",
            [](fixtures::TakeoffSpec& described) {
                fixtures::SettingsTable& source = fixtures::settingsTable(described, "スラブ初期設定３");
                // Field 0 of the source becomes text holding 標準. The working field refuses that
                // value, so the box names the working table スラブ共通仕様, not the source.
                source.textFields = { 0 };
                source.rows[0][0] = "標準";
            },
            "スラブ共通仕様", error(db::jet::ConversionError) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TakeoffSpec described = sixNamedSets();
        c.change(described);
        SelectorOffice office(described);
        // Read after the office is built and before load(), so any write by load() or confirm()
        // would show; a failed copy has to be undone in full.
        const QByteArray before = office.tree.readFile(TakeoffDb);
        SpecificationSelector selector(office.boxes);
        ASSERT_TRUE(selector.load());
        office.boxes.expect(
            "仕様書をコピー出来ませんでした。\rテーブル：" + c.table + "\r" + c.reason + NothingChanged);
        EXPECT_FALSE(selector.confirm(3));
        EXPECT_EQ(before, office.tree.readFile(TakeoffDb));
    }
}

// A takeoff database the load has just made from the template is sound and stays when the copy of the set
// fails: the box says so instead of saying that nothing changed.
TEST(SpecificationSetTest, ACopyThatFailsOnATakeoffDatabaseJustMadeSaysItWasMade)
{
    // Only the template lacks 柱初期設定３. Because STEEL.INI names GENBA012.MDB, load() makes
    // Hiroi012.mdb from this template, and copying set 3 then fails on the missing table.
    fixtures::TakeoffSpec described = sixNamedSets();
    fixtures::dropSettingsTable(described, "柱初期設定３");
    SelectorOffice office(sixNamedSets(), QStringLiteral("GENBA012.MDB"));
    fixtures::buildTakeoffDatabase(office.tree.host(Data + "Hiroikhn.mdb"), described);
    SpecificationSelector selector(office.boxes);
    ASSERT_TRUE(selector.load());
    const QString made = office.tree.host(Data + "Hiroi012.mdb");
    // Snapshot of the file load() has just made. The failed copy must neither change it nor delete
    // it.
    const testing::DatabaseContents before = testing::contentsOf(made);
    office.boxes.expect("仕様書をコピー出来ませんでした。\rテーブル：柱初期設定３\rエラー番号＝3078\r"
        + db::DbError::standardText(db::jet::TableNotFound)
        + "\rHiroi012.mdb はテンプレートから作成しました。仕様書はコピーしていません。");
    EXPECT_FALSE(selector.confirm(3));
    // The made file must still pass the integrity check and keep its contents, as the box's last
    // line says.
    EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(made));
    testing::expectSameApartFrom(before, testing::contentsOf(made));
}

// Another program in the middle of a write to the template while a takeoff database is made from it: the box
// says what to do, as every box of a database in use does, and nothing is made.
TEST(SpecificationSetTest, ATemplateAnotherProgramWritesIsNamedInUseWithWhatToDo)
{
    SelectorOffice office(sixNamedSets(), QStringLiteral("GENBA012.MDB"));
    const QString templateHost = office.tree.host(Data + "Hiroikhn.mdb");
    fixtures::buildTakeoffDatabase(templateHost, sixNamedSets());
    // In the middle of writing its changes into the file: not even a reader gets in.
    db::Database writer = db::Database::open(templateHost);
    writer.execute("BEGIN EXCLUSIVE");
    // Taken while the lock is held, so the later comparison shows that no Hiroi012.mdb and no work
    // file were left in the folder.
    const std::map<QString, QByteArray> before = testing::filesUnder(office.tree.host(Data));
    office.boxes.expect("Hiroi012.mdb をテンプレート（Hiroikhn.mdb）から作成出来ませんでした。\r"
                        "\\KRM\\DATA\\Hiroikhn.mdb は他のプログラムが使用中です。\r"
                        "使っているプログラムを終了してから、もう一度実行してください。");
    SpecificationSelector selector(office.boxes);
    EXPECT_FALSE(selector.load());
    // Rolled back only after load() has returned, so the lock lasts through the whole attempt to
    // make the database.
    writer.execute("ROLLBACK");
    EXPECT_EQ(before, testing::filesUnder(office.tree.host(Data)));
}

TEST(SpecificationSetTest, OkWithoutANamedSetCopiesNothing)
{
    fixtures::TakeoffSpec described = sixNamedSets();
    // An empty list still gives 仕様名 a row, but with no names in it, unlike the noRow case below,
    // which has no row at all.
    fixtures::settingsTable(described, "仕様名") = fixtures::setNamesTable({});
    SelectorOffice office(described);
    const QByteArray before = office.tree.readFile(TakeoffDb);
    SpecificationSelector selector(office.boxes);
    ASSERT_TRUE(selector.load());
    // 0 means no set is selected. confirm(0) then shows a box and writes nothing.
    EXPECT_EQ(0, selector.preselectedSet());
    office.boxes.expect("選択できる仕様書がありません。" + NothingChanged);
    EXPECT_FALSE(selector.confirm(0));
    EXPECT_EQ(before, office.tree.readFile(TakeoffDb));
}

TEST(SpecificationSetTest, SetNamesAndTheSetSelectedAtStart)
{
    struct Case {
        const char* what;
        fixtures::SettingsTable names;
        std::array<QString, 6> expected;
        int preselected;
    };
    fixtures::SettingsTable threeFields = fixtures::setNamesTable({ "標準仕様", "公共建築仕様", "民間仕様" });
    // 仕様名 is cut to three fields. setNames() still gives six entries, and the last three come out
    // empty.
    threeFields.fieldCount = 3;
    threeFields.rows[0].resize(3);
    fixtures::SettingsTable noRow = fixtures::setNamesTable({});
    noRow.rows.clear();
    fixtures::SettingsTable numbers = fixtures::setNamesTable({});
    numbers.textFields = { 0, 1, 2, 3, 4 };
    // Fields 0 to 4 are text holding nulls (a null QString among them) and field 5 holds the
    // number 7.5. Nulls read as empty names, and the number reads as the name "7.5" for set 6.
    numbers.rows = { { db::Value(), db::Value(), QString(), db::Value(), db::Value(), 7.5 } };
    // The preselected set is the first one with a non-empty name, for example 2 when set 1 has
    // none. With no names at all it is 0, and all six names are empty.
    const Case cases[] = {
        { "names of sets 1 to 3", fixtures::setNamesTable({ "標準仕様", "公共建築仕様", "民間仕様" }),
            { "標準仕様", "公共建築仕様", "民間仕様", "", "", "" }, 1 },
        { "set 1 without a name", fixtures::setNamesTable({ "", "公共建築仕様", "", "工場仕様" }),
            { "", "公共建築仕様", "", "工場仕様", "", "" }, 2 },
        { "仕様名 with three fields", threeFields, { "標準仕様", "公共建築仕様", "民間仕様", "", "", "" }, 1 },
        { "仕様名 without a row", noRow, {}, 0 },
        { "a number as a name", numbers, { "", "", "", "", "", "7.5" }, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TakeoffSpec described = sixNamedSets();
        fixtures::settingsTable(described, "仕様名") = c.names;
        SelectorOffice office(described);
        SpecificationSelector selector(office.boxes);
        ASSERT_TRUE(selector.load());
        EXPECT_EQ(c.expected, selector.setNames());
        EXPECT_EQ(c.preselected, selector.preselectedSet());
    }
}

TEST(SpecificationSetTest, AMissingTakeoffDatabaseIsMadeFromTheTemplate)
{
    SelectorOffice office(sixNamedSets(), QStringLiteral("GENBA012.MDB"));
    fixtures::buildTakeoffDatabase(office.tree.host(Data + "Hiroikhn.mdb"), sixNamedSets());
    SpecificationSelector selector(office.boxes);
    ASSERT_TRUE(selector.load());
    EXPECT_EQ(Data + "Hiroi012.mdb", selector.takeoffDbPath());
    // The made database is a byte-for-byte copy of the template.
    EXPECT_EQ(office.tree.readFile(Data + "Hiroikhn.mdb"), office.tree.readFile(Data + "Hiroi012.mdb"));
    EXPECT_EQ(QStringLiteral("標準仕様"), selector.setNames()[0]);
}

TEST(SpecificationSetTest, ALoadThatCannotGoOnSaysWhyAndWritesNothing)
{
    struct Case {
        const char* what;
        QString siteDbName; // null: no STEEL.INI
        std::function<void(SelectorOffice&)> arrange;
        QString message;
    };
    // Each case must fail load() with its box. The snapshot of the whole data folder taken at 461
    // shows that nothing was written, made or removed.
    const Case cases[] = {
        { "no STEEL.INI", QString(), [](SelectorOffice&) {},
            "STEEL.INI の選択ＤＢ名が正しくありません。\r選択ＤＢ名＝" },
        { "characters 6 to 8 that are not digits", "GENBAORG.MDB", [](SelectorOffice&) {},
            "STEEL.INI の選択ＤＢ名が正しくありません。\r選択ＤＢ名＝GENBAORG.MDB" },
        { "a name shorter than 8 characters", "GENBA01", [](SelectorOffice&) {},
            "STEEL.INI の選択ＤＢ名が正しくありません。\r選択ＤＢ名＝GENBA01" },
        { "a takeoff database that is no database", "GENBA001.MDB",
            [](SelectorOffice& office) {
                // The database file is replaced with plain text that cannot be opened as a
                // database.
                QFile::remove(office.tree.host(TakeoffDb));
                office.tree.writeFile(TakeoffDb, "not a database");
            },
            "Hiroi001.mdb を開けません。\rエラー番号＝3343\r" + db::DbError::standardText(3343) },
        { "a takeoff database without 仕様名", "GENBA001.MDB",
            [](SelectorOffice& office) {
                // Dropping the table gives error 3078, the number also reported for TableNotFound
                // at 325.
                db::Database::open(office.tree.host(TakeoffDb)).execute("DROP TABLE 仕様名");
            },
            "Hiroi001.mdb の仕様名を読めません。\rエラー番号＝3078\r" + db::DbError::standardText(3078) },
        // What a takeoff database or the template carries is copied on; a trigger or view is no part of either.
        { "a takeoff database carrying a trigger", "GENBA001.MDB",
            [](SelectorOffice& office) {
                // The trigger would empty 登録名 whenever 仕様名 changes, so load() refuses the file
                // instead of opening it.
                db::Database::open(office.tree.host(TakeoffDb))
                    .execute("CREATE TRIGGER wipe AFTER UPDATE ON 仕様名 BEGIN DELETE FROM 登録名; END");
            },
            "Hiroi001.mdb を開けません。\rエラー番号＝3343\r事務所のデータベースにはないトリガー「wipe」があります。" },
        { "a template carrying a view, for a project without its takeoff database", "GENBA012.MDB",
            [](SelectorOffice& office) {
                const QString host = office.tree.host(Data + "Hiroikhn.mdb");
                fixtures::buildTakeoffDatabase(host, sixNamedSets());
                db::Database::open(host).execute("CREATE VIEW 仕様一覧 AS SELECT * FROM 仕様名");
            },
            "Hiroi012.mdb をテンプレート（Hiroikhn.mdb）から作成出来ませんでした。\r\\KRM\\DATA\\Hiroikhn.mdb: "
            "事務所のデータベースにはないビュー「仕様一覧」があります。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectorOffice office(sixNamedSets(), c.siteDbName);
        c.arrange(office);
        const std::map<QString, QByteArray> before = testing::filesUnder(office.tree.host(Data));
        office.boxes.expect(c.message);
        SpecificationSelector selector(office.boxes);
        EXPECT_FALSE(selector.load());
        EXPECT_EQ(before, testing::filesUnder(office.tree.host(Data)));
    }
}

// The template is copied as the office copies a database others may be writing: a crashed writer's journal is
// rolled back first, the copy checked, and a journal left beside the new name (its database deleted since)
// removed before the copy takes the name; a template that is missing, no database or damaged leaves nothing
// behind that would later count as the takeoff database.
TEST(SpecificationSetTest, TheTemplateIsCopiedWholeAndSoundOrNotAtAll)
{
    struct Case {
        const char* what;
        // Gives the template's contents to expect in the copy; nothing: no template.
        std::function<testing::DatabaseContents(const QString& templateHost)> arrange;
        QString reason; // empty: the copy is made
    };
    const Case cases[] = {
        { "a template whose writer crashed", testing::leaveHalfChangedRegistrations, QString() },
        { "a journal left beside the takeoff database's name",
            [](const QString& templateHost) {
                // A journal left beside the name Hiroi012.mdb has to be removed before the copy
                // takes that name. Otherwise the copy check at 528 would find it still there.
                testing::leaveForeignJournal(QFileInfo(templateHost).absolutePath() + "/Hiroi012.mdb");
                return testing::contentsOf(templateHost);
            },
            QString() },
        { "a write-ahead log of another database left beside the takeoff database's name",
            [](const QString& templateHost) {
                testing::leaveForeignWal(QFileInfo(templateHost).absolutePath() + "/Hiroi012.mdb");
                return testing::contentsOf(templateHost);
            },
            QString() },
        { "no template", nullptr, "\\KRM\\DATA\\Hiroikhn.mdb が見つかりません。" },
        { "a template that is no database",
            [](const QString& templateHost) {
                QFile::remove(templateHost);
                QFile file(templateHost);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("not a database");
                // A template that is not a database leads to no copy, so no contents are expected.
                return testing::DatabaseContents();
            },
            "\\KRM\\DATA\\Hiroikhn.mdb はデータベースのファイルではありません。" },
        { "a template with a damaged page",
            [](const QString& templateHost) {
                testing::damageTable(templateHost, "登録名");
                return testing::DatabaseContents();
            },
            "\\KRM\\DATA\\Hiroikhn.mdb: データベースが壊れています。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectorOffice office(sixNamedSets(), QStringLiteral("GENBA012.MDB"));
        const QString templateHost = office.tree.host(Data + "Hiroikhn.mdb");
        testing::DatabaseContents contents;
        if (c.arrange) {
            fixtures::buildTakeoffDatabase(templateHost, sixNamedSets());
            contents = c.arrange(templateHost);
        }
        const std::map<QString, QByteArray> before = testing::filesUnder(office.tree.host(Data));
        SpecificationSelector selector(office.boxes);
        if (c.reason.isEmpty()) {
            ASSERT_TRUE(selector.load());
            const QString copy = office.tree.host(Data + "Hiroi012.mdb");
            EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(copy));
            testing::expectSameApartFrom(contents, testing::contentsOf(copy));
            // No journal, write-ahead log or shared-memory file may remain beside the new
            // database.
            for (const char* companion : { "-journal", "-wal", "-shm" })
                EXPECT_FALSE(QFile::exists(copy + companion)) << companion;
            // A successful copy skips the failure checks below.
            continue;
        }
        office.boxes.expect("Hiroi012.mdb をテンプレート（Hiroikhn.mdb）から作成出来ませんでした。\r" + c.reason);
        EXPECT_FALSE(selector.load());
        // A failed copy leaves every file in the data folder exactly as before, so no half-made
        // Hiroi012.mdb can later be taken for the takeoff database.
        EXPECT_EQ(before, testing::filesUnder(office.tree.host(Data)));
    }
}

// The work copy of a takeoff database that a killed run left in the data folder goes at the next start; that of
// a run still going stays.
TEST(SpecificationSetTest, WhatAKilledRunLeftIsRemovedAtTheNextStart)
{
    SelectorOffice office(sixNamedSets(), QStringLiteral("GENBA012.MDB"));
    fixtures::buildTakeoffDatabase(office.tree.host(Data + "Hiroikhn.mdb"), sixNamedSets());
    // The killed run's work name is made the way a run that has ended would leave it, while
    // worknames::make gives the name of a run that is still going. load() removes only the first.
    const QString killed = Data + testing::leftOverWorkName("Hiroi012.mdb", "tmp");
    const QString running = Data + worknames::make("Hiroi013.mdb", "tmp");
    for (const QString& file : { killed, running })
        office.tree.writeFile(file, "half a copy");
    SpecificationSelector selector(office.boxes);
    ASSERT_TRUE(selector.load());
    EXPECT_FALSE(office.tree.exists(killed));
    EXPECT_TRUE(office.tree.exists(running));
    // Making Hiroi012.mdb from the template still succeeds after the leftover is cleared.
    EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(office.tree.host(Data + "Hiroi012.mdb")));
}

// Another program in the middle of a write to the takeoff database: OK waits a moment for it, then says so,
// with the hourglass off while the box shows.
TEST(SpecificationSetTest, ADatabaseAnotherProgramWritesIsNamedInUse)
{
    // Passes each box on to the scripted boxes and records whether the busy state was on when each
    // box appeared.
    struct BusyWatch final : MessageBoxes {
        explicit BusyWatch(MessageBoxes& inner)
            : boxes(inner)
        {
        }
        MsgAnswer show(const MessageBox& box) override
        {
            busyAtBox.push_back(busy);
            return boxes.show(box);
        }
        MessageBoxes& boxes;
        bool busy = false;
        int turnedOn = 0;
        std::vector<bool> busyAtBox;
    };
    SelectorOffice office;
    BusyWatch watch(office.boxes);
    const QByteArray before = office.tree.readFile(TakeoffDb);
    // The busy callback counts how many times busy is turned on and keeps the current state.
    SpecificationSelector selector(watch, [&](bool busy) {
        watch.turnedOn += busy ? 1 : 0;
        watch.busy = busy;
    });
    ASSERT_TRUE(selector.load());
    // load() turns busy on once and turns it off again before returning.
    EXPECT_EQ(1, watch.turnedOn);
    EXPECT_FALSE(watch.busy);

    db::Database writer = db::Database::open(office.tree.host(TakeoffDb));
    // The writer takes the write lock after load() has read the file, so only confirm() meets the
    // lock.
    writer.execute("BEGIN IMMEDIATE");
    office.boxes.expect("仕様書をコピー出来ませんでした。\rHiroi001.mdb は他のプログラムが使用中です。\r"
                        "使っているプログラムを終了してから、もう一度実行してください。"
        + NothingChanged);
    EXPECT_FALSE(selector.confirm(2));
    // confirm() turns busy on once more (2 in total). The single recorded false shows that busy
    // was off when the box appeared.
    EXPECT_EQ(2, watch.turnedOn);
    EXPECT_EQ(std::vector<bool> { false }, watch.busyAtBox);
    EXPECT_FALSE(watch.busy);
    writer.execute("ROLLBACK");
    // After the writer rolls back, the file is unchanged by the failed confirm().
    EXPECT_EQ(before, office.tree.readFile(TakeoffDb));
}

TEST(SpecificationSetTest, TheTakeoffDatabaseNameComesFromThreeDigits)
{
    struct Case {
        const char* siteDbName;
        // nullopt: the name is refused and no takeoff database name is derived.
        std::optional<QString> name;
    };
    const Case cases[] = {
        { "GENBA001.MDB", "Hiroi001.mdb" },
        { "genba123.mdb", "Hiroi123.mdb" },
        // Only a site database's name, as every program that opens the selected project's files reads it.
        { "GENBA012", std::nullopt },
        { "XXXXX999.MDB", std::nullopt },
        { "GENBA001.MDB\\..\\BEXLIN.MDB", std::nullopt },
        { "GENBA0001.MDB", std::nullopt },
        { "GENBA001.MDBxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", std::nullopt },
        { "GENBA01", std::nullopt },
        { "", std::nullopt },
        { "GENBA０１２.MDB", std::nullopt },
        { "GENBA0\\1.MDB", std::nullopt },
        { "GENBA..\\.MDB", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, takeoffDbNameFor(QString::fromUtf8(c.siteDbName))) << c.siteDbName;
}

} // namespace
} // namespace krm::takeoffdb
