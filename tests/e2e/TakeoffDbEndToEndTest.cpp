// Vintra and Sevrin as a user runs them: started in an X server on the sample office, Sevrin driven only by keys;
// and as a busy office meets them: a damaged new template, a template another program is writing, a
// Compact.mdb that is the template under another name, a crashed writer's journal beside what they copy. In
// each the box says what is wrong, and every database on c: is sound and holds what it held.

#include "db/Database.h"
#include "platform/WorkNames.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/DatabaseContents.h"
#include "tests/takeoffdb/TakeoffTestSupport.h"

#include <QDirIterator>
#include <QFile>

#include <unistd.h>

namespace krm::e2e {
namespace {

const QString ConverterCaption = QStringLiteral("データコンバート");
const QString SelectorCaption = QStringLiteral("現場別標準仕様書の選択");
const QString TakeoffDb = QStringLiteral("c:\\KRM\\DATA\\Hiroi001.mdb");
using Databases = std::map<QString, testing::DatabaseContents>;

class TakeoffDbEndToEndTest : public EndToEndTest {
protected:
    // Vintra started and left to end by itself.
    void convert()
    {
        QString window;
        auto program = start(QStringLiteral("Vintra"), ConverterCaption, window);
        ASSERT_FALSE(window.isEmpty());
        x.screenshot(window, QStringLiteral("e2e-Vintra"));
        ASSERT_TRUE(program->waitForExit());
        EXPECT_FALSE(program->crashed()) << program->output().toStdString();
        EXPECT_EQ(0, program->exitCode()) << program->output().toStdString();
    }

    // A program that ends after one box: the box's text, answered with Enter.
    QString runToItsBox(const QString& name, const QString& boxTitle, const QString& screenshot)
    {
        ProgramUnderTest program(name, server.display(), tree.root());
        const QString box = x.waitForWindow(program.pid(), boxTitle);
        if (box.isEmpty())
            return program.output();
        x.screenshot(box, screenshot);
        const QString text = x.boxText(box);
        x.answer(box, { QStringLiteral("Return") });
        EXPECT_TRUE(program.waitForExit());
        EXPECT_FALSE(program.crashed()) << program.output().toStdString();
        EXPECT_EQ(0, program.exitCode()) << program.output().toStdString();
        return text;
    }
    QString vintraBox(const QString& screenshot)
    {
        return runToItsBox(QStringLiteral("Vintra"), QStringLiteral("^-- 確認メッセージ --$"), screenshot);
    }

    // Every database on c: (a regular file that begins as one) by its host path, with its contents; the ones
    // left out are not read (a damaged one, a journal still to roll back).
    Databases databases(const QStringList& leftOut = {}) const
    {
        Databases found;
        QDirIterator it(tree.driveRoot(QLatin1Char('c')), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (db::Database::beginsAsDatabase(path) && !leftOut.contains(path))
                found[path] = testing::contentsOf(path);
        }
        return found;
    }

    // Every database that was there is sound and holds what it held, apart from the long project names the
    // converter fills and those named in changed; no journal is left anywhere on c:.
    void expectSoundAsBefore(const Databases& before, const QStringList& changed = {}) const
    {
        QDirIterator it(
            tree.driveRoot(QLatin1Char('c')), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            EXPECT_FALSE(path.endsWith(QStringLiteral("-journal"))) << path.toStdString();
            EXPECT_FALSE(worknames::isWorkName(it.fileName())) << path.toStdString();
        }
        for (const auto& [path, contents] : before) {
            SCOPED_TRACE(path.toStdString());
            ASSERT_TRUE(QFile::exists(path));
            EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(path));
            if (!changed.contains(path))
                testing::expectSameApartFrom(
                    contents, testing::contentsOf(path), { { QStringLiteral("工事テーブル"), { "長い工事名" } } });
        }
    }

