// The conversion run on real template files: a full conversion, and every stop, which must leave the data folder
// and Bak as they were and say why.

#include "takeoffdb/ConversionRun.h"
#include "takeoffdb/LongProjectNames.h"
#include "takeoffdb/TemplateVersion.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"
#include "fixtures/RegistryBuilder.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "platform/WinFs.h"
#include "platform/WorkNames.h"
#include "tests/support/DatabaseContents.h"
#include "tests/support/DatabaseWriter.h"
#include "tests/support/LeftOverNames.h"
#include "tests/support/TempDriveTree.h"
#include "tests/takeoffdb/TakeoffTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ranges>

#include <unistd.h>

namespace krm::takeoffdb {
namespace {

using fixtures::SettingsLayout;
using testing::BackupPath;
using testing::DataFolder;
using testing::filesUnder;
using testing::firstRow;
using testing::NewTemplatePath;
using testing::Office;
using testing::OtherWrite;
using testing::TempDriveTree;
using testing::TemplatePath;
using testing::writeFromAnotherProgram;
using End = ConversionRun::End;

// Ends the message of every stop that leaves the template as it was. The leading \r puts it on its
// own line after the reason.
const QString Unchanged = QStringLiteral("\rテンプレートは変更していません。");

TEST(ConversionRunTest, ConvertsTheTemplateAndKeepsTheOldOneInBak)
{
    Office office;
    office.oldTemplate();
    office.newTemplate();
    // An earlier Bak copy is present, so the test shows that the current template's bytes replace
    // it.
    office.tree.writeFile(BackupPath, "the copy of an earlier conversion");
    // Read before the run; the Bak copy must equal these bytes exactly.
    const QByteArray oldBytes = office.tree.readFile(TemplatePath);
    // Taken before the run. Apart from the carried fields, the converted template must equal this.
    const testing::DatabaseContents newBefore = testing::contentsOf(office.tree.host(NewTemplatePath));

    EXPECT_EQ(End::Converted, office.run());

    // The run reports the old template's version and the new one's, in that order.
    EXPECT_EQ(std::make_pair(6.4, 6.6), office.versions);
    EXPECT_FALSE(office.tree.exists(NewTemplatePath));
    // Bak holds exactly one file, the old template byte for byte. No work file is left beside it.
    EXPECT_EQ((std::map<QString, QByteArray> { { "/Hiroikhn.mdb", oldBytes } }),
        filesUnder(office.tree.host(DataFolder + "Bak")));

    // The template is the new one with the old settings rows: whole rows and moved fields alike.
    const QString converted = office.tree.host(TemplatePath);
    EXPECT_EQ(fixtures::numberedRow(20, 1), firstRow(converted, "基礎共通仕様"));
    // The old 柱共通仕様 row has 36 fields with its last filled field 35. Its fields 0..32 (values
    // 1..33) keep their places. Then come the defaults 40, 100 and 0, and then old fields 33..35
    // (values 34, 35, 36), as in the LastField 35 rule.
    std::vector<db::Value> column = fixtures::numberedRow(33, 1);
    for (const double value : { 40.0, 100.0, 0.0, 34.0, 35.0, 36.0 })
        column.emplace_back(value);
    EXPECT_EQ(column, firstRow(converted, "柱共通仕様"));
    // Everything else is the new template's: its member tables, the specification sets, its version.
    std::map<QString, QStringList> carried;
    for (const QString& table : fixtures::commonSpecificationTableNames()) {
        for (int k = 0; k < fixtures::settingsFieldCount(table, SettingsLayout::New); ++k)
            carried[table] << QStringLiteral("項目%1").arg(k);
    }
    testing::expectSameApartFrom(newBefore, testing::contentsOf(converted), carried);

    // The backup phase is reported before the convert phase.
    EXPECT_EQ(QStringList({ "データベースのバックアップ", "データベースのコンバート" }), office.view.phases);
    // One detail for the database, one for checking the tables, then each carried table in
    // carry-over order.
    EXPECT_EQ(QStringList({ "データベース", "テーブルの有無" }) + fixtures::commonSpecificationTableNames(),
        office.view.details);

    // The long project names were filled on the way.
    db::Database registry = db::Database::open(office.tree.host(DataFolder + "Bexlin.mdb"));
    const db::QueryResult names = registry.query("SELECT 長い工事名 FROM 工事テーブル ORDER BY 番号");
    EXPECT_EQ(db::Value("本町ビル"), names.at(0, 0));
    EXPECT_EQ(db::Value("東町ビル新築工事"), names.at(1, 0));
}

TEST(ConversionRunTest, WithoutATemplateTheNewOneBecomesItWithoutCarryingItOntoItself)
{
    Office office;
    office.newTemplate();
    const QByteArray newBytes = office.tree.readFile(NewTemplatePath);
    EXPECT_EQ(End::Converted, office.run());
    // With no template, Compact.mdb's bytes become both the template and its Bak copy unchanged,
    // since nothing is carried into them.
    EXPECT_EQ(newBytes, office.tree.readFile(TemplatePath));
    EXPECT_EQ(newBytes, office.tree.readFile(BackupPath));
    EXPECT_FALSE(office.tree.exists(NewTemplatePath));
    // Both versions come from Compact.mdb.
    EXPECT_EQ(std::make_pair(6.6, 6.6), office.versions);
    // Only the database step is reported, with no table-check step and no table names, so no
    // carry-over ran.
    EXPECT_EQ(QStringList({ "データベース" }), office.view.details);
}

TEST(ConversionRunTest, AStopLeavesTheDataFolderAndBakAsTheyWere)
{
    // One stop each: how the folder is arranged, the end the run must return, and the one warning
    // box it must show.
    struct Case {
        const char* what;
        std::function<void(Office&)> arrange;
        End end;
        QString message; // the whole text, or its first line when the rest names a host path
        bool wholeText = true;
        QString writing = {}; // a file that another connection keeps a write transaction open on
    };
    // Both templates in their default layouts, for the cases whose stop comes later than the file
    // checks.
    const auto templates = [](Office& office) {
        office.oldTemplate();
        office.newTemplate();
    };
    // Shared tail of every in-use message. The file's own name is put in front of it.
    const QString inUse = QStringLiteral(
        "は他のプログラムが使用中です。\r使っているプログラムを終了してから、もう一度実行してください。");
    // Ordered roughly by how far the run gets before it stops: finding the files, opening and
    // checking them, the backup, the carry-over, and the final table checks.
    const Case cases[] = {
        { "no template at all", [](Office&) {}, End::NoTemplate,
            "テンプレート（Hiroikhn.mdb）も新しいテンプレート（Compact.mdb）も見つかりません。\r"
            "コンバート出来ませんでした。" },
        { "a template that is no database",
            [](Office& office) {
                office.tree.writeFile(TemplatePath, "not a database");
                office.newTemplate();
            },
            End::TemplateUnreadable,
            "テンプレート（Hiroikhn.mdb）を開けません。\rエラー番号＝3343\r" + db::DbError::standardText(3343)
                + Unchanged },
        { "an old template without 階段共通仕様２",
            [](Office& office) {
                fixtures::TakeoffSpec described = fixtures::templateSpec(SettingsLayout::Old, "6.4");
                fixtures::dropSettingsTable(described, "階段共通仕様２");
                office.oldTemplate(described);
                office.newTemplate();
            },
            End::Refused, "「コンバート出来ませんでした。基本値及び仕様を確認して下さい」" },
        { "no new template, as on a second start after a conversion",
            [](Office& office) {
                office.oldTemplate();
                office.tree.writeFile(BackupPath, "the template before the last conversion");
            },
            End::NoNewTemplate, "新しいテンプレート（Compact.mdb）がありません。" + Unchanged },
        { "a new template that is no database",
            [](Office& office) {
                office.oldTemplate();
                office.tree.writeFile(NewTemplatePath, "not a database");
            },
            End::NoNewTemplate,
            "新しいテンプレート（Compact.mdb）を開けません。\rエラー番号＝3343\r" + db::DbError::standardText(3343)
                + Unchanged },
        { "Compact.mdb a link to the template",
            [](Office& office) {
                office.oldTemplate();
                // A symbolic link with a relative target, so it points at Hiroikhn.mdb in the same
                // folder.
                ASSERT_TRUE(QFile::link("Hiroikhn.mdb", office.tree.host(NewTemplatePath)));
            },
            End::NewTemplateRefused, "新しいテンプレート（Compact.mdb）はリンクです。" + Unchanged },
        { "Compact.mdb a second name of the template",
            [](Office& office) {
                office.oldTemplate();
                // ::link makes a hard link, so Compact.mdb and Hiroikhn.mdb become one file under
                // two names.
                ASSERT_EQ(0,
                    ::link(QFile::encodeName(office.tree.host(TemplatePath)).constData(),
                        QFile::encodeName(office.tree.host(DataFolder) + "/Compact.mdb").constData()));
            },
            End::NewTemplateRefused,
            "新しいテンプレート（Compact.mdb）はテンプレート（Hiroikhn.mdb）と同じファイルです。" + Unchanged },
        { "Compact.mdb with a second name elsewhere",
            [&](Office& office) {
                templates(office);
                // Here Compact.mdb is its own file, but it has a second hard-linked name,
                // Hiroi001.mdb. The run refuses it as well.
                ASSERT_EQ(0,
                    ::link(QFile::encodeName(office.tree.host(NewTemplatePath)).constData(),
                        QFile::encodeName(office.tree.host(DataFolder) + "/Hiroi001.mdb").constData()));
            },
            End::NewTemplateRefused,
            "新しいテンプレート（Compact.mdb）には別の名前（ハードリンク）があります。" + Unchanged },
        { "Compact.mdb a folder",
            [](Office& office) {
                office.oldTemplate();
                office.tree.makeFolder(NewTemplatePath);
            },
            End::NewTemplateRefused, "新しいテンプレート（Compact.mdb）は通常のファイルではありません。" + Unchanged },
        { "the old template being written by another program", templates, End::InUse,
            "テンプレート（Hiroikhn.mdb）" + inUse + Unchanged, true, TemplatePath },
        { "the new template being written by another program", templates, End::InUse,
            "新しいテンプレート（Compact.mdb）" + inUse + Unchanged, true, NewTemplatePath },
        { "Bak cannot be made",
            [&](Office& office) {
                templates(office);
                // A plain file named Bak blocks the folder. Only the message's first line is
                // matched, because the rest names a host path.
                office.tree.writeFile(DataFolder + "Bak", "a file in the way");
            },
            End::BackupFailed, "テンプレートのバックアップ（Bak\\Hiroikhn.mdb）を作成出来ませんでした。\r", false },
        { "the backup copy cannot take its name",
            [&](Office& office) {
                templates(office);
                // Bak exists and holds another file, but a folder holds the backup's own name, so
                // only the last step of the backup fails.
                office.tree.writeFile(DataFolder + "Bak\\Earlier.mdb", "the copy of an earlier conversion");
                office.tree.makeFolder(BackupPath);
            },
            End::BackupFailed,
            "テンプレートのバックアップ（Bak\\Hiroikhn.mdb）を作成出来ませんでした。\r"
            "c:\\KRM\\Data\\Bak\\Hiroikhn.mdb: 同じ名前のフォルダがあります。"
                + Unchanged },
        { "the earlier copy in Bak being written by another program",
            [&](Office& office) {
                templates(office);
                office.tree.makeFolder(DataFolder + "Bak");
                // The earlier Bak copy is a real database, so another connection can hold a write
                // transaction on it (writing is BackupPath).
                fixtures::buildTakeoffDatabase(
                    office.tree.host(BackupPath), fixtures::templateSpec(SettingsLayout::Old, "6.3"));
            },
            End::BackupFailed,
            "テンプレートのバックアップ（Bak\\Hiroikhn.mdb）を作成出来ませんでした。\r"
            "c:\\KRM\\Data\\Bak\\Hiroikhn.mdb "
            "は他のプログラムが使用中です。\r使っているプログラムを終了してから、もう一度実行してください。"
                + Unchanged,
            true, BackupPath },
        { "a table missing in the new template",
            [](Office& office) {
                office.oldTemplate();
                // The old template keeps 壁梁共通仕様, so the carry-over reaches a table the new
                // template lacks.
                fixtures::TakeoffSpec described = fixtures::templateSpec(SettingsLayout::New, "6.6");
                fixtures::dropSettingsTable(described, "壁梁共通仕様");
                office.newTemplate(described);
            },
            End::CarryOverFailed,
            "「壁梁共通仕様」をコンバート出来ませんでした。\rエラー番号＝3078\r" + db::DbError::standardText(3078)
                + Unchanged },
        { "a failing update of the last table",
            [&](Office& office) {
                templates(office);
                // A rule of the new table refuses the old row's first field (1 where the new row has 900).
                db::Database::open(office.tree.host(NewTemplatePath))
                    .execute("ALTER TABLE 鉄筋基本値 ADD COLUMN 確認 INTEGER CHECK (項目0 >= 900)");
            },
            End::CarryOverFailed,
            "「鉄筋基本値」をコンバート出来ませんでした。\rエラー番号＝3317\r" + db::DbError::standardText(3317)
                + Unchanged },
        { "a new template carrying a trigger",
            [&](Office& office) {
                templates(office);
                // A trigger the office database does not have makes the run refuse to open
                // Compact.mdb, so the stop is NoNewTemplate rather than a carry-over failure.
                db::Database::open(office.tree.host(NewTemplatePath))
                    .execute("CREATE TRIGGER wipe AFTER UPDATE ON 鉄筋基本値 BEGIN DELETE FROM 登録名; END");
            },
            End::NoNewTemplate,
            "新しいテンプレート（Compact.mdb）を開けません。\rエラー番号＝3343\r"
            "事務所のデータベースにはないトリガー「wipe」があります。"
                + Unchanged },
        { "a template carrying a view",
            [&](Office& office) {
                templates(office);
                // The same check on the old template: a view it should not have makes it
                // unreadable to the run.
                db::Database::open(office.tree.host(TemplatePath))
                    .execute("CREATE VIEW 仕様一覧 AS SELECT * FROM 仕様名");
            },
            End::TemplateUnreadable,
            "テンプレート（Hiroikhn.mdb）を開けません。\rエラー番号＝3343\r"
            "事務所のデータベースにはないビュー「仕様一覧」があります。"
                + Unchanged },
        { "a damaged page of the new template that the carry-over does not read",
            [&](Office& office) {
                templates(office);
                // Damage in a table the carry-over never reads can only be found by the integrity
                // check.
                testing::damageTable(office.tree.host(NewTemplatePath), "登録名");
            },
            End::NewTemplateDamaged,
            "新しいテンプレート（Compact.mdb）は壊れています（整合性の検査に通りません）。" + Unchanged },
        { "a new template without 登録名",
            [](Office& office) {
                office.oldTemplate();
                fixtures::TakeoffSpec described = fixtures::templateSpec(SettingsLayout::New, "6.6");
                // The table is left out of the file completely, not just emptied.
                described.omitTables << "登録名";
                office.newTemplate(described);
            },
            End::NewTemplateDamaged,
            "新しいテンプレート（Compact.mdb）にテーブル「登録名」がありません。" + Unchanged },
        // What the specification-set selector reads in every takeoff database made from the template.
        { "a new template without the set names",
            [](Office& office) {
                office.oldTemplate();
                fixtures::TakeoffSpec described = fixtures::templateSpec(SettingsLayout::New, "6.6");
                fixtures::dropSettingsTable(described, "仕様名");
                office.newTemplate(described);
            },
            End::NewTemplateDamaged,
            "新しいテンプレート（Compact.mdb）にテーブル「仕様名」がありません。" + Unchanged },
        { "a new template without a table of its fourth set",
            [](Office& office) {
                office.oldTemplate();
                fixtures::TakeoffSpec described = fixtures::templateSpec(SettingsLayout::New, "6.6");
                fixtures::dropSettingsTable(described, "梁初期設定４");
                office.newTemplate(described);
            },
            End::NewTemplateDamaged,
            "新しいテンプレート（Compact.mdb）にテーブル「梁初期設定４」がありません。" + Unchanged },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Office office(false);
        c.arrange(office);
        // Taken after arranging and before any writer connects. Every data-folder file, Bak
        // included, must equal it after the stop.
        const std::map<QString, QByteArray> before = office.dataFiles();
        std::optional<db::Database> writer;
        // BEGIN IMMEDIATE takes the write lock at once and keeps it until writer.reset(), so the
        // run finds the file in use from the start.
        if (!c.writing.isEmpty()) {
            writer.emplace(db::Database::open(office.tree.host(c.writing)));
            writer->execute("BEGIN IMMEDIATE");
        }
        // Expectations are set before the run, because the boxes are shown during it.
        if (c.wholeText)
            office.boxes.expect(c.message);
        else
            office.boxes.expectContaining(c.message);
        EXPECT_EQ(c.end, office.run());
        // The writer's connection is released before the files are read again for the comparison.
        writer.reset();
        EXPECT_EQ(before, office.dataFiles());
        // A stop shows exactly one box, with the confirmation title and a warning icon.
        ASSERT_EQ(1u, office.boxes.shown().size());
        EXPECT_EQ(QStringLiteral("-- 確認メッセージ --"), office.boxes.shown()[0].title.value_or(QString()));
        EXPECT_EQ(MsgIcon::Warning, office.boxes.shown()[0].icon);
    }
}

// Both templates stay locked from the backup through the rename, however the run reads, copies and syncs them
// meanwhile (closing a handle of its own would give the locks up): another program's write to either would be
// in neither the new template nor Bak.
TEST(ConversionRunTest, AnotherProgramCannotWriteEitherTemplateUntilTheRename)
{
    Office office;
    office.oldTemplate();
    office.newTemplate();
    // Any statement that writes. A table of this name in either file afterwards would mean a write
    // got through.
    const QString write = QStringLiteral("CREATE TABLE 他のプログラム (番号 INTEGER)");
    std::vector<OtherWrite> writes;
    // Runs just before the rename, after the backup and the carry-over. Each template gets one
    // attempt at the write, and each outcome is collected.
    office.beforeRename = [&] {
        for (const QString& file : { TemplatePath, NewTemplatePath })
            writes.push_back(writeFromAnotherProgram(office.tree.host(file), write, 300));
    };
    EXPECT_EQ(End::Converted, office.run());
    // Both attempts must report Locked. An attempt that got through would be lost: the new
    // template does not have it, and Bak does not either.
    EXPECT_EQ((std::vector { OtherWrite::Locked, OtherWrite::Locked }), writes);
    // The converted template and the Bak copy are both checked, in case a write got in despite the
    // Locked result.
    for (const QString& file : { TemplatePath, BackupPath })
        EXPECT_FALSE(db::Database::open(office.tree.host(file)).hasTable(QStringLiteral("他のプログラム")));
}

TEST(ConversionRunTest, ARenameThatFailsLeavesTheOldTemplateInUse)
{
    Office office;
    office.oldTemplate();
    office.newTemplate();
    const QByteArray oldBytes = office.tree.readFile(TemplatePath);
    // Makes the final replace fail after everything before it has succeeded.
    office.failingReplace = true;
    office.boxes.expect(
        QStringLiteral("新しいテンプレートを Hiroikhn.mdb に出来ませんでした。\r置き換えられません。\r"
                       "Hiroikhn.mdb は元のままです。コンバートした設定は Compact.mdb に入っています。"));
    EXPECT_EQ(End::ReplaceFailed, office.run());
    // The template and its Bak copy both hold the old bytes, so the run can simply be repeated.
    EXPECT_EQ(oldBytes, office.tree.readFile(TemplatePath));
    EXPECT_EQ(oldBytes, office.tree.readFile(BackupPath));
    // The converted rows wait in Compact.mdb; a second run converts again to the same result.
    EXPECT_EQ(fixtures::numberedRow(20, 1), firstRow(office.tree.host(NewTemplatePath), "基礎共通仕様"));
}

TEST(ConversionRunTest, AnOldTableThatCannotBeReadIsLeftOutAndNamedAtTheEnd)
{
    Office office;
    office.oldTemplate();
    office.newTemplate();
    // Damaged before the bytes are read, so the Bak comparison includes the damage.
    testing::damageTable(office.tree.host(TemplatePath), "梁共通仕様");
    const QByteArray oldBytes = office.tree.readFile(TemplatePath);
    const std::vector<db::Value> newBeam = firstRow(office.tree.host(NewTemplatePath), "梁共通仕様");
    office.boxes.expect(QStringLiteral("コンバートしました。\r次のテーブルは旧テンプレートで読み込めなかったため、"
                                       "新しいテンプレートの値のままです。\r梁共通仕様"));

    EXPECT_EQ(End::Converted, office.run());
    // The unreadable table is reported by name and does not stop the run.
    EXPECT_EQ(QStringList { "梁共通仕様" }, office.skipped);
    const QString converted = office.tree.host(TemplatePath);
    // The converted template passes the integrity check, because the damaged old page never
    // reaches it.
    EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(converted));
    // The skipped table keeps the new template's row. Other tables are still carried, as 基礎共通仕様
    // shows.
    EXPECT_EQ(newBeam, firstRow(converted, "梁共通仕様"));
    EXPECT_EQ(fixtures::numberedRow(20, 1), firstRow(converted, "基礎共通仕様"));
    // The old template is kept as it was, damaged page and all.
    EXPECT_EQ(oldBytes, office.tree.readFile(BackupPath));
}

// A writer of the source killed in the middle of a transaction: its unfinished pages are rolled back before
// the copy, so the copy holds what the source held before it.
TEST(ConversionRunTest, ACrashedWritersJournalIsRolledBackBeforeATemplateIsCopied)
{
    struct Case {
        const char* what;
        // A journal left by a killed writer on the template or on Compact.mdb. Either way, the
        // copy the run makes of that file must hold the state from before the unfinished change.
        bool withTemplate; // false: the template is made from Compact.mdb, whose writer crashed
        QString copy; // the copy that must hold the source's content
    };
    const Case cases[] = {
        { "the old template's writer", true, BackupPath },
        { "Compact.mdb's writer, with no template yet", false, TemplatePath },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Office office;
        if (c.withTemplate)
            office.oldTemplate();
        office.newTemplate();
        const QString source = office.tree.host(c.withTemplate ? TemplatePath : NewTemplatePath);
        // Returns the contents from before the half-finished change. That state is what the copy
        // must hold.
        const testing::DatabaseContents before = testing::leaveHalfChangedRegistrations(source);

        EXPECT_EQ(End::Converted, office.run());
        const QString copy = office.tree.host(c.copy);
        EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(copy));
        // No exceptions are passed, so the copy must match the earlier contents in every table.
        testing::expectSameApartFrom(before, testing::contentsOf(copy));
        // The rollback also removes the journal, so no -journal file is left in the data folder.
        for (const QString& left : office.dataFiles() | std::views::keys)
            EXPECT_FALSE(left.endsWith("-journal")) << left.toStdString();
    }
}

