// Lunder as a user runs it: started in an X server on a data folder without its database (or with one made
// for the test), driven only by keys, with the real boxes. What it wrote is read back with the sqlite3 tool.

#include "db/Database.h"
#include "fixtures/CombinationDatabaseBuilder.h"
#include "tests/e2e/EndToEndSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <functional>
#include <tuple>
#include <vector>

#include <sys/stat.h>

namespace krm::e2e {
namespace {

const QString MainCaption = QStringLiteral("定尺･取合せの設定");

// 太さ, 開始切り寸, 終了切り寸, 定尺, グループ of every row, by 太さ and 開始切り寸.
using Row = std::tuple<qint64, qint64, qint64, qint64, QString>;

class LunderEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        // The data folder holds nothing of the editor's: it makes its database on the first start.
        QDir data(tree.host(QStringLiteral("c:\\KRM\\DATA")));
        for (const QString& name : data.entryList(QDir::Files))
            ASSERT_TRUE(data.remove(name));
    }

    std::vector<Row> storedRows(int diameter = 0) const
    {
        db::Database database = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\ZRTeijyaku.mdb")));
        const db::QueryResult rows
            = database.query(QStringLiteral(
                "SELECT 太さ, 開始切り寸, 終了切り寸, 定尺, グループ FROM 固定定尺テーブル%1 ORDER BY 太さ, 開始切り寸")
                                 .arg(diameter ? QStringLiteral(" WHERE 太さ = %1").arg(diameter) : QString()));
        std::vector<Row> result;
        for (const db::QueryResult::Row& row : rows.rows())
            result.emplace_back(row[0].integer(), row[1].integer(), row[2].integer(), row[3].integer(), row[4].text());
        return result;
    }

    QString dbHost() const { return tree.host(QStringLiteral("c:\\KRM\\DATA\\ZRTeijyaku.mdb")); }

