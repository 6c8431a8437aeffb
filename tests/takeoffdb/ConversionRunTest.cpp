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
#include "tests/support/DatabaseContents.h"
#include "tests/support/TempDriveTree.h"
#include "tests/takeoffdb/TakeoffTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace krm {
namespace {

using fixtures::SettingsLayout;
using testing::BackupPath;
using testing::DataFolder;
using testing::filesUnder;
using testing::firstRow;
using testing::NewTemplatePath;
using testing::Office;
using testing::TempDriveTree;
using testing::TemplatePath;
using End = ConversionRun::End;

const QString Unchanged = QStringLiteral("\rテンプレートは変更していません。");

// Overwrites the pages of one table, so the file opens and lists it but the table cannot be read.
void damageTable(const QString& hostPath, const QString& table)
{
    qint64 rootPage = 0, pageSize = 0;
    {
        db::Database database = db::Database::open(hostPath);
        rootPage = database.query("SELECT rootpage FROM sqlite_schema WHERE name = ?", { table }).at(0, 0).integer();
        pageSize = database.query("PRAGMA page_size").at(0, 0).integer();
    }
    QFile file(hostPath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((rootPage - 1) * pageSize));
    file.write(QByteArray(pageSize, '\xff'));
}

TEST(ConversionRunTest, ConvertsTheTemplateAndKeepsTheOldOneInBak)
{
    Office office;
    office.oldTemplate();
    office.newTemplate();
    office.tree.writeFile(BackupPath, "the copy of an earlier conversion");
    const QByteArray oldBytes = office.tree.readFile(TemplatePath);
    const testing::DatabaseContents newBefore = testing::contentsOf(office.tree.host(NewTemplatePath));

    EXPECT_EQ(End::Converted, office.run());

    EXPECT_EQ(std::make_pair(6.4, 6.6), office.versions);
    EXPECT_FALSE(office.tree.exists(NewTemplatePath));
    EXPECT_EQ((std::map<QString, QByteArray> { { "/Hiroikhn.mdb", oldBytes } }),
        filesUnder(office.tree.host(DataFolder + "Bak")));

    // The template is the new one with the old settings rows: whole rows and moved fields alike.
    const QString converted = office.tree.host(TemplatePath);
    EXPECT_EQ(fixtures::numberedRow(20, 1), firstRow(converted, "基礎共通仕様"));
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

    EXPECT_EQ(QStringList({ "データベースのバックアップ", "データベースのコンバート" }), office.view.phases);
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
    EXPECT_EQ(newBytes, office.tree.readFile(TemplatePath));
    EXPECT_EQ(newBytes, office.tree.readFile(BackupPath));
    EXPECT_FALSE(office.tree.exists(NewTemplatePath));
    EXPECT_EQ(std::make_pair(6.6, 6.6), office.versions);
    EXPECT_EQ(QStringList({ "データベース" }), office.view.details);
}

TEST(ConversionRunTest, AStopLeavesTheDataFolderAndBakAsTheyWere)
{
    struct Case {
        const char* what;
        std::function<void(Office&)> arrange;
        End end;
        QString message; // the whole text, or its first line when the rest names a host path
        bool wholeText = true;
    };
    const auto templates = [](Office& office) {
        office.oldTemplate();
        office.newTemplate();
    };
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
            End::NoNewTemplate,
            "新しいテンプレート（Compact.mdb）が見つからないか開けません。\rエラー番号＝3024\r"
                + db::DbError::standardText(3024) + Unchanged },
        { "Bak cannot be made",
            [&](Office& office) {
                templates(office);
                office.tree.writeFile(DataFolder + "Bak", "a file in the way");
            },
            End::BackupFailed, "テンプレートのバックアップ（Bak\\Hiroikhn.mdb）を作成出来ませんでした。\r", false },
        { "the backup copy cannot be written",
            [&](Office& office) {
                templates(office);
                office.tree.writeFile(BackupPath, "the copy of an earlier conversion");
                office.tree.makeFolder(DataFolder + "Bak\\.Hiroikhn.mdb.new");
            },
            End::BackupFailed, "テンプレートのバックアップ（Bak\\Hiroikhn.mdb）を作成出来ませんでした。\r", false },
        { "a table of the old template that cannot be read",
            [&](Office& office) {
                templates(office);
                office.tree.writeFile(BackupPath, "the copy of an earlier conversion");
                damageTable(office.tree.host(TemplatePath), "梁共通仕様");
            },
            End::CarryOverFailed,
            "「梁共通仕様」をコンバート出来ませんでした。\rエラー番号＝3049\r" + db::DbError::standardText(3049)
                + Unchanged },
        { "a table missing in the new template",
            [](Office& office) {
                office.oldTemplate();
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
                db::Database::open(office.tree.host(NewTemplatePath))
                    .execute("CREATE TRIGGER wipe AFTER UPDATE ON 鉄筋基本値 BEGIN DELETE FROM 登録名; END");
            },
            End::NoNewTemplate,
            "新しいテンプレート（Compact.mdb）が見つからないか開けません。\rエラー番号＝3343\r"
            "事務所のデータベースにはないトリガー「wipe」があります。"
                + Unchanged },
        { "a template carrying a view",
            [&](Office& office) {
                templates(office);
                db::Database::open(office.tree.host(TemplatePath))
                    .execute("CREATE VIEW 仕様一覧 AS SELECT * FROM 仕様名");
            },
            End::TemplateUnreadable,
            "テンプレート（Hiroikhn.mdb）を開けません。\rエラー番号＝3343\r"
            "事務所のデータベースにはないビュー「仕様一覧」があります。"
                + Unchanged },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Office office(false);
        c.arrange(office);
        const std::map<QString, QByteArray> before = office.dataFiles();
        if (c.wholeText)
            office.boxes.expect(c.message);
        else
            office.boxes.expectContaining(c.message);
        EXPECT_EQ(c.end, office.run());
        EXPECT_EQ(before, office.dataFiles());
        ASSERT_EQ(1u, office.boxes.shown().size());
        EXPECT_EQ(QStringLiteral("-- 確認メッセージ --"), office.boxes.shown()[0].title.value_or(QString()));
        EXPECT_EQ(MsgIcon::Warning, office.boxes.shown()[0].icon);
    }
}