// A journal beside the template's name, left by a writer of a template deleted since or there at the rename, is
// applied neither to the template nor to its copy in Bak: both open sound and hold what the same run without the
// journal gives.
TEST(ConversionRunTest, AJournalBesideTheTemplatesNameNeverReachesTheNewTemplate)
{
    struct Case {
        const char* what;
        bool withTemplate; // false: the template is made from Compact.mdb
        bool atRename; // false: left before the run
    };
    const Case cases[] = {
        { "left where no template is", false, false },
        { "beside the old template at the rename", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto arrange = [&c](Office& office) {
            if (c.withTemplate)
                office.oldTemplate();
            office.newTemplate();
        };
        // The same arrangement without a journal gives the reference result. A clean run that
        // fails stops the case.
        Office clean;
        arrange(clean);
        ASSERT_EQ(End::Converted, clean.run());
        std::map<QString, testing::DatabaseContents> expected;
        for (const QString& file : { TemplatePath, BackupPath })
            expected[file] = testing::contentsOf(clean.tree.host(file));

        Office office;
        arrange(office);
        const QString templateHost = office.tree.host(TemplatePath);
        // A journal that appears at the rename shows the final naming step does not pick it up.
        // One left before the run shows the same for the template the run makes from Compact.mdb.
        if (c.atRename)
            office.beforeRename = [&templateHost] { testing::leaveForeignJournal(templateHost); };
        else
            testing::leaveForeignJournal(templateHost);
        EXPECT_EQ(End::Converted, office.run());
        // The journal beside the template's name is gone after the run.
        EXPECT_FALSE(QFile::exists(templateHost + "-journal"));
        for (const auto& [file, contents] : expected) {
            SCOPED_TRACE(file.toStdString());
            EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(office.tree.host(file)));
            testing::expectSameApartFrom(contents, testing::contentsOf(office.tree.host(file)));
        }
    }
}

