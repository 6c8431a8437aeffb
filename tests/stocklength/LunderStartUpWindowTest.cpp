/*
 * Starts the stock-length window in each way its startup can go and checks what it shows. The
 * cases are a first start that writes the sample rows, startups that must end the program with
 * their messages, the twip-based layout of the row boxes, and the exit confirmation. Each test
 * prepares the database file or its folder through the fixture's tree and dbHost() before the
 * window starts.
 */
#include "fixtures/CombinationDatabaseBuilder.h"
#include "forms/UiMetrics.h"
#include "platform/SingleInstance.h"
#include "tests/stocklength/LunderWindowTestSupport.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace krm::stocklength {
namespace {

using testing::child;

// The shared fixture is enough here; each test builds its database itself or lets the window make
// it.
class LunderStartUpTest : public test::LunderWindowTest { };

TEST_F(LunderStartUpTest, FirstStartMakesTheSampleRowsAndShowsGroupOne)
{
    auto window = startedOnSamples();
    EXPECT_EQ(QStringLiteral("定尺･取合せの設定"), window->windowTitle());
    // The first start writes 140 rows, and the second start below reads back the same count.
    EXPECT_EQ(140u, storedRows().size());

    // One border between D19 and D22: two groups, group 1 chosen with its 35 rows.
    EXPECT_EQ(2, window->editor().groups().groupCount());
    EXPECT_EQ(1, window->editor().selectedGroup());
    // The two groups show one border, so LinSeparator4 is visible and LinSeparator3 is not.
    EXPECT_TRUE(child<QWidget>(window.get(), QStringLiteral("LinSeparator4"))->isVisible());
    EXPECT_FALSE(child<QWidget>(window.get(), QStringLiteral("LinSeparator3"))->isVisible());
    EXPECT_EQ(RowTexts({ "1", "300", "4.5" }), row(*window, 1));
    EXPECT_EQ(RowTexts({ "1,001", "1,100", "5.5" }), row(*window, 15));
    EXPECT_EQ(RowTexts({ "4,001", "4,250", "4.5" }), row(*window, 35));
    EXPECT_EQ(RowTexts(), row(*window, 36));
    EXPECT_TRUE(button(*window, QStringLiteral("SSCmdTouroku"))->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 1, RowField::End));
    EXPECT_EQ(1, window->editor().entry().selectedRow());
    EXPECT_TRUE(child<QWidget>(window.get(), QStringLiteral("PctBase"))->isVisible());
    // Labels 0 to 3 use 16 pt and labels 4 to 11 use 12 pt.
    for (int label = 0; label < 12; ++label) {
        SCOPED_TRACE(label);
        const double size = child<QLabel>(window.get(), QStringLiteral("LblFutosa%1").arg(label))->font().pointSizeF();
        EXPECT_EQ(label < 4 ? 16.0 : 12.0, size);
    }
    EXPECT_EQ(QColor(255, 255, 224),
        child<QWidget>(window.get(), QStringLiteral("PctTable1"))->palette().color(QPalette::Window));
    EXPECT_EQ(QColor(0, 0, 255), button(*window, QStringLiteral("SSCmdGroup1"))->palette().color(QPalette::ButtonText));
    // Saves an image of the window under the name Lunder; nothing in this test compares against
    // it.
    testing::saveScreenshot(window.get(), QStringLiteral("Lunder"));
    // Back from row 1's upper bound: its lower bound, delete, insert, グループ登録, the group buttons, back, register.
    QStringList backwards;
    // Seven Shift+Tab presses from row 1's upper bound, recording each focused widget's object
    // name in order.
    for (int k = 0; k < 7; ++k) {
        testing::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        backwards << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(QStringList({ "TxtStart1", "SSCmdDelete", "SSCmdInsert", "SSCmdGroupWake", "SSCmdGroup2", "SSCmdGroup1",
                  "SSCmdESC" }),
        backwards);

    // The next start finds file and table and shows nothing.
    window.reset();
    // A second window, on the file and table the first one made.
    auto again = started();
    EXPECT_EQ(140u, storedRows().size());
    EXPECT_EQ(RowTexts({ "1", "300", "4.5" }), row(*again, 1));
}

TEST_F(LunderStartUpTest, StartUpThatCannotGoOnEndsTheProgram)
{
    // A label, a setup run before the window starts, and the messages expected in order.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QStringList messages;
    };
    // The second message when the data folder is missing: after the path error, the program ends.
    const QString notFound = QStringLiteral("Accessファイル(ZRTeijyaku.mdb)が見つかりませんでした。\r\r終了します。");
    const Case cases[] = {
        { "another copy runs", [] {}, { "先に起動されたプログラムが終了していませんので、起動できません" } },
        { "no data folder", [&] { QDir(tree.host(QStringLiteral("\\KRM\\DATA"))).removeRecursively(); },
            { "データベースの生成エラー：パスが正しくありません。\r\r(\\KRM\\DATA\\ZRTeijyaku.mdb)", notFound } },
        // The file is there: the open error alone, not that it was not found.
        { "not a database",
            [&] { tree.writeFile(QStringLiteral("\\KRM\\DATA\\ZRTeijyaku.mdb"), QByteArray(4096, 'x')); },
            { "データベースのオープンエラー：データベースの形式を認識できません。\r\r"
              "(Data Source=\\KRM\\DATA\\ZRTeijyaku.mdb)" } },
        // A view in the table's place: said as such, once, and the program ends instead of reading it.
        { "a view in the table's place",
            [&] {
                fixtures::buildCombinationDatabase(dbHost(), { .withTable = false });
                db::Database::open(dbHost()).execute(QStringLiteral("CREATE VIEW 固定定尺テーブル AS SELECT 1 AS a"));
            },
            { "データベース(ZRTeijyaku.mdb)の「固定定尺テーブル」は、テーブルではなくビューです。\r\r終了します。" } },
        // The table cannot be made: the program ends instead of reading a table that is not there.
        { "table cannot be made",
            [&] {
                fixtures::buildCombinationDatabase(dbHost(), { .withTable = false });
                db::Database database = db::Database::open(dbHost());
                database.execute(QStringLiteral("CREATE TABLE 他 (a)"));
                database.execute(QStringLiteral("CREATE INDEX 固定定尺テーブル ON 他 (a)"));
            },
            { "CREATE TABLE" } },
        // Something else in the file's place is said once, and nothing is made over it.
        { "a named pipe in the file's place",
            [&] { ASSERT_EQ(0, ::mkfifo(QFile::encodeName(dbHost()).constData(), 0600)); },
            { "データベースのオープンエラー：\\KRM\\DATA\\ZRTeijyaku.mdb: 通常のファイルではありません。" } },
        { "a folder in the file's place", [&] { ASSERT_TRUE(QDir().mkdir(dbHost())); },
            { "データベースのオープンエラー：\\KRM\\DATA\\ZRTeijyaku.mdb: 通常のファイルではありません。" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a data folder with neither a file nor a folder at the database
        // path, so no case sees another's leftovers.
        tree.makeFolder(QStringLiteral("\\KRM\\DATA"));
        QFile::remove(dbHost());
        QDir().rmdir(dbHost());
        c.prepare();
        // Holds the single-instance lock named Lunder during the window's startup. It is released
        // at the end of the iteration, when the pointer goes out of scope.
        std::shared_ptr<SingleInstance> otherCopy;
        if (QString::fromUtf8(c.what) == QStringLiteral("another copy runs"))
            otherCopy = *SingleInstance::acquire(QStringLiteral("Lunder"));
        // Each case gets its own scripted boxes, checked apart from the fixture's.
        testing::ScriptedMessageBoxes caseBoxes;
        for (const QString& message : c.messages) {
            // "CREATE TABLE" is matched by containment, because the rest of that message comes
            // from the database's error text.
            if (message == QStringLiteral("CREATE TABLE"))
                caseBoxes.expectContaining(message);
            else
                caseBoxes.expect(message);
        }
        LunderWindow window(testing::windowServices(caseBoxes));
        // In every case startUp returns false, the window stays hidden and the editor is left
        // unconnected.
        EXPECT_FALSE(window.startUp());
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.editor().isConnected());
    }
}

TEST_F(LunderStartUpTest, RowSetsAndResizeFollowTheirTwips)
{
    fixtures::buildCombinationDatabase(dbHost());
    auto window = started();
    const auto offset = [&](int rowIndex) {
        const QPoint first = box(*window, 1, RowField::End)->pos();
        return box(*window, rowIndex, RowField::End)->pos() - first;
    };
    // Columns are 3300 twips apart and rows 330. Row 60, the last of the third column, therefore
    // lies 6600 across and 19 * 330 down from row 1.
    EXPECT_EQ(QPoint(twipsToPixels(3300), 0), offset(21)); // first row of the second column
    EXPECT_EQ(QPoint(twipsToPixels(6600), twipsToPixels(19 * 330)), offset(60));
    EXPECT_EQ(twipsRect(1210, 40, 800, 330), box(*window, 1, RowField::End)->geometry());
    // Only row 1's lower bound is typed; every later lower bound is derived and read-only.
    EXPECT_TRUE(box(*window, 2, RowField::Start)->isReadOnly());
    EXPECT_FALSE(box(*window, 1, RowField::Start)->isReadOnly());
    // An empty table starts at 1, so the first row typed is complete.
    EXPECT_EQ(RowTexts({ "1", "", "" }), row(*window, 1));

    // Asked for a smaller size, the window stays at 14500 x 9550 twips, with the message panel
    // 8400 down and spanning the full width.
    window->resize(twipsToPixels(10000), twipsToPixels(5000));
    QApplication::processEvents();
    EXPECT_EQ(QSize(twipsToPixels(14500), twipsToPixels(9550)), window->size());
    const QWidget* message = child<QWidget>(window.get(), QStringLiteral("SSPnl_Message"));
    EXPECT_EQ(twipsToPixels(8400), message->y());
    EXPECT_EQ(twipsToPixels(14500), message->width());
}

TEST_F(LunderStartUpTest, ExitWithoutChangesAsksOnlyTheConfirmation)
{
    fixtures::buildCombinationDatabase(dbHost());
    auto window = started();
    // Counts the ended signal, to show the exit happens once and only after Yes.
    QSignalSpy ended(window.get(), &LunderWindow::ended);
    // F1 does nothing while no group is chosen; Esc still reaches the exit.
    testing::pressKey(Qt::Key_F1);
    boxes.expect(test::ExitQuestion, MsgAnswer::No);
    // No keeps the window visible and emits no ended signal.
    testing::pressKey(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(0, ended.count());
    EXPECT_EQ(MsgButtons::YesNo, boxes.shown().back().buttons);
    EXPECT_EQ(QStringLiteral("終了確認"), boxes.shown().back().title);

    boxes.expect(test::ExitQuestion, MsgAnswer::Yes);
    // The ESC button asks the same question. Yes ends the window once, hides it and drops the
    // connection.
    button(*window, QStringLiteral("SSCmdESC"))->click();
    EXPECT_EQ(1, ended.count());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->editor().isConnected());
}

} // namespace
} // namespace krm::stocklength
