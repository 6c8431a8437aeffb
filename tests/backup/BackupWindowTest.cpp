/*
 * Tests the backup window's start-up checks, keyboard and mouse handling and backup run against a
 * temporary drive tree, with scripted message boxes and a recording process launcher. Each test
 * gets a fresh fixture. office() builds the registry and site database under \KRM\DATA, and
 * started() builds the window from the test services and checks what startUp returns. Only a
 * window expected to start is shown and activated. The tests then press keys or click and check
 * the picker row, the number box text, the focus and the files the run writes.
 */
#include "backup/BackupWindow.h"
#include "family/DriveList.h"
#include "family/NumberBox.h"
#include "family/ProjectPicker.h"
#include "fixtures/RegistryBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "forms/UiMetrics.h"
#include "platform/Cp932.h"
#include "platform/PrivateProfile.h"
#include "platform/ProcessLauncher.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/SampleOfficeCopy.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TestServices.h"
#include "tests/support/WindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QThread>

#include <gtest/gtest.h>

namespace krm::backup {
namespace {

using testing::child;
using testing::pressKey;
using testing::RecordingProcessLauncher;
using testing::ScriptedMessageBoxes;
using testing::TempDriveTree;

// The exact message start-up shows when the site database is missing; the first test scripts it
// before the database tool is launched.
const QString noSiteDatabase = QStringLiteral("データーベースファイルが存在しません。\r作成して下さい。");

// gtest builds a new fixture for each test, so the drive tree, the scripted boxes and the recorded
// launches never carry over between tests.
class BackupWindowTest : public ::testing::Test {
protected:
    // Every test, including those that never call office(), starts with the data folder in place.
    void SetUp() override { tree.makeFolder(QStringLiteral("\\KRM\\DATA")); }