// What the engine would apply to a file opened under a name that a copy of the run takes: a journal or
// write-ahead log of another database, or the hot journal of the earlier Bak copy's killed writer. None reaches
// the template or its copy in Bak, which pass the integrity check and hold what the same run without them gives.
TEST(ConversionRunTest, NoCompanionBesideANameACopyTakesReachesTheCopy)
{
    // Three kinds of companion file: another database's rollback journal, another database's
    // write-ahead log, and the real hot journal of the earlier Bak copy.
    enum class Left { ForeignJournal, ForeignWal, EarlierCopysHotJournal };
    struct Case {
        const char* what;
        bool withTemplate; // false: the template is made from Compact.mdb
        QString name; // where it is left
        Left left;
        bool atRename = false; // false: left before the run
        bool earlierCopy = true; // beside the Bak copy: an earlier copy is there
    };
    // Only the second case places its file at the rename. Only the last has no earlier Bak copy,
    // so its log waits under a name the copy then takes.
    const Case cases[] = {
        { "a foreign log where no template is", false, TemplatePath, Left::ForeignWal },
        { "a foreign log beside the old template at the rename", true, TemplatePath, Left::ForeignWal, true },
        { "the hot journal of the earlier Bak copy's killed writer", true, BackupPath, Left::EarlierCopysHotJournal },
        { "a foreign journal beside the earlier Bak copy", true, BackupPath, Left::ForeignJournal },
        { "a foreign log beside the earlier Bak copy", true, BackupPath, Left::ForeignWal },
        { "a foreign log where no Bak copy is yet", true, BackupPath, Left::ForeignWal, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto arrange = [&c](Office& office) {
            if (c.withTemplate)
                office.oldTemplate();
            office.newTemplate();
        };
        Office clean;
        arrange(clean);
        ASSERT_EQ(End::Converted, clean.run());
        std::map<QString, testing::DatabaseContents> expected;
        for (const QString& file : { TemplatePath, BackupPath })
            expected[file] = testing::contentsOf(clean.tree.host(file));

        Office office;
        arrange(office);
        const QString host = office.tree.host(c.name);
        // Bak must exist before a companion can be placed beside the backup's name.
        if (c.name == BackupPath)
            office.tree.makeFolder(DataFolder + "Bak");
        // An older template in Bak, so a journal left beside it has a database to belong to.
        if (c.name == BackupPath && c.earlierCopy)
            fixtures::buildTakeoffDatabase(host, fixtures::templateSpec(SettingsLayout::Old, "6.3"));
        // Called either at once or from the rename hook. Both paths place exactly the same file.
        const auto leave = [&] {
            switch (c.left) {
            case Left::ForeignJournal:
                testing::leaveForeignJournal(host);
                break;
            case Left::ForeignWal:
                testing::leaveForeignWal(host);
                break;
            case Left::EarlierCopysHotJournal:
                (void)testing::leaveHalfChangedRegistrations(host);
                break;
            }
        };
        if (c.atRename)
            office.beforeRename = leave;
        else
            leave();
        EXPECT_EQ(End::Converted, office.run());
        // No box is shown: the run deals with companions without asking.
        EXPECT_TRUE(office.boxes.shown().empty());
        for (const auto& [file, contents] : expected) {
            SCOPED_TRACE(file.toStdString());
            // No journal, log or shared-memory file is left beside either copy.
            for (const char* companion : { "-journal", "-wal", "-shm" })
                EXPECT_FALSE(QFile::exists(office.tree.host(file) + companion)) << companion;
            EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(office.tree.host(file)));
            testing::expectSameApartFrom(contents, testing::contentsOf(office.tree.host(file)));
        }
    }
}