    // Every row of the table as the sqlite3 tool prints it (材質|グループ|太さ|開始切り寸|終了切り寸|定尺|備考),
    // by 太さ and 開始切り寸.
    QStringList toolRows() const
    {
        QProcess tool;
        tool.start(QStringLiteral("sqlite3"),
            { QStringLiteral("-readonly"), dbHost(),
                QStringLiteral("SELECT 材質, グループ, 太さ, 開始切り寸, 終了切り寸, 定尺, 備考 FROM 固定定尺テーブル "
                               "ORDER BY 太さ, 開始切り寸") });
        if (!tool.waitForFinished(20000) || tool.exitCode() != 0) {
            ADD_FAILURE() << "sqlite3: " << tool.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The first start makes the sample rows and shows their message; either way group 1 is shown.
    std::unique_ptr<ProgramUnderTest> startLunder(QString& window, bool newDatabase)
    {
        auto program = std::make_unique<ProgramUnderTest>(QStringLiteral("Lunder"), server.display(), tree.root());
        if (newDatabase) {
            x.answerBox(program->pid(), QStringLiteral("^取合せ･サンプルを生成$"), { "Return" },
                QStringLiteral("e2e-Lunder-samples"));
        }
        window = x.waitForWindow(program->pid(), QLatin1Char('^') + MainCaption + QLatin1Char('$'));
        EXPECT_FALSE(window.isEmpty()) << program->output().toStdString();
        // The window is up before its start-up has read the groups, and keys that come in the middle of it are
        // not taken: a person waits for the rows to appear.
        QThread::msleep(3000);
        return program;
    }
    std::unique_ptr<ProgramUnderTest> startOnNewDatabase(QString& window) { return startLunder(window, true); }

    void expectEnded(ProgramUnderTest& program)
    {
        ASSERT_TRUE(program.waitForExit());
        EXPECT_FALSE(program.crashed()) << program.output().toStdString();
        EXPECT_EQ(0, program.exitCode()) << program.output().toStdString();
    }
};

TEST_F(LunderEndToEndTest, FirstStartMakesTheSampleRowsAndAnUnregisteredChangeIsLeftOut)
{
    QString window;
    auto program = startOnNewDatabase(window);
    ASSERT_FALSE(window.isEmpty());
    x.screenshot(window, QStringLiteral("e2e-Lunder"));
    // The upper bound of row 1 has the focus; Tab goes on to its stock length.
    x.keys(window, { "Tab" });
    x.type(window, QStringLiteral("5"));
    x.keys(window, { "Escape" });
    x.answerBox(program->pid(), QStringLiteral("^登録されていません$"), { "n" }, QStringLiteral("e2e-Lunder-unsaved"));
    x.answerBox(program->pid(), QStringLiteral("^終了確認$"), { "y" });
    expectEnded(*program);

    const std::vector<Row> rows = storedRows();
    ASSERT_EQ(140u, rows.size());
    EXPECT_EQ(Row(10, 1, 300, 4500, "1"), rows.front());
    EXPECT_EQ(Row(19, 4001, 4250, 4500, "1"), rows.back());
}

TEST_F(LunderEndToEndTest, AListTypedForGroupTwoIsRegisteredForItsDiameters)
{
    QString window;
    auto program = startOnNewDatabase(window);
    ASSERT_FALSE(window.isEmpty());
    const qint64 pid = program->pid();
    // Back from row 1's upper bound: its lower bound, 行を削除, 行の挿入, グループ登録, group button 2.
    x.keys(window, { "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "Return" });
    x.answerBox(pid, QStringLiteral("^グループ未登録$"), { "Return" });
    // On to row 1's upper bound, over the rows group 1 left on the screen.
    x.keys(window, { "Tab", "Tab", "Tab", "Tab", "Tab" });
    x.type(window, QStringLiteral("1000"));
    x.keys(window, { "Return" });
    x.type(window, QStringLiteral("4.5"));
    x.keys(window, { "Return" });
    x.type(window, QStringLiteral("2000"));
    x.keys(window, { "Return" });
    x.type(window, QStringLiteral("5"));
    x.keys(window, { "Return" });
    // 0 ends the list: the rows after it go.
    x.type(window, QStringLiteral("0"));
    x.keys(window, { "Return" });
    x.answerBox(pid, QStringLiteral("^設定の終り・確認$"), { "y" });
    x.keys(window, { "Tab" });
    x.type(window, QStringLiteral("0"));
    x.keys(window, { "Return" });
    x.answerBox(pid, QStringLiteral("^設定の終り・確認$"), { "y" });
    x.screenshot(window, QStringLiteral("e2e-Lunder-list"));
    x.keys(window, { "F1" });
    x.answerBox(pid, QStringLiteral("^登録$"), { "Return" }, QStringLiteral("e2e-Lunder-registered"));
    x.keys(window, { "Escape" });
    x.answerBox(pid, QStringLiteral("^終了確認$"), { "y" });
    expectEnded(*program);

    for (const int diameter : { 22, 25, 29, 32, 35, 38, 41, 51 }) {
        SCOPED_TRACE(diameter);
        EXPECT_EQ(std::vector<Row>({ Row(diameter, 1, 1000, 4500, "2"), Row(diameter, 1001, 2000, 5000, "2"),
                      Row(diameter, 2001, 0, 0, "2") }),
            storedRows(diameter));
    }
    EXPECT_EQ(140u + 8 * 3, storedRows().size());
}

TEST_F(LunderEndToEndTest, ABlankOrBadFirstLowerBoundIsRefusedAndNothingIsWritten)
{
    QString window;
    auto program = startOnNewDatabase(window);
    ASSERT_FALSE(window.isEmpty());
    const qint64 pid = program->pid();
    const QStringList samples = toolRows();
    ASSERT_EQ(140, samples.size());

    // Back from row 1's upper bound to its lower bound, which Tab selects; BackSpace empties it.
    x.keys(window, { "shift+Tab", "BackSpace", "F1" });
    const QString blank = x.readAndAnswerBox(pid, QStringLiteral("^入力なし$"), { "Return" });
    EXPECT_TRUE(blank.contains(QStringLiteral("切寸法の「から」の値が、入力されていません。"))) << blank.toStdString();
    EXPECT_EQ(samples, toolRows());

    for (const char* bad : { "abc", "-100", "1.5", "2.5" }) {
        SCOPED_TRACE(bad);
        x.keys(window, { "ctrl+a" });
        // A leading minus goes as a key: xdotool would take the text for an option.
        const QString text = QString::fromUtf8(bad);
        const bool minus = text.startsWith(QLatin1Char('-'));
        if (minus)
            x.keys(window, { "minus" });
        x.type(window, text.mid(minus ? 1 : 0));
        x.keys(window, { "F1" });
        const QString refused = x.readAndAnswerBox(pid, QStringLiteral("^切寸法の「から」の値・エラー$"), { "Return" });
        EXPECT_TRUE(refused.contains(QStringLiteral("切寸法の「から」の値は、1以上の整数でなくてはなりません。")))
            << refused.toStdString();
        EXPECT_EQ(samples, toolRows());
    }
    // Enter in the box refuses it as well.
    x.keys(window, { "ctrl+a" });
    x.type(window, QStringLiteral("0"));
    x.keys(window, { "Return" });
    x.answerBox(
        pid, QStringLiteral("^切寸法の「から」の値・エラー$"), { "Return" }, QStringLiteral("e2e-Lunder-start"));

    x.keys(window, { "Escape" });
    x.answerBox(pid, QStringLiteral("^登録されていません$"), { "n" });
    x.answerBox(pid, QStringLiteral("^終了確認$"), { "y" });
    expectEnded(*program);
    EXPECT_EQ(samples, toolRows());
}

TEST_F(LunderEndToEndTest, XInAStockBoxIsRefusedByF1AndNothingIsWritten)
{
    QString window;
    auto program = startOnNewDatabase(window);
    ASSERT_FALSE(window.isEmpty());
    const qint64 pid = program->pid();
    const QStringList samples = toolRows();
    ASSERT_EQ(140, samples.size());

    // Row 1's stock length (Tab selects its 4.5) becomes "x", and F1 at once.
    x.keys(window, { "Tab" });
    x.type(window, QStringLiteral("x"));
    x.keys(window, { "F1" });
    const QString refused = x.readAndAnswerBox(pid, QStringLiteral("^定尺エラー$"), { "Return" });
    EXPECT_TRUE(refused.contains(QStringLiteral("入力された定尺は、不正です。"))) << refused.toStdString();
    EXPECT_TRUE(x.windows(pid, QStringLiteral("^登録$")).isEmpty());
    EXPECT_EQ(samples, toolRows());
    // The box keeps the text, selected: what is typed now replaces it.
    EXPECT_EQ(QStringLiteral("x"), x.boxText(window));

    x.keys(window, { "Escape" });
    x.answerBox(pid, QStringLiteral("^登録されていません$"), { "n" });
    x.answerBox(pid, QStringLiteral("^終了確認$"), { "y" });
    expectEnded(*program);
    EXPECT_EQ(samples, toolRows());
}

// Group 1 (D10 to D19) holds two rows, 1-1,000 at 4.5 m and 1,001-2,000 at 5.0 m; group 2 the rest.
class LunderTwoRowsEndToEndTest : public LunderEndToEndTest {
protected:
    void SetUp() override
    {
        LunderEndToEndTest::SetUp();
        std::vector<fixtures::CombinationRow> rows;
        for (const int diameter : { 10, 13, 16, 19 }) {
            rows.push_back({ "1", diameter, 1, 1000, 4500 });
            rows.push_back({ "1", diameter, 1001, 2000, 5000 });
        }
        for (const int diameter : { 22, 25, 29, 32, 35, 38, 41, 51 })
            rows.push_back({ "2", diameter, 1, 0, 0 });
        fixtures::buildCombinationDatabase(dbHost(), { .rows = rows });
    }

    // Group 1's second row as each of its diameters stores it.
    void expectSecondRow(qint64 to, qint64 stock)
    {
        for (const int diameter : { 10, 13, 16, 19 }) {
            SCOPED_TRACE(diameter);
            EXPECT_EQ(std::vector<Row>({ Row(diameter, 1, 1000, 4500, "1"), Row(diameter, 1001, to, stock, "1") }),
                storedRows(diameter));
        }
    }
};

TEST_F(LunderTwoRowsEndToEndTest, PastedTextThatIsNoNumberIsRefusedAndNothingIsWritten)
{
    const QStringList before = toolRows();
    QString window;
    auto program = startLunder(window, false);
    ASSERT_FALSE(window.isEmpty());
    const qint64 pid = program->pid();

    // "abc" over row 1's stock length.
    x.keys(window, { "Tab" });
    {
        const auto held = x.paste(window, QStringLiteral("abc"));
        x.keys(window, { "F1" });
        const QString refused = x.readAndAnswerBox(pid, QStringLiteral("^定尺エラー$"), { "Return" });
        EXPECT_TRUE(refused.contains(QStringLiteral("入力された定尺は、不正です。"))) << refused.toStdString();
    }
    EXPECT_TRUE(x.windows(pid, QStringLiteral("^登録$")).isEmpty());
    EXPECT_EQ(before, toolRows());

    // The refused text is selected: 4.5 replaces it. Full-width digits over the last row's upper bound.
    x.type(window, QStringLiteral("4.5"));
    x.keys(window, { "Tab" });
    {
        const auto held = x.paste(window, QStringLiteral("４２５０"));
        x.keys(window, { "F1" });
        const QString refused = x.readAndAnswerBox(pid, QStringLiteral("^切寸法の「まで」の値・エラー$"), { "Return" });
        EXPECT_TRUE(refused.contains(QStringLiteral("切寸法の「まで」の値は、0以上の整数でなくてはなりません。")))
            << refused.toStdString();
    }
    EXPECT_TRUE(x.windows(pid, QStringLiteral("^登録$")).isEmpty());
    EXPECT_EQ(before, toolRows());

    // A number in its place registers.
    x.type(window, QStringLiteral("2500"));
    x.keys(window, { "Return", "F1" });
    EXPECT_TRUE(x.readAndAnswerBox(pid, QStringLiteral("^登録$"), { "Return" })
                    .contains(QStringLiteral("2 件の登録が出来ました。")));
    x.keys(window, { "Escape" });
    x.answerBox(pid, QStringLiteral("^終了確認$"), { "y" });
    expectEnded(*program);
    expectSecondRow(2500, 5000);
}

TEST_F(LunderTwoRowsEndToEndTest, FullWidthDigitsTypedIntoTheBoxesAreTheirHalfWidthValues)
{
    x.bindCharacters(QStringLiteral("２５０６．"));
    QString window;
    auto program = startLunder(window, false);
    ASSERT_FALSE(window.isEmpty());
    const qint64 pid = program->pid();

    // Row 2's upper bound and stock length, typed as a Japanese input method types them.
    x.keys(window, { "Tab", "Tab" });
    x.type(window, QStringLiteral("２５００"));
    x.keys(window, { "Return" });
    x.type(window, QStringLiteral("６．５"));
    x.keys(window, { "Return", "shift+Tab" });
    EXPECT_EQ(QStringLiteral("6.5"), x.boxText(window));
    x.keys(window, { "shift+Tab" });
    EXPECT_EQ(QStringLiteral("2,500"), x.boxText(window));
    x.screenshot(window, QStringLiteral("e2e-Lunder-full-width"));

    x.keys(window, { "F1" });
    EXPECT_TRUE(x.readAndAnswerBox(pid, QStringLiteral("^登録$"), { "Return" })
                    .contains(QStringLiteral("2 件の登録が出来ました。")));
    x.keys(window, { "Escape" });
    x.answerBox(pid, QStringLiteral("^終了確認$"), { "y" });
    expectEnded(*program);
    expectSecondRow(2500, 6500);
}

TEST_F(LunderEndToEndTest, ADamagedDatabaseIsSaidOnceAndLeftAsItIs)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
        QString message;
    };
    const Case cases[] = {
        { "a named pipe in place of the file",
            [&] { ASSERT_EQ(0, ::mkfifo(QFile::encodeName(dbHost()).constData(), 0600)); },
            QStringLiteral(
                "データベースのオープンエラー：\\KRM\\DATA\\ZRTeijyaku.mdb: 通常のファイルではありません。") },
        { "a view in place of the table",
            [&] {
                fixtures::buildCombinationDatabase(dbHost(), { .withTable = false });
                db::Database::open(dbHost()).execute(
                    QStringLiteral("CREATE VIEW 固定定尺テーブル AS SELECT 1 AS 太さ"));
            },
            QStringLiteral("データベース(ZRTeijyaku.mdb)の「固定定尺テーブル」は、テーブルではなくビューです。") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dbHost());
        c.damage();
        const QFileInfo before(dbHost());
        ProgramUnderTest program(QStringLiteral("Lunder"), server.display(), tree.root());
        const QString shown = x.readAndAnswerBox(program.pid(), QStringLiteral("^データベース・エラー$"), { "Return" });
        EXPECT_TRUE(shown.contains(c.message)) << shown.toStdString();
        // No second box: the program ends after the one.
        ASSERT_TRUE(program.waitForExit());
        EXPECT_FALSE(program.crashed()) << program.output().toStdString();
        const QFileInfo after(dbHost());
        EXPECT_EQ(before.isFile(), after.isFile());
        EXPECT_EQ(before.size(), after.size());
        EXPECT_EQ(before.lastModified(), after.lastModified());
    }
}

TEST_F(LunderEndToEndTest, AListEndingInAnAutomaticRowLoadsAgainAsItWasRegistered)
{
    std::vector<fixtures::CombinationRow> rows;
    for (const int diameter : { 10, 13, 16, 19 }) {
        rows.push_back({ "1", diameter, 1, 300, 4500 });
        rows.push_back({ "1", diameter, 301, 1000, 0 }); // a stock length left to automatic calculation
        rows.push_back({ "1", diameter, 1001, 2000, 5500 });
        rows.push_back({ "1", diameter, 2001, 0, 0 }); // the automatic end of the list
    }
    for (const int diameter : { 22, 25, 29, 32, 35, 38, 41, 51 }) {
        rows.push_back({ "2", diameter, 1, 2000, 5000 });
        rows.push_back({ "2", diameter, 2001, 0, 0 });
    }
    fixtures::buildCombinationDatabase(dbHost(), { .rows = rows });
    const QStringList before = toolRows();
    ASSERT_EQ(32, before.size());

    QString window;
    auto program = startLunder(window, false);
    ASSERT_FALSE(window.isEmpty());
    // Row 1's stock length (Tab selects it) becomes 6.5 m; nothing else is touched.
    x.keys(window, { "Tab" });
    x.type(window, QStringLiteral("6.5"));
    x.keys(window, { "Tab", "F1" });
    EXPECT_TRUE(x.readAndAnswerBox(program->pid(), QStringLiteral("^登録$"), { "Return" })
                    .contains(QStringLiteral("4 件の登録が出来ました。")));
    x.keys(window, { "Escape" });
    x.answerBox(program->pid(), QStringLiteral("^終了確認$"), { "y" });
    expectEnded(*program);

    QStringList expected = before;
    for (QString& row : expected) {
        if (row.startsWith(QStringLiteral("1|1|")))
            row.replace(QStringLiteral("|1|300|4500|"), QStringLiteral("|1|300|6500|"));
    }
    const QStringList registered = toolRows();
    EXPECT_EQ(expected, registered);

    // After a restart the list is on the screen as registered: its change shows, F1 writes it again unchanged,
    // and nothing is left unsaved.
    auto again = startLunder(window, false);
    ASSERT_FALSE(window.isEmpty());
    x.keys(window, { "Tab" });
    EXPECT_EQ(QStringLiteral("6.5"), x.boxText(window));
    x.keys(window, { "F1" });
    EXPECT_TRUE(x.readAndAnswerBox(again->pid(), QStringLiteral("^登録$"), { "Return" })
                    .contains(QStringLiteral("4 件の登録が出来ました。")));
    EXPECT_EQ(registered, toolRows());
    x.keys(window, { "Escape" });
    x.answerBox(again->pid(), QStringLiteral("^終了確認$"), { "y" });
    expectEnded(*again);
    EXPECT_EQ(registered, toolRows());
}

} // namespace
} // namespace krm::e2e