    // A registry with the numbered projects and a site database file for the start-up check.
    void office(
        std::vector<fixtures::ProjectSpec> projects, std::vector<int> sdCodes = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 })
    {
        // Schema level 2 with the split name column; sdCodes defaults to 1 through 10, and a
        // shorter list such as { 1, 3 } makes start-up report missing grades.
        fixtures::buildRegistry(tree.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")),
            { .schemaLevel = 2,
                .nameSplitColumn = true,
                .projects = std::move(projects),
                .sdCodes = std::move(sdCodes) });
        // Any site database left by an earlier call is removed first, so the newly built file
        // takes its place.
        QFile::remove(tree.host(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")));
        fixtures::buildSiteDatabase(tree.host(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")));
    }

    // Project n is named 工事n and, as the tests assume, sits at picker row n - 1.
    std::vector<fixtures::ProjectSpec> projects(int count)
    {
        std::vector<fixtures::ProjectSpec> rows;
        for (int number = 1; number <= count; ++number)
            rows.push_back(fixtures::project(number, QStringLiteral("工事%1").arg(number)));
        return rows;
    }

    // Pass false for a start-up that must fail; the window is then returned without being shown.
    // EXPECT rather than ASSERT lets the test go on with whatever window it got.
    std::unique_ptr<BackupWindow> started(bool expectWindow = true)
    {
        auto window = std::make_unique<BackupWindow>(testing::testServices(boxes, launcher));
        EXPECT_EQ(expectWindow, window->startUp());
        if (expectWindow)
            testing::showAndActivate(window.get());
        return window;
    }

    QString boxText(BackupWindow& window) { return child<NumberBox>(&window, QStringLiteral("txtKojNo"))->text(); }

    TempDriveTree tree;
    ScriptedMessageBoxes boxes;
    RecordingProcessLauncher launcher;
};

TEST_F(BackupWindowTest, WithoutSiteDatabaseStartsTheDatabaseToolAndShowsNoWindow)
{
    // The real launcher starts a program placed at \KRM\DBTOOL\DB.exe; it leaves a mark when it runs.
    const QString marker = tree.root() + QStringLiteral("/db-tool-ran");
    tree.writeFile(QStringLiteral("\\KRM\\DBTOOL\\DB.exe"), "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
    QFile::setPermissions(
        tree.host(QStringLiteral("\\KRM\\DBTOOL\\DB.exe")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\Hiroi001.mdb"), "not a site database");
    boxes.expect(noSiteDatabase);
    HostProcessLauncher realLauncher;
    BackupWindow window(testing::testServices(boxes, realLauncher));
    EXPECT_FALSE(window.startUp());
    EXPECT_FALSE(window.isVisible());
    // No explicit title on the box, so it shows under the program's own title.
    EXPECT_FALSE(boxes.shown().front().title.has_value()); // the program's own title
    QElapsedTimer timer;
    timer.start();
    // The launch does not wait for the program to finish, so the test polls for the marker every
    // 20 ms for up to 10 seconds.
    while (!QFile::exists(marker) && timer.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marker));
}

TEST_F(BackupWindowTest, MissingSteelIniIsCreatedAndItsProjectPreselected)
{
    office({ fixtures::project(1, QStringLiteral("本町ビル")), fixtures::project(2, QStringLiteral("東町ビル")) });
    auto window = started();
    // The created file is CP932 text with CRLF line ends, and its one setting names GENBA001.MDB,
    // which selects project 1.
    EXPECT_EQ(*cp932::encode(QStringLiteral("[データ]\r\n選択ＤＢ名=GENBA001.MDB\r\n")),
        tree.readFile(QStringLiteral("\\KRM\\DATA\\STEEL.INI")));
    EXPECT_EQ(1, window->state().currentProjectNo);
    EXPECT_EQ(QStringLiteral("1"), boxText(*window));
    EXPECT_EQ(0, window->picker().currentRow());
    EXPECT_EQ(QApplication::focusWidget(), child<NumberBox>(window.get(), QStringLiteral("txtKojNo")));
    EXPECT_EQ(QStringLiteral("データバックアップ"), window->windowTitle());
}

// The project number comes from the digits of the configured file name, in either letter case:
// genba003.mdb gives 3. A name with no matching project, such as GENBA777.MDB, gives 0, and the
// picker row is then left unchecked.
TEST_F(BackupWindowTest, SelectedSiteDatabaseChoosesTheProject)
{
    office(projects(5));
    struct Case {
        const char* setting;
        int number;
    };
    for (const Case& c : { Case { "genba003.mdb", 3 }, Case { "GENBA777.MDB", 0 } }) {
        SCOPED_TRACE(c.setting);
        ASSERT_TRUE(profile::writeString(QStringLiteral("データ"), QStringLiteral("選択ＤＢ名"),
            QString::fromLatin1(c.setting), QStringLiteral("\\KRM\\DATA\\STEEL.INI"))
                        .ok());
        auto window = started();
        EXPECT_EQ(c.number, window->state().currentProjectNo);
        EXPECT_EQ(QString::number(c.number), boxText(*window));
        if (c.number > 0) {
            EXPECT_EQ(c.number - 1, window->picker().currentRow());
        }
    }
}

// With only grades 1 and 3 registered, two identical reports are expected in turn before the
// window opens.
TEST_F(BackupWindowTest, EachMissingSteelGradeIsReportedInOrder)
{
    office(projects(1), { 1, 3 });
    boxes.expect(QStringLiteral("ＳＤ名が登録されていません。")).expect(QStringLiteral("ＳＤ名が登録されていません。"));
    auto window = started();
    EXPECT_EQ(2u, boxes.shown().size());
}

// Each case must end start-up with a box that begins with the cannot-open text and goes on to give
// more detail.
TEST_F(BackupWindowTest, RegistryThatCannotBeOpenedEndsTheProgram)
{
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        { "not a database", [&] { tree.writeFile(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB"), QByteArray(4096, 'x')); } },
        { "no T_SD",
            [&] {
                fixtures::buildRegistry(tree.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")),
                    { .projects = projects(2), .omitTables = { QStringLiteral("T_SD") } });
            } },
        { "no registry", [] {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the registry at the start of each case keeps an earlier case's file from
        // leaking in; the "no registry" case depends on this.
        QFile::remove(tree.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")));
        // A site database file is present, so start-up reaches the registry check rather than the
        // missing-site-database path.
        tree.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB"), "site");
        c.make();
        boxes.expectContaining(QStringLiteral("データベースを開けません。\r"));
        auto window = started(false);
        // Text longer than the prefix shows that a reason was appended to it.
        EXPECT_GT(boxes.shown().back().text.size(), QStringLiteral("データベースを開けません。\r").size());
    }
}

TEST_F(BackupWindowTest, EscInTheNumberBoxEndsTheProgram)
{
    office(projects(3));
    auto window = started();
    QSignalSpy ended(window.get(), &BackupWindow::ended);
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(1, ended.count());
    EXPECT_FALSE(window->isVisible());
}

// Traced with 20 rows: Down 0→1, PageDown +15 →16, PageDown clamps to 19, Down stays at 19, Up
// →18, PageUp −15 →3, PageUp clamps to 0, Up stays at 0. Each step shows row + 1 in the box with
// all of its text selected, and exactly one row is highlighted.
TEST_F(BackupWindowTest, ArrowAndPageKeysMoveByOneAndFifteenAndStopAtTheEnds)
{
    office(projects(20));
    auto window = started();
    struct Step {
        Qt::Key key;
        int row;
    };
    const Step steps[] = { { Qt::Key_Down, 1 }, { Qt::Key_PageDown, 16 }, { Qt::Key_PageDown, 19 },
        { Qt::Key_Down, 19 }, { Qt::Key_Up, 18 }, { Qt::Key_PageUp, 3 }, { Qt::Key_PageUp, 0 }, { Qt::Key_Up, 0 } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        pressKey(step.key);
        EXPECT_EQ(step.row, window->picker().currentRow());
        EXPECT_EQ(QString::number(step.row + 1), boxText(*window));
        EXPECT_EQ(QList<int> { step.row }, window->picker().highlightedRows());
        auto* box = child<NumberBox>(window.get(), QStringLiteral("txtKojNo"));
        EXPECT_EQ(box->text(), box->selectedText());
    }
}

// Enter looks up the typed number and moves the focus to 実行; Left does the same lookup but sends
// the focus to the drive list.
TEST_F(BackupWindowTest, EnterLocatesTheTypedProjectAndLeftGoesToTheDriveList)
{
    office(projects(10));
    auto window = started();
    auto* box = child<NumberBox>(window.get(), QStringLiteral("txtKojNo"));
    box->selectAll();
    testing::typeText(QStringLiteral("7"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(6, window->picker().currentRow());
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(window.get(), QStringLiteral("cmdBackUp")));

    // A number that no project has: the box keeps it, the focus still moves on.
    box->setFocus();
    testing::typeText(QStringLiteral("99"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("99"), box->text());
    // Looking up 99 finds nothing, so the picker stays on project 7's row.
    EXPECT_EQ(6, window->picker().currentRow());

    box->setFocus();
    testing::typeText(QStringLiteral("2"));
    pressKey(Qt::Key_Left);
    EXPECT_EQ(1, window->picker().currentRow());
    EXPECT_EQ(QStringLiteral("Drive1"), QApplication::focusWidget()->objectName());
    pressKey(Qt::Key_Return);
    // Enter in the drive list brings the focus back to the number box.
    EXPECT_EQ(box, QApplication::focusWidget());
}

TEST_F(BackupWindowTest, LettersAndPastingNeverReachTheNumberBox)
{
    office(projects(3));
    auto window = started();
    auto* box = child<NumberBox>(window.get(), QStringLiteral("txtKojNo"));
    box->clear();
    // Only ASCII digits get through: letters, '-', '.' and the full-width ３ are all dropped,
    // leaving "12".
    testing::typeText(QStringLiteral("a1ｂ-2.３x"));
    EXPECT_EQ(QStringLiteral("12"), box->text());
    QApplication::clipboard()->setText(QStringLiteral("ab9"));
    QApplication::clipboard()->setText(QStringLiteral("ab9"), QClipboard::Selection);
    // Ctrl+V, Shift+Insert and a middle click from the selection are all tried, and none of them
    // may change the text.
    pressKey(Qt::Key_V, Qt::ControlModifier);
    pressKey(Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(box, Qt::MiddleButton);
    EXPECT_EQ(QStringLiteral("12"), box->text());
    EXPECT_EQ(Qt::NoContextMenu, box->contextMenuPolicy());
    EXPECT_FALSE(box->acceptDrops());
    testing::typeText(QStringLiteral("34"));
    EXPECT_EQ(QStringLiteral("123"), box->text()); // three characters at most
}

// While the grid has the focus, the box shows the number of the row the grid was on before each
// key. After Down the box still reads 1, and the next key, Right, brings 2. Right also leaves the
// grid column unchanged.
TEST_F(BackupWindowTest, KeysInTheGridShowTheRowTheGridWasOn)
{
    office(projects(5));
    auto window = started();
    auto* grid = child<QTableView>(window.get(), QStringLiteral("dbgKoj"));
    grid->setFocus();
    pressKey(Qt::Key_Down);
    EXPECT_EQ(1, window->picker().currentRow());
    EXPECT_EQ(QStringLiteral("1"), boxText(*window)); // the row before the key
    const int column = grid->currentIndex().column();
    pressKey(Qt::Key_Right);
    EXPECT_EQ(column, grid->currentIndex().column());
    EXPECT_EQ(QStringLiteral("2"), boxText(*window));
    // A click writes the clicked row's number and gives the box the focus.
    const QRect cell = grid->visualRect(grid->model()->index(3, 1));
    // The click lands on row 3, column 1, so the box reads 4.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(QStringLiteral("4"), boxText(*window));
    EXPECT_EQ(child<NumberBox>(window.get(), QStringLiteral("txtKojNo")), QApplication::focusWidget());
}

// F1 works even while the grid has the focus. The small site database fits in one volume, so
// kbackup.001 must equal GENBA001.MDB byte for byte. Afterwards the focus rests on 終了 and the wait
// dialog is hidden.
TEST_F(BackupWindowTest, F1AnywhereRunsTheBackupToTheChosenDrive)
{
    office(projects(3));
    auto window = started();
    auto* drives = child<DriveList>(window.get(), QStringLiteral("Drive1"));
    drives->setDrive(QStringLiteral("d:"));
    child<QTableView>(window.get(), QStringLiteral("dbgKoj"))->setFocus();
    boxes.expect(QStringLiteral("バックアップ完了"));
    pressKey(Qt::Key_F1);
    EXPECT_EQ(BackupRun::End::Completed, window->lastRun().end);
    EXPECT_EQ(tree.readFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")),
        tree.readFile(QStringLiteral("d:\\krmback\\GENBA001\\kbackup.001")));
    EXPECT_EQ(child<QPushButton>(window.get(), QStringLiteral("cmdExit")), window->focusWidget());
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("WAITDLG"))->isVisible());
}

TEST_F(BackupWindowTest, EnterOnAFocusedButtonPressesIt)
{
    office(projects(3));
    auto window = started();
    child<DriveList>(window.get(), QStringLiteral("Drive1"))->setDrive(QStringLiteral("d:"));
    // Number, Enter: the focus is on 実行(F1), and Enter there runs the backup.
    pressKey(Qt::Key_Return);
    ASSERT_EQ(child<QPushButton>(window.get(), QStringLiteral("cmdBackUp")), QApplication::focusWidget());
    boxes.expect(QStringLiteral("バックアップ完了"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(BackupRun::End::Completed, window->lastRun().end);
    // The run leaves the focus on 終了（ESC）, and Enter there ends the program.
    auto* exit = child<QPushButton>(window.get(), QStringLiteral("cmdExit"));
    ASSERT_EQ(exit, window->focusWidget());
    QSignalSpy ended(window.get(), &BackupWindow::ended);
    // The keypad Enter key, not only Return, presses the focused button.
    QTest::keyClick(exit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(1, ended.count());
}

// A digit typed in the grid must not jump to the row whose name begins with it, here 3号棟.
TEST_F(BackupWindowTest, TypingInTheGridDoesNotSearchItsRows)
{
    office({ fixtures::project(1, QStringLiteral("本町")), fixtures::project(2, QStringLiteral("2号棟")),
        fixtures::project(3, QStringLiteral("3号棟")) });
    auto window = started();
    child<QTableView>(window.get(), QStringLiteral("dbgKoj"))->setFocus();
    pressKey(Qt::Key_3);
    EXPECT_EQ(0, window->picker().currentRow());
    EXPECT_EQ(QStringLiteral("1"), boxText(*window));
}

TEST_F(BackupWindowTest, TheWindowHasAFixedSizeAndEachDriveItsPicture)
{
    office(projects(1));
    auto window = started();
    window->showAsMainWindow();
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // Opened maximised: the window with its frame (the offscreen screen gives every window one) covers the
    // free area of the screen.
    EXPECT_EQ(window->screen()->availableGeometry(), window->frameGeometry());
    EXPECT_NE(window->frameGeometry(), window->geometry());
    auto* drives = child<DriveList>(window.get(), QStringLiteral("Drive1"));
    ASSERT_EQ(3, drives->count());
    for (int index = 0; index < drives->count(); ++index)
        EXPECT_FALSE(drives->itemIcon(index).isNull()) << drives->itemText(index).toStdString();
    // a: is a floppy drive, c: and d: are disks: two kinds of picture.
    EXPECT_NE(drives->itemIcon(0).pixmap(16).toImage(), drives->itemIcon(1).pixmap(16).toImage());
}

TEST_F(BackupWindowTest, ScreenshotOfTheWindowOnTheSampleOffice)
{
    // The sample office fills an empty data folder only.
    ASSERT_TRUE(QDir(tree.host(QStringLiteral("\\KRM\\DATA"))).removeRecursively());
    ASSERT_EQ(sample::OfficeReport::Outcome::Made, testing::copySampleOffice().outcome);
    auto window = started();
    // The offscreen screen is smaller than the design size, so the picture is taken at the design size.
    window->resize(twipsToPixels(15270), twipsToPixels(11145));
    QApplication::processEvents();
    const QString path = testing::saveScreenshot(window.get(), QStringLiteral("BACKUP2"));
    EXPECT_EQ(QSize(twipsToPixels(15270), twipsToPixels(11145)), window->size());
    testing::expectPictureOfWidget(path, window.get());
}

} // namespace
} // namespace krm::backup