// Another program puts another file under the name Compact.mdb once the converted one is checked: the rename,
// which goes by name, would make that file the template. The run stops before it, and says why.
TEST(ConversionRunTest, ACompactMdbReplacedAfterItsCheckIsNeverRenamed)
{
    struct Case {
        const char* what;
        std::function<void(const QString& hostPath)> make;
    };
    const Case cases[] = {
        { "random bytes",
            [](const QString& hostPath) {
                // A fixed seed makes every run write the same 8192 bytes.
                QByteArray bytes(8192, Qt::Uninitialized);
                QRandomGenerator random(47);
                for (char& byte : bytes)
                    byte = static_cast<char>(random.bounded(256));
                QFile file(hostPath);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(bytes.size(), file.write(bytes));
            } },
        { "an unconverted new template",
            [](const QString& hostPath) {
                fixtures::buildTakeoffDatabase(hostPath, fixtures::templateSpec(SettingsLayout::New, "6.6"));
            } },
    };
    // Bak holds this text before the run. The stop must leave it in place.
    const QByteArray earlierCopy("the copy of an earlier conversion");
    for (const Case& c : cases) {
        // Without a template the run makes one from Compact.mdb and removes it again on the stop.
        for (const bool withTemplate : { true, false }) {
            SCOPED_TRACE(std::string(c.what) + (withTemplate ? ", with a template" : ", without one"));
            Office office;
            if (withTemplate)
                office.oldTemplate();
            office.newTemplate();
            office.tree.writeFile(BackupPath, earlierCopy);
            const QByteArray oldBytes = withTemplate ? office.tree.readFile(TemplatePath) : QByteArray();
            const QString newTemplateHost = office.tree.host(NewTemplatePath);
            // Made inside the data folder, so mv is a rename within one folder and replaces
            // Compact.mdb by name.
            const QString other = office.tree.host(DataFolder) + "/other.mdb";
            c.make(other);
            const QByteArray otherBytes = office.tree.readFile(DataFolder + "other.mdb");
            // Another program renames its file over the name.
            office.beforeNameCheck = [&] { ASSERT_EQ(0, QProcess::execute("mv", { "-f", other, newTemplateHost })); };
            office.boxes.expect(
                QStringLiteral("新しいテンプレートを Hiroikhn.mdb に出来ませんでした。\r"
                               "Compact.mdb は検査したファイルではなくなっています（他のプログラムが置き換えました）。")
                + Unchanged);
            EXPECT_EQ(End::ReplaceFailed, office.run());
            // The template is either the old one unchanged or, without one, absent, since the
            // template the run made was removed.
            if (withTemplate)
                EXPECT_EQ(oldBytes, office.tree.readFile(TemplatePath));
            else
                EXPECT_FALSE(office.tree.exists(TemplatePath));
            // Compact.mdb now holds the other program's file, untouched by the run.
            EXPECT_EQ(otherBytes, office.tree.readFile(NewTemplatePath));
            EXPECT_EQ(earlierCopy, office.tree.readFile(BackupPath));
        }
    }
}

