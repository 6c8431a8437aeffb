// Velmo as a user runs it: started in an X server on the sample office and driven by keys and the mouse wheel.

#include "db/Database.h"
#include "platform/PrivateProfile.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/e2e/TallyGridPicture.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PdfPrinterEnvironment.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SilentSpooler.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <functional>

namespace krm::e2e {
namespace {

const QString MainCaption = QStringLiteral("階・部位別圧接集計");

class VelmoEndToEndTest : public EndToEndTest {
protected:
    db::Database site() const { return db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA001.MDB"))); }

    // F1 and its box, a count typed into the first count cell, Tab to 修正終了 and Enter on it.
    void overrideFirstCell(ProgramUnderTest& program, const QString& window, const QString& count)
    {
        x.keys(window, { "F1" });
        x.answerBox(program.pid(), QStringLiteral("^上乗せ処理$"), { "Return" }, QStringLiteral("e2e-Velmo-edit-mode"));
        x.type(window, count);
        x.keys(window, { "Return" });
        x.screenshot(window, QStringLiteral("e2e-Velmo-override"));
        x.keys(window, { "Tab", "Return" });
    }
};

TEST_F(VelmoEndToEndTest, AnOverrideTypedIntoACellIsSavedAtTheExit)
{
    QString window;
    auto program = start(QStringLiteral("Velmo"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.screenshot(window, QStringLiteral("e2e-Velmo"));
    overrideFirstCell(*program, window, QStringLiteral("500"));
    x.keys(window, { "Escape" });
    const qint64 pid = program->pid();
    x.answerBox(pid, QStringLiteral("^値変更の保存$"), { "y" });
    // The save dialog proposes a date-and-time name; Enter saves it after the final question.
    const QString dialog = x.waitForWindow(pid, QStringLiteral("^保存$"));
    ASSERT_FALSE(dialog.isEmpty());
    x.screenshot(dialog, QStringLiteral("e2e-Velmo-save"));
    x.keys(dialog, { "Return" });
    x.answerBox(pid, QStringLiteral("^保存確認$"), { "y" });
    x.answerBox(pid, QStringLiteral("^保存終了$"), { "Return" });
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(0, program->exitCode()) << program->output().toStdString();

    // The first row is the foundation's first part; its first count column is D19.
    db::Database saved = site();
    EXPECT_EQ(1, saved.query(QStringLiteral("SELECT * FROM 圧接名称")).rowCount());
    const db::QueryResult row = saved.query(QStringLiteral("SELECT D19 FROM 圧接 WHERE 階 = 0 AND 部位 = 1"));
    ASSERT_EQ(1, row.rowCount());
    EXPECT_EQ(db::Value(500), row.at(0, 0));
    EXPECT_EQ(0, saved.query(QStringLiteral("SELECT * FROM 圧接 WHERE 階 = 99")).rowCount());
    // Every weld row carries its size-pair code.
    EXPECT_EQ(0,
        saved.query(QStringLiteral("SELECT * FROM 加工テーブル WHERE 太さ >= 19 AND 圧接 > 0 AND 予備5 IS NULL"))
            .rowCount());
}

TEST_F(VelmoEndToEndTest, F2CountsAgainSoEscEndsWithoutAQuestion)
{
    QString window;
    auto program = start(QStringLiteral("Velmo"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    overrideFirstCell(*program, window, QStringLiteral("77"));
    x.keys(window, { "F2" });
    x.screenshot(window, QStringLiteral("e2e-Velmo-recounted"));
    endWithEsc(*program, window);
    EXPECT_EQ(0, site().query(QStringLiteral("SELECT * FROM 圧接名称")).rowCount());
}

TEST_F(VelmoEndToEndTest, F9AndEnterPrintTheListOnThePdfPrinter)
{
    // Set before the program starts: it inherits the test's environment.
    testing::PdfPrinterEnvironment pdf;
    QString window;
    auto program = start(QStringLiteral("Velmo"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.keys(window, { "F9" });
    const QString dialog = x.waitForWindow(program->pid(), QStringLiteral("^印刷形式の選択$"));
    ASSERT_FALSE(dialog.isEmpty());
    x.screenshot(dialog, QStringLiteral("e2e-Velmo-print"));
    // The print button has the focus: Enter prints the per-floor-and-part list and closes the dialog.
    x.keys(dialog, { "Return" });
    ASSERT_TRUE(x.waitUntilGone(dialog));
    endWithEsc(*program, window);

    const QStringList files = testing::pdfFilesIn(pdf.folder());
    ASSERT_EQ(1, files.size());
    const QString file = testing::keepPdf(files.first(), QStringLiteral("e2e-velmo-floor-part-list"));
    const std::vector<testing::PdfPageSize> sizes = testing::pdfPageSizes(file);
    ASSERT_EQ(2u, sizes.size()); // the sample's 28 rows: 18 on the first page
    for (const testing::PdfPageSize& size : sizes) {
        EXPECT_EQ(QStringLiteral("A4"), size.name);
        EXPECT_GT(size.width, size.height);
    }
    const std::vector<testing::PdfWord> words = testing::pdfWords(file);
    testing::expectWordAt(words, 1, QStringLiteral("工事名"), 960, 1380);
    testing::expectWordAt(words, 1, QStringLiteral("見本鉄筋工業株式会社"), 13000, 11000);
    testing::expectWordAt(words, 1, QStringLiteral("基礎階"), 1350 - 600, 2544);
    testing::expectWordAt(words, 1, QStringLiteral("1"), 8300, 11000);
    testing::expectWordAt(words, 2, QStringLiteral("2"), 8300, 11000);
}

TEST_F(VelmoEndToEndTest, WhileTheSpoolerHangsTheWindowShowsAndF9PrintsOnThePdfPrinter)
{
    testing::PdfPrinterEnvironment pdf;
    testing::SilentSpooler silent;
    ASSERT_TRUE(silent.listening());
    testing::ScopedEnvironment env;
    env.unset("KRM_SYSTEM_PRINTERS");
    env.set("CUPS_SERVER", silent.socket());
    QString window;
    auto program = start(QStringLiteral("Velmo"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.keys(window, { "F9" });
    const QString dialog = x.waitForWindow(program->pid(), QStringLiteral("^印刷形式の選択$"));
    ASSERT_FALSE(dialog.isEmpty());
    x.keys(dialog, { "Return" });
    ASSERT_TRUE(x.waitUntilGone(dialog));
    endWithEsc(*program, window);
    const QStringList files = testing::pdfFilesIn(pdf.folder());
    ASSERT_EQ(1, files.size());
    EXPECT_EQ(2u, testing::pdfPageSizes(files.first()).size());
}

TEST_F(VelmoEndToEndTest, AStampedReadOnlySiteDatabaseOpensAndClosesWithoutABox)
{
    {
        // As real offices have it: the size-pair codes in a text column.
        db::Database data = site();
        data.execute(QStringLiteral("ALTER TABLE 加工テーブル DROP COLUMN 予備5"));
        data.execute(QStringLiteral("ALTER TABLE 加工テーブル ADD COLUMN 予備5 VARCHAR(50)"));
    }
    QString window;
    {
        // The first run stamps the weld rows.
        auto first = start(QStringLiteral("Velmo"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        endWithEsc(*first, window);
    }
    const QString path = tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA001.MDB"));
    const auto bytes = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray stamped = bytes();
    testing::ReadOnlyFile readOnly(path);
    if (!readOnly.effective())
        GTEST_SKIP() << "the site database cannot be made read-only here";
    auto program = start(QStringLiteral("Velmo"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.screenshot(window, QStringLiteral("e2e-Velmo-read-only"));
    EXPECT_EQ(QStringList { window }, x.windows(program->pid(), QStringLiteral(".*"))) << "a box beside the window";
    // A box at the exit would keep the program from ending.
    endWithEsc(*program, window);
    EXPECT_EQ(stamped, bytes());
}

TEST_F(VelmoEndToEndTest, WheeledToTheEndThePanesShowTheTotalsOnOneLine)
{
    // 42 rows of the 23 weld kinds in turn: the default option shows them all with the totals pane, and the
    // middle pane needs its horizontal scroll bar.
    const std::pair<int, int> kinds[] = { { 19, 19 }, { 19, 22 }, { 19, 25 }, { 22, 22 }, { 22, 25 }, { 22, 29 },
        { 25, 25 }, { 25, 29 }, { 25, 32 }, { 29, 29 }, { 29, 32 }, { 29, 35 }, { 32, 32 }, { 32, 35 }, { 32, 38 },
        { 35, 35 }, { 35, 38 }, { 35, 41 }, { 38, 38 }, { 38, 41 }, { 41, 41 }, { 41, 51 }, { 51, 51 } };
    {
        db::Database data = site();
        data.execute(QStringLiteral("DELETE FROM 加工テーブル"));
        for (int i = 0; i < 42; ++i) {
            const auto& [diameter, other] = kinds[i % 23];
            data.execute(
                QStringLiteral(
                    "INSERT INTO 加工テーブル (行NO, 階, 部位, 太さ, 圧接, 圧接太さ) VALUES (?, ?, ?, ?, ?, ?)"),
                { i + 1, 1 + i / 7, 1 + i % 7, diameter, 1 + i, other });
        }
    }
    QString window;
    auto program = start(QStringLiteral("Velmo"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    // The window maps before it paints: each picture is taken once the grid stands still.
    const auto threePanes = [](const QImage& picture) { return panesIn(picture).size() == 3; };
    const QImage top = x.settledPicture(window, QStringLiteral("e2e-Velmo-42-rows-top"), threePanes);
    const std::vector<PaneInPicture> atTop = panesIn(top);
    ASSERT_EQ(3u, atTop.size()) << describe(atTop).toStdString();

    // The wheel over the middle pane, then more over the left one: the grid is at its end.
    x.wheel(window, (atTop[1].left + atTop[1].right) / 2, atTop[1].cellsBottom - 40, -30);
    const QImage end = x.settledPicture(window, QStringLiteral("e2e-Velmo-42-rows-end"), threePanes);
    x.wheel(window, (atTop[0].left + atTop[0].right) / 2, atTop[0].cellsBottom - 40, -10);
    const QImage still = x.settledPicture(window, QStringLiteral("e2e-Velmo-42-rows-still-at-the-end"), threePanes);
    const std::vector<PaneInPicture> panes = panesIn(end);
    ASSERT_EQ(3u, panes.size()) << describe(panes).toStdString();
    const QRect grid(0, panes[1].cellsTop, end.width(), panes[1].cellsBottom - panes[1].cellsTop + 1);
    EXPECT_NE(top.copy(grid), end.copy(grid)) << "the wheel did not scroll";
    EXPECT_EQ(end.copy(grid), still.copy(grid)) << "the first turns of the wheel did not reach the end";

    // Every pane's rows end at the same height, and its last line (the totals) stands on the middle pane's.
    for (const PaneInPicture& pane : panes) {
        ASSERT_FALSE(pane.lines.empty()) << describe(panes).toStdString();
        EXPECT_EQ(panes[1].cellsBottom, pane.cellsBottom) << describe(panes).toStdString();
        EXPECT_NEAR(panes[1].lines.back().second, pane.lines.back().second, 3) << describe(panes).toStdString();
    }
    endWithEsc(*program, window);
}

// What STEEL.INI selects is written into: a name that is no site database's, and a site database that is a link
// to a file outside the office, are refused by name at start-up, and nothing is written into either file.
TEST_F(VelmoEndToEndTest, NothingIsWrittenIntoAFileThatIsNoSiteDatabaseOfTheOffice)
{
    const QString registry = QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB");
    const QString site = QStringLiteral("c:\\KRM\\DATA\\GENBA001.MDB");
    const QString outside = tree.root() + QStringLiteral("/outside.mdb");
    struct Case {
        const char* name;
        QString selected;
        std::function<void()> prepare;
        QString said;
    };
    const Case cases[] = {
        { "the registry selected", QStringLiteral("BEXLIN.MDB"), {},
            QStringLiteral("STEEL.INI の選択ＤＢ名が正しくありません。\n選択ＤＢ名＝BEXLIN.MDB") },
        { "a site database that is a link to a file outside the office", QStringLiteral("GENBA001.MDB"),
            [&] {
                ASSERT_TRUE(QFile::rename(tree.host(site), outside));
                ASSERT_TRUE(QFile::link(outside, tree.host(site)));
            },
            QStringLiteral("GENBA001.MDB はリンクです。") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(profile::writeString(QStringLiteral("データ"), QStringLiteral("選択ＤＢ名"), c.selected,
            QStringLiteral("c:\\KRM\\DATA\\STEEL.INI"))
                        .ok());
        if (c.prepare)
            c.prepare();
        const QByteArray registryBefore = tree.readFile(registry);
        const QByteArray siteBefore = tree.readFile(site);
        ProgramUnderTest program(QStringLiteral("Velmo"), server.display(), tree.root());
        const QString shown = x.readAndAnswerBox(program.pid(), QStringLiteral("^Velmo$"), { "Return" });
        EXPECT_TRUE(shown.contains(c.said)) << shown.toStdString();
        ASSERT_TRUE(program.waitForExit());
        EXPECT_FALSE(program.crashed()) << program.output().toStdString();
        EXPECT_EQ(registryBefore, tree.readFile(registry));
        EXPECT_EQ(siteBefore, tree.readFile(site));
        EXPECT_FALSE(db::Database::open(tree.host(registry)).hasTable(QStringLiteral("圧接")));
    }
    EXPECT_TRUE(QFileInfo(tree.host(site)).isSymLink());
    EXPECT_FALSE(db::Database::open(outside).hasTable(QStringLiteral("圧接")));
}

} // namespace
} // namespace krm::e2e
