// Lunder as a user runs it: started in an X server on a data folder without its database, driven only by keys,
// with the real boxes.

#include "db/Database.h"
#include "tests/e2e/EndToEndSupport.h"

#include <QDir>
#include <QThread>

#include <tuple>
#include <vector>

namespace krm::e2e {
namespace {

const QString kMainCaption = QStringLiteral("定尺･取合せの設定");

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

    // The first start: the sample rows are made and their message answered; group 1 is shown.
    std::unique_ptr<ProgramUnderTest> startOnNewDatabase(QString& window)
    {
        auto program = std::make_unique<ProgramUnderTest>(QStringLiteral("Lunder"), server.display(), tree.root());
        x.answerBox(program->pid(), QStringLiteral("^取合せ･サンプルを生成$"), { "Return" },
            QStringLiteral("e2e-Lunder-samples"));
        window = x.waitForWindow(program->pid(), QLatin1Char('^') + kMainCaption + QLatin1Char('$'));
        EXPECT_FALSE(window.isEmpty()) << program->output().toStdString();
        // The window is up before its start-up has read the groups, and keys that come in the middle of it are
        // not taken: a person waits for the rows to appear.
        QThread::msleep(3000);
        return program;
    }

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

} // namespace
} // namespace krm::e2e