// Without a template, Compact.mdb is checked before it is copied; a stop after the copy removes the template the
// run made. Either way the data folder is as it was, and the box says that the template is unchanged.
TEST(ConversionRunTest, WithoutATemplateAStopLeavesNoTemplateBehind)
{
    struct Case {
        const char* what;
        std::function<void(Office&)> arrange;
        End end;
        QString message;
    };
    // Compact.mdb alone; each case spoils it or its surroundings differently.
    const auto newTemplate = [](Office& office) { office.newTemplate(); };
    const Case cases[] = {
        { "a damaged page of Compact.mdb",
            [&](Office& office) {
                newTemplate(office);
                testing::damageTable(office.tree.host(NewTemplatePath), "登録名");
            },
            End::NewTemplateDamaged, "新しいテンプレート（Compact.mdb）は壊れています（整合性の検査に通りません）。" },
        { "a Compact.mdb without 階段共通仕様２",
            [](Office& office) {
                fixtures::TakeoffSpec described = fixtures::templateSpec(SettingsLayout::New, "6.6");
                fixtures::dropSettingsTable(described, "階段共通仕様２");
                office.newTemplate(described);
            },
            End::NewTemplateDamaged, "新しいテンプレート（Compact.mdb）にテーブル「階段共通仕様２」がありません。" },
        { "a Compact.mdb without 登録名",
            [](Office& office) {
                fixtures::TakeoffSpec described = fixtures::templateSpec(SettingsLayout::New, "6.6");
                described.omitTables << "登録名";
                office.newTemplate(described);
            },
            End::NewTemplateDamaged, "新しいテンプレート（Compact.mdb）にテーブル「登録名」がありません。" },
        { "Bak cannot be made, after the template was made",
            [&](Office& office) {
                newTemplate(office);
                office.tree.writeFile(DataFolder + "Bak", "a file in the way");
            },
            End::BackupFailed, "テンプレートのバックアップ（Bak\\Hiroikhn.mdb）を作成出来ませんでした。\r" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Office office(false);
        c.arrange(office);
        // Taken after arranging. Even the stop that comes after the template was made must leave
        // the folder equal to this.
        const std::map<QString, QByteArray> before = office.dataFiles();
        // Only the reason is matched here, because the full text of the backup stop goes on to
        // name a host path.
        office.boxes.expectContaining(c.message);
        EXPECT_EQ(c.end, office.run());
        EXPECT_EQ(before, office.dataFiles());
        ASSERT_EQ(1u, office.boxes.shown().size());
        // Every case ends with the unchanged-template line, even where a template was made and
        // removed again.
        EXPECT_TRUE(office.boxes.shown()[0].text.endsWith(Unchanged)) << office.boxes.shown()[0].text.toStdString();
    }
}

// Without a template, another program opens the one the run just made for writing before the run holds it: the
// run stops as in use and leaves that file to the program writing it, saying so.
TEST(ConversionRunTest, AMadeTemplateAnotherProgramWritesIsLeftToIt)
{
    Office office;
    office.newTemplate();
    // The registry's box, shown once the template is made and before it is held, is where the other program
    // comes in.
    testing::WriteInProgress registryWriter;
    // Holding a write on Bexlin.mdb makes the long-name step fail and show its box. That box's
    // callback is where the template writer starts.
    ASSERT_TRUE(registryWriter.start(office.tree.host(DataFolder + "Bexlin.mdb"), "DELETE FROM 工事テーブル"));
    testing::WriteInProgress templateWriter;
    // The callback runs while the box is shown. It starts a write on the template the run has made
    // but does not hold yet.
    office.boxes.expectContaining(QStringLiteral("長い工事名を設定出来ませんでした。"), MsgAnswer::Ok,
        [&] { ASSERT_TRUE(templateWriter.start(office.tree.host(TemplatePath), "DELETE FROM 登録名")); });
    // The in-use stop adds a line saying that the template this run made stays, because another
    // program is writing it.
    office.boxes.expect(QStringLiteral("テンプレート（Hiroikhn.mdb）は他のプログラムが使用中です。\r"
                                       "使っているプログラムを終了してから、もう一度実行してください。")
        + Unchanged
        + QStringLiteral("\rただし、この実行で Compact.mdb から作成した Hiroikhn.mdb は、"
                         "他のプログラムが使用中のため残っています。"));
    EXPECT_EQ(End::InUse, office.run());
    // Both remain: the made template is left to its writer, and Compact.mdb is not used up.
    EXPECT_TRUE(office.tree.exists(TemplatePath));
    EXPECT_TRUE(office.tree.exists(NewTemplatePath));
}

// Another program reads Compact.mdb while the run is about to commit the carry-over: the commit cannot take
// the file, the run stops, and the earlier copy in Bak is still there.
TEST(ConversionRunTest, AStopAtTheCommitKeepsTheEarlierCopyInBak)
{
    Office office(false);
    office.oldTemplate();
    office.newTemplate();
    office.tree.writeFile(BackupPath, "the copy of an earlier conversion");
    const std::map<QString, QByteArray> before = office.dataFiles();
    // A reader is enough: while its read is in progress, the commit of the carry-over cannot take
    // Compact.mdb.
    testing::ReadInProgress reader;
    ASSERT_TRUE(reader.start(office.tree.host(NewTemplatePath), "SELECT count(*) FROM 登録名"));
    office.boxes.expect(QStringLiteral("新しいテンプレート（Compact.mdb）は他のプログラムが使用中です。\r"
                                       "使っているプログラムを終了してから、もう一度実行してください。")
        + Unchanged);
    EXPECT_EQ(End::InUse, office.run());
    EXPECT_EQ(before, office.dataFiles());
    // The earlier copy in Bak is still its old text, so the backup had not replaced it yet when
    // the run stopped.
    EXPECT_EQ(QByteArray("the copy of an earlier conversion"), office.tree.readFile(BackupPath));
}

// Only the programs' own work files go: a folder or link of the same shape, and other kinds' work, stay.
TEST(ConversionRunTest, TheStartUpCleanUpRemovesOnlyTheProgramsOwnWorkFiles)
{
    Office office;
    office.oldTemplate();
    office.newTemplate();
    // A file and a folder, both named by leftOverWorkName for Hiroikhn.mdb with the tag tmp. Only
    // the file may go.
    const QString killedFile = DataFolder + testing::leftOverWorkName("Hiroikhn.mdb", "tmp");
    const QString folder = DataFolder + testing::leftOverWorkName("Hiroikhn.mdb", "tmp");
    // A work name with another tag, which the clean-up must leave.
    const QString otherTag = DataFolder + testing::leftOverWorkName("GENBA001", "old");
    office.tree.writeFile(killedFile, "half a copy");
    office.tree.makeFolder(folder);
    office.tree.writeFile(folder + "\\inside.mdb", "kept");
    office.tree.writeFile(otherTag, "another program's work");
    // A symbolic link that has the shape of a work name and points at Bexlin.mdb. The link must
    // stay, and so must the file it points at.
    const QString link = office.tree.host(DataFolder) + "/" + testing::leftOverWorkName("Compact.mdb", "tmp");
    ASSERT_TRUE(QFile::link("Bexlin.mdb", link));

    EXPECT_EQ(End::Converted, office.run());
    EXPECT_FALSE(office.tree.exists(killedFile));
    EXPECT_EQ(QByteArray("kept"), office.tree.readFile(folder + "\\inside.mdb"));
    EXPECT_TRUE(office.tree.exists(otherTag));
    // Still a symbolic link, not removed and not replaced by a file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(ConversionRunTest, WhatAKilledRunLeftIsRemovedAtTheNextStart)
{
    Office office;
    office.oldTemplate();
    office.newTemplate();
    office.tree.makeFolder(DataFolder + "Bak");
    // Left-overs in both places the run works in, the data folder and Bak.
    const QString leftInBak = DataFolder + "Bak\\" + testing::leftOverWorkName("Hiroikhn.mdb", "tmp");
    const QString leftInData = DataFolder + testing::leftOverWorkName("Hiroikhn.mdb", "tmp");
    // Named with the live worknames::make, the name a program that is still running would give its
    // work file. The clean-up tells it apart from left-overs of killed runs.
    const QString running = DataFolder + worknames::make("Hiroi001.mdb", "tmp");
    for (const QString& file : { leftInBak, leftInData, running })
        office.tree.writeFile(file, "half a copy");

    EXPECT_EQ(End::Converted, office.run());
    EXPECT_FALSE(office.tree.exists(leftInBak));
    EXPECT_FALSE(office.tree.exists(leftInData));
    // The work of a program that is still running stays.
    EXPECT_TRUE(office.tree.exists(running));
}

TEST(ConversionRunTest, ARegistryThatCannotBeUsedIsWarnedAboutAndTheConversionGoesOn)
{
    struct Case {
        const char* what;
        std::function<void(Office&)> arrange;
        QString reason;
    };
    const Case cases[] = {
        { "a registry that cannot be opened",
            [](Office& office) { office.tree.writeFile(DataFolder + "Bexlin.mdb", QByteArray()); },
            "エラー番号＝3343\r" + db::DbError::standardText(3343) },
        { "a registry without 長い工事名",
            [](Office& office) {
                QFile::remove(office.tree.host(DataFolder + "Bexlin.mdb"));
                // Rebuilt with an older schema, so the 長い工事名 column is missing while the file
                // still opens.
                fixtures::buildRegistry(office.tree.host(DataFolder + "Bexlin.mdb"),
                    { .schemaLevel = 0, .nameSplitColumn = false, .projects = { fixtures::project(1, "本町ビル") } });
            },
            "工事テーブルに工事名または長い工事名がありません。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Office office;
        c.arrange(office);
        office.oldTemplate();
        office.newTemplate();
        // The registry must come out byte for byte unchanged after the warning.
        const QByteArray registryBytes = office.tree.readFile(DataFolder + "Bexlin.mdb");
        office.boxes.expect(
            "長い工事名を設定出来ませんでした。\r" + c.reason + "\r長い工事名の設定を省略して続けます。");
        EXPECT_EQ(End::Converted, office.run());
        EXPECT_EQ(registryBytes, office.tree.readFile(DataFolder + "Bexlin.mdb"));
        // The conversion still finishes, as the removed Compact.mdb shows.
        EXPECT_FALSE(office.tree.exists(NewTemplatePath));
    }
}

// Another program in the middle of a write to the registry: named in use as every other database is, and the
// conversion goes on without the long names.
TEST(ConversionRunTest, ARegistryAnotherProgramWritesIsNamedInUse)
{
    Office office;
    office.oldTemplate();
    office.newTemplate();
    testing::WriteInProgress writer;
    ASSERT_TRUE(writer.start(office.tree.host(DataFolder + "Bexlin.mdb"), "DELETE FROM 工事テーブル"));
    // The registry's name appears in upper case here.
    office.boxes.expect(QStringLiteral("長い工事名を設定出来ませんでした。\rBEXLIN.MDB は他のプログラムが使用中です。\r"
                                       "使っているプログラムを終了してから、もう一度実行してください。\r"
                                       "長い工事名の設定を省略して続けます。"));
    EXPECT_EQ(End::Converted, office.run());
    EXPECT_FALSE(office.tree.exists(NewTemplatePath));
}

TEST(LongProjectNames, FillsOnlyEmptyLongNamesFromNonEmptyNames)
{
    struct Row {
        db::Value name;
        db::Value longName;
        db::Value expected;
    };
    // A long name that is Null or empty is filled only when the name is non-empty. A Null or empty
    // name is never copied over, and a blank long name counts as filled. That makes 2 rows filled.
    const Row rows[] = {
        { "本町ビル", db::Value(), "本町ビル" },
        { "東町ビル", QString(), "東町ビル" },
        { db::Value(), QString(), QString() },
        { QString(), db::Value(), db::Value() },
        { "西浜倉庫", " ", " " }, // a blank is a name
        { "南台", "南台小学校体育館", "南台小学校体育館" },
    };
    TempDriveTree tree;
    std::vector<fixtures::ProjectSpec> projects;
    for (size_t i = 0; i < std::size(rows); ++i)
        projects.push_back(fixtures::project(
            static_cast<int>(i) + 1, {}, { { "工事名", rows[i].name }, { "長い工事名", rows[i].longName } }));
    fixtures::buildRegistry(tree.host("c:\\KRM\\Data\\Bexlin.mdb"), { .projects = projects });

    const Result<int> filled = fillLongProjectNames("c:\\KRM\\Data\\Bexlin.mdb");
    ASSERT_TRUE(filled.ok()) << filled.message().toStdString();
    // The result counts the rows that were filled: the first two.
    EXPECT_EQ(2, *filled);
    db::Database registry = db::Database::open(tree.host("c:\\KRM\\Data\\Bexlin.mdb"));
    // Ordering by 番号 lines the results up with rows by index.
    const db::QueryResult names = registry.query("SELECT 長い工事名 FROM 工事テーブル ORDER BY 番号");
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(db::debugText(rows[i].expected), db::debugText(names.at(static_cast<int>(i), 0))) << i;
}

TEST(TemplateVersion, IsTheNumberAtTheStartOfTheText)
{
    struct Case {
        const char* text;
        double version;
    };
    // The number is read after leading spaces and up to the first character that cannot continue
    // it. So "6.4.1" gives 6.4 and "6." gives 6. A text that does not start with a digit after the
    // spaces, such as "Ver6.5", ".", "-" or "", gives 0.
    const Case cases[] = {
        { "6.5", 6.5 },
        { "6.45", 6.45 },
        { "6.5a", 6.5 },
        { "  6.4 ", 6.4 },
        { "6.4.1", 6.4 },
        { "7", 7 },
        { "Ver6.5", 0 },
        { "", 0 },
        { ".", 0 },
        { "-", 0 },
        { "6.", 6 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.version, leadingDecimal(c.text)) << c.text;
}

} // namespace
} // namespace krm::takeoffdb