    QString host(const QString& winPath) const { return tree.host(winPath); }
};

TEST_F(TakeoffDbEndToEndTest, VintraConvertsTheTemplateAndEndsByItself)
{
    const QByteArray oldTemplate = tree.readFile(testing::TemplatePath);
    convert();
    EXPECT_FALSE(tree.exists(testing::NewTemplatePath));
    EXPECT_EQ(oldTemplate, tree.readFile(testing::BackupPath));
    // The template in use is the newer one with the settings of the old one.
    EXPECT_EQ(fixtures::numberedRow(20, 1), testing::firstRow(tree.host(testing::TemplatePath), "基礎共通仕様"));
    EXPECT_EQ(fixtures::settingsFieldCount("柱共通仕様", fixtures::SettingsLayout::New),
        static_cast<int>(testing::firstRow(tree.host(testing::TemplatePath), "柱共通仕様").size()));
}

TEST_F(TakeoffDbEndToEndTest, ASecondVintraSaysThereIsNoNewTemplateAndChangesNothing)
{
    convert();
    const auto before = driveContents(tree, QLatin1Char('c'));
    QString window;
    auto program = start(QStringLiteral("Vintra"), ConverterCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.answerBox(program->pid(), QStringLiteral("^-- 確認メッセージ --$"), { "Return" },
        QStringLiteral("e2e-Vintra-no-new-template"));
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(0, program->exitCode()) << program->output().toStdString();
    expectSameFiles(before, driveContents(tree, QLatin1Char('c')));
}

TEST_F(TakeoffDbEndToEndTest, SevrinCopiesTheSetChosenByKeys)
{
    const QString takeoff = tree.host(QStringLiteral("c:\\KRM\\DATA\\Hiroi001.mdb"));
    QString window;
    auto program = start(QStringLiteral("Sevrin"), SelectorCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.screenshot(window, QStringLiteral("e2e-Sevrin"));
    // Set 1 is selected at start; Down twice to 民間仕様 (set 3), Tab to OK, Enter.
    x.keys(window, { "Down", "Down", "Tab", "Return" });
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(0, program->exitCode()) << program->output().toStdString();
    EXPECT_EQ(std::vector<db::Value>({ 3 }), testing::firstRow(takeoff, "Sevrin№"));
    EXPECT_EQ(testing::firstRow(takeoff, "鉄筋初期設定３"), testing::firstRow(takeoff, "鉄筋基本値"));
    EXPECT_EQ(testing::firstRow(takeoff, "手摺初期設定３"), testing::firstRow(takeoff, "手摺共通仕様"));
}

// One page of 登録名 in Compact.mdb overwritten with random bytes: the carry-over never reads it, the check
// before the rename finds it, and nothing is replaced.
TEST_F(TakeoffDbEndToEndTest, VintraRefusesADamagedNewTemplate)
{
    const QByteArray oldTemplate = tree.readFile(testing::TemplatePath);
    testing::damageTable(host(testing::NewTemplatePath), QStringLiteral("登録名"));
    const Databases before = databases({ host(testing::NewTemplatePath) });

    const QString text = vintraBox(QStringLiteral("e2e-Vintra-damaged"));
    EXPECT_TRUE(
        text.contains(QStringLiteral("新しいテンプレート（Compact.mdb）は壊れています（整合性の検査に通りません）。")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("テンプレートは変更していません。"))) << text.toStdString();
    EXPECT_EQ(oldTemplate, tree.readFile(testing::TemplatePath));
    EXPECT_FALSE(tree.exists(testing::BackupPath));
    expectSoundAsBefore(before);
}

// Another program in the middle of a write to the template while Vintra starts: the conversion is refused,
// the other program's row is committed into the template, and the next conversion keeps it in Bak.
TEST_F(TakeoffDbEndToEndTest, VintraRefusesATemplateAnotherProgramIsWriting)
{
    const Databases before = databases();
    const QString templateHost = host(testing::TemplatePath);
    const QString countRow = QStringLiteral("SELECT count(*) FROM 登録名 WHERE 登録AN = 7777");
    {
        db::Database writer = db::Database::open(templateHost);
        writer.execute(QStringLiteral("BEGIN IMMEDIATE"));
        writer.execute(QStringLiteral("INSERT INTO 登録名 (部位番号, 形状番号, 登録AN) VALUES (7, 7, 7777)"));

        const QString text = vintraBox(QStringLiteral("e2e-Vintra-in-use"));
        EXPECT_TRUE(text.contains(QStringLiteral("テンプレート（Hiroikhn.mdb）は他のプログラムが使用中です。")))
            << text.toStdString();
        writer.execute(QStringLiteral("COMMIT"));
    }
    EXPECT_EQ(1, db::Database::open(templateHost).query(countRow).at(0, 0).integer());
    EXPECT_FALSE(tree.exists(testing::BackupPath));
    expectSoundAsBefore(before, { templateHost });

    convert();
    EXPECT_FALSE(tree.exists(testing::NewTemplatePath));
    EXPECT_EQ(1, db::Database::open(host(testing::BackupPath)).query(countRow).at(0, 0).integer());
}

// Compact.mdb as a symbolic link to the template and as a second name of its file: each is refused by name,
// and the template stays a file of its own with its bytes.
TEST_F(TakeoffDbEndToEndTest, VintraRefusesACompactMdbThatIsTheTemplateUnderAnotherName)
{
    const QString templateHost = host(testing::TemplatePath);
    const QString newTemplateHost = host(testing::NewTemplatePath);
    const QByteArray oldTemplate = tree.readFile(testing::TemplatePath);
    ASSERT_TRUE(QFile::remove(newTemplateHost));
    ASSERT_TRUE(QFile::link(QStringLiteral("Hiroikhn.mdb"), newTemplateHost));
    const Databases before = databases();

    QString text = vintraBox(QStringLiteral("e2e-Vintra-link"));
    EXPECT_TRUE(text.contains(QStringLiteral("新しいテンプレート（Compact.mdb）はリンクです。"))) << text.toStdString();
    EXPECT_FALSE(QFileInfo(templateHost).isSymLink());
    EXPECT_EQ(oldTemplate, tree.readFile(testing::TemplatePath));
    expectSoundAsBefore(before);

    ASSERT_TRUE(QFile::remove(newTemplateHost));
    ASSERT_EQ(0, ::link(QFile::encodeName(templateHost).constData(), QFile::encodeName(newTemplateHost).constData()));
    text = vintraBox(QStringLiteral("e2e-Vintra-hard-link"));
    EXPECT_TRUE(text.contains(
        QStringLiteral("新しいテンプレート（Compact.mdb）はテンプレート（Hiroikhn.mdb）と同じファイルです。")))
        << text.toStdString();
    EXPECT_EQ(oldTemplate, tree.readFile(testing::TemplatePath));
    EXPECT_TRUE(QFileInfo::exists(newTemplateHost));
    EXPECT_FALSE(tree.exists(testing::BackupPath));
    expectSoundAsBefore(before);
}

// No template yet, and Compact.mdb with a crashed writer's journal beside it: the template made from it holds
// Compact.mdb's content before the unfinished change.
TEST_F(TakeoffDbEndToEndTest, VintraMakesASoundTemplateFromACompactMdbWithAHotJournal)
{
    ASSERT_TRUE(QFile::remove(host(testing::TemplatePath)));
    const QString newTemplateHost = host(testing::NewTemplatePath);
    Databases before = databases();
    before[newTemplateHost] = testing::leaveHalfChangedRegistrations(newTemplateHost);

    convert();
    EXPECT_FALSE(tree.exists(testing::NewTemplatePath));
    for (const QString& made : { host(testing::TemplatePath), host(testing::BackupPath) }) {
        SCOPED_TRACE(made.toStdString());
        EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(made));
        testing::expectSameApartFrom(before.at(newTemplateHost), testing::contentsOf(made));
    }
    Databases rest = before;
    rest.erase(newTemplateHost);
    expectSoundAsBefore(rest);
}

// No takeoff database for the current project yet, and a crashed writer's journal beside the template: the
// takeoff database made from it is sound and holds the template's content before the unfinished change.
TEST_F(TakeoffDbEndToEndTest, SevrinMakesASoundTakeoffDatabaseFromATemplateWithAHotJournal)
{
    ASSERT_TRUE(QFile::remove(host(TakeoffDb)));
    const QString templateHost = host(testing::TemplatePath);
    Databases before = databases();
    before[templateHost] = testing::leaveHalfChangedRegistrations(templateHost);

    QString window;
    auto program = start(QStringLiteral("Sevrin"), SelectorCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.keys(window, { "Tab", "Return" });
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(0, program->exitCode()) << program->output().toStdString();
    const QString made = host(TakeoffDb);
    EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(made));
    const QString registrations = QStringLiteral("登録名");
    testing::expectSameApartFrom({ { registrations, before.at(templateHost).at(registrations) } },
        { { registrations, testing::contentsOf(made).at(registrations) } });
    EXPECT_EQ(std::vector<db::Value>({ 1 }), testing::firstRow(made, "Sevrin№"));
    expectSoundAsBefore(before);
}

// A template with a damaged page: Sevrin says so and leaves no takeoff database, not even half of one.
TEST_F(TakeoffDbEndToEndTest, SevrinRefusesToMakeATakeoffDatabaseFromADamagedTemplate)
{
    ASSERT_TRUE(QFile::remove(host(TakeoffDb)));
    const QString templateHost = host(testing::TemplatePath);
    testing::damageTable(templateHost, QStringLiteral("登録名"));
    const Databases before = databases({ templateHost });

    const QString text
        = runToItsBox(QStringLiteral("Sevrin"), QStringLiteral("^Sevrin$"), QStringLiteral("e2e-Sevrin-damaged"));
    EXPECT_TRUE(text.contains(QStringLiteral("Hiroi001.mdb をテンプレート（Hiroikhn.mdb）から作成出来ませんでした。")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Hiroikhn.mdb: データベースが壊れています。"))) << text.toStdString();
    EXPECT_FALSE(tree.exists(TakeoffDb));
    expectSoundAsBefore(before);
}

} // namespace
} // namespace krm::e2e