TEST(ConversionRunTest, ARenameThatFailsLeavesTheOldTemplateInUse)
{
    Office office;
    office.oldTemplate();
    office.newTemplate();
    const QByteArray oldBytes = office.tree.readFile(TemplatePath);
    office.failingReplace = true;
    office.boxes.expect(QStringLiteral("新しいテンプレートを Hiroikhn.mdb に出来ませんでした。\r置き換えられません。\r"
                                       "Hiroikhn.mdb は元のままです。"));
    EXPECT_EQ(End::ReplaceFailed, office.run());
    EXPECT_EQ(oldBytes, office.tree.readFile(TemplatePath));
    EXPECT_EQ(oldBytes, office.tree.readFile(BackupPath));
    // The converted rows wait in Compact.mdb; a second run converts again to the same result.
    EXPECT_EQ(fixtures::numberedRow(20, 1), firstRow(office.tree.host(NewTemplatePath), "基礎共通仕様"));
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
        const QByteArray registryBytes = office.tree.readFile(DataFolder + "Bexlin.mdb");
        office.boxes.expect(
            "長い工事名を設定出来ませんでした。\r" + c.reason + "\r長い工事名の設定を省略して続けます。");
        EXPECT_EQ(End::Converted, office.run());
        EXPECT_EQ(registryBytes, office.tree.readFile(DataFolder + "Bexlin.mdb"));
        EXPECT_FALSE(office.tree.exists(NewTemplatePath));
    }
}

TEST(LongProjectNames, FillsOnlyEmptyLongNamesFromNonEmptyNames)
{
    struct Row {
        db::Value name;
        db::Value longName;
        db::Value expected;
    };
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
    EXPECT_EQ(2, *filled);
    db::Database registry = db::Database::open(tree.host("c:\\KRM\\Data\\Bexlin.mdb"));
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
} // namespace krm
