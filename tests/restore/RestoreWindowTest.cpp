#include "restore/RestoreWindow.h"

#include "backupset/KeptSets.h"
#include "backupset/ProjectRecordFile.h"
#include "db/Database.h"
#include "family/DriveList.h"
#include "family/NumberBox.h"
#include "family/ProjectPicker.h"
#include "fixtures/RegistryBuilder.h"
#include "forms/GridView.h"
#include "forms/UiMetrics.h"
#include "forms/WaitDialog.h"
#include "platform/PrivateProfile.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TestServices.h"
#include "tests/support/WindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include <QKeySequence>

#include <algorithm>

#include <gtest/gtest.h>

namespace krm::restore {
namespace {

using testing::child;
using testing::pressKey;
using testing::RecordingProcessLauncher;
using testing::ScriptedMessageBoxes;
using testing::TempDriveTree;

const QString noSteelGrade = QStringLiteral("ＳＤ名が登録されていません。");

QString mediumQuestion(const QString& drive)
{
    return QStringLiteral("[ %1 ]からリストアします。\rデータが入っているメディアを %1 ドライブにセットして下さい。")
        .arg(drive);
}

QString nothingFound(const QString& drive)
{
    return QStringLiteral("[ %1 ]にはバックアップ\rデータが入っていません ").arg(drive);
}

class RestoreWindowTest : public ::testing::Test {
protected:
    void SetUp() override { tree.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB"), "site"); }

    void office(std::vector<fixtures::ProjectSpec> projects, bool nameSplitColumn = true,
        std::vector<int> sdCodes = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 })
    {
        QFile::remove(registryPath());
        fixtures::buildRegistry(registryPath(),
            { .schemaLevel = 2,
                .nameSplitColumn = nameSplitColumn,
                .projects = std::move(projects),
                .sdCodes = std::move(sdCodes) });
    }

    static std::vector<fixtures::ProjectSpec> projects(int count)
    {
        std::vector<fixtures::ProjectSpec> rows;
        for (int number = 1; number <= count; ++number)
            rows.push_back(fixtures::project(number, QStringLiteral("工事%1").arg(number)));
        return rows;
    }

    QString registryPath() const { return tree.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")); }

    // A backup set's record file on a drive.
    void set(const QString& winFolder, int number, const QString& name)
    {
        ProjectRow row;
        row.setValue(field::Number, db::Value(number));
        row.setValue(field::Name, db::Value(name));
        tree.writeFile(winFolder + QStringLiteral("\\kojfile.dat"), *encodeProjectRecord(row));
    }

    // Sets for the local projects 1, 3 and 12 on d:, with a damaged record (project 5) and a Null data path
    // (project 7) between them.
    void mediumWithThreeSets()
    {
        std::vector<fixtures::ProjectSpec> rows = projects(12);
        rows.at(6).values = { { "データパス", db::Value() } };
        office(std::move(rows));
        set(QStringLiteral("d:\\krmback\\GENBA001"), 1, QStringLiteral("本町ビル"));
        set(QStringLiteral("d:\\krmback\\GENBA003"), 3, QStringLiteral("東町ビル"));
        tree.writeFile(QStringLiteral("d:\\krmback\\GENBA005\\kojfile.dat"), "5,\"壊れた");
        set(QStringLiteral("d:\\krmback\\GENBA012"), 12, QStringLiteral("西町倉庫"));
    }

    std::unique_ptr<RestoreWindow> started(bool expectWindow = true)
    {
        auto window = std::make_unique<RestoreWindow>(testing::testServices(boxes, launcher));
        EXPECT_EQ(expectWindow, window->startUp());
        if (expectWindow)
            testing::showAndActivate(window.get());
        return window;
    }

    // Chooses the drive and gives the source box the focus; the medium question is answered as given.
    void enterSourceBox(RestoreWindow& window, const QString& drive)
    {
        window.driveList()->setDrive(drive);
        window.driveList()->setFocus();
        pressKey(Qt::Key_Return);
        QApplication::processEvents();
    }

    // The scanned list as the grid shows it.
    static std::vector<std::pair<QString, QString>> gridRows(RestoreWindow& window, int count)
    {
        auto* grid = child<QTableView>(&window, QStringLiteral("dbgKojf"));
        std::vector<std::pair<QString, QString>> rows;
        for (int row = 0; row < count; ++row)
            rows.emplace_back(
                grid->model()->index(row, 0).data().toString(), grid->model()->index(row, 1).data().toString());
        return rows;
    }

    static QList<int> highlightedSourceRows(RestoreWindow& window)
    {
        QList<int> rows;
        const auto selected = child<QTableView>(&window, QStringLiteral("dbgKojf"))->selectionModel()->selectedRows();
        for (const QModelIndex& index : selected)
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    TempDriveTree tree;
    ScriptedMessageBoxes boxes;
    RecordingProcessLauncher launcher;
};

TEST_F(RestoreWindowTest, StartUpAddsTheNameSplitColumnAndSetsItOnlyForExactlyFiveHundredRows)
{
    struct Case {
        int rows;
        bool hadColumn;
        int nullRowsAfter;
    };
    // A registry that had the column keeps its Null values; a new column is filled only when 500 rows are Null.
    const Case cases[] = { { 500, false, 0 }, { 499, false, 499 }, { 501, false, 501 }, { 500, true, 500 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + (c.hadColumn ? " with column" : " without column"));
        std::vector<fixtures::ProjectSpec> rows;
        for (int number = 1; number <= c.rows; ++number)
            rows.push_back(fixtures::project(number, {},
                c.hadColumn ? fixtures::Values { { "工事名区切り文字数", db::Value() } } : fixtures::Values {}));
        office(std::move(rows), c.hadColumn);
        for (int start = 0; start < 2; ++start) { // the next start finds the column and writes nothing
            auto window = started();
            db::Database registry = db::Database::open(registryPath());
            ASSERT_TRUE(registry.hasColumn(QStringLiteral("工事テーブル"), QStringLiteral("工事名区切り文字数")));
            const auto count = [&](const char* where) {
                return registry
                    .query(QStringLiteral("SELECT COUNT(*) FROM 工事テーブル WHERE ") + QString::fromUtf8(where))
                    .at(0, 0)
                    .integer();
            };
            EXPECT_EQ(c.nullRowsAfter, count("工事名区切り文字数 IS NULL"));
            EXPECT_EQ(c.rows - c.nullRowsAfter, count("工事名区切り文字数 = 50"));
        }
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(RestoreWindowTest, EachMissingSteelGradeOfTenIsReportedAndTheWindowOpens)
{
    office(projects(2), true, { 1, 2, 4, 5, 6, 8, 9, 10 });
    boxes.expect(noSteelGrade).expect(noSteelGrade);
    auto window = started();
    EXPECT_EQ(2u, boxes.shown().size());
    EXPECT_FALSE(boxes.shown().front().title.has_value()); // the program's own title
    EXPECT_TRUE(window->isVisible());
}

TEST_F(RestoreWindowTest, StartUpPreselectsNothing)
{
    office(projects(5));
    ASSERT_TRUE(profile::writeString(QStringLiteral("データ"), QStringLiteral("選択ＤＢ名"),
        QStringLiteral("GENBA004.MDB"), QStringLiteral("\\KRM\\DATA\\STEEL.INI"))
                    .ok());
    auto window = started();
    EXPECT_EQ(4, window->state().currentProjectNo);
    EXPECT_EQ(QString(), window->targetBox()->text());
    EXPECT_EQ(QString(), window->sourceBox()->text());
    EXPECT_EQ(0, window->picker().currentRow());
    EXPECT_EQ(window->driveList(), QApplication::focusWidget());
    EXPECT_EQ(QString(), window->sourceDrive());
    EXPECT_FALSE(window->isRestMessageVisible());
    EXPECT_EQ(QStringLiteral("データバックアップ"), window->windowTitle());

    auto* sourceGrid = child<QTableView>(window.get(), QStringLiteral("dbgKojf"));
    EXPECT_EQ(500, sourceGrid->model()->rowCount());
    EXPECT_EQ(2, sourceGrid->model()->columnCount());
    EXPECT_EQ(QStringLiteral("コピーしてある工事名"), sourceGrid->model()->headerData(1, Qt::Horizontal).toString());
    EXPECT_EQ(QString(), sourceGrid->model()->index(0, 0).data().toString());
    auto* targetGrid = child<QTableView>(window.get(), QStringLiteral("dbgKoj"));
    EXPECT_EQ(QStringLiteral("ｺﾝﾋﾟｭｰﾀの中の工事名"), targetGrid->model()->headerData(1, Qt::Horizontal).toString());
    EXPECT_EQ(5, targetGrid->model()->rowCount());

    window->setRestMessageVisible(true);
    EXPECT_TRUE(child<QLabel>(window.get(), QStringLiteral("RestMSG"))->isVisible());
    window->setRestMessageVisible(false);
    EXPECT_FALSE(window->isRestMessageVisible());
}

TEST_F(RestoreWindowTest, ScanListsTheSetsOfProjectsOneThreeAndTwelve)
{
    mediumWithThreeSets();
    auto window = started();
    boxes.expect(mediumQuestion(QStringLiteral("d:")), MsgAnswer::Yes);
    enterSourceBox(*window, QStringLiteral("d:"));
    const MessageBox& question = boxes.shown().back();
    EXPECT_EQ(MsgButtons::YesNo, question.buttons);
    EXPECT_EQ(MsgIcon::Information, question.icon);
    EXPECT_EQ(QString(), question.title.value_or(QStringLiteral("<program title>")));

    using Rows = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(
        (Rows { { "1", "本町ビル" }, { "3", "東町ビル" }, { "12", "西町倉庫" }, { "", "" } }), gridRows(*window, 4));
    EXPECT_EQ(2, window->sourceList().lastListedRow());
    EXPECT_EQ(QStringLiteral("d:"), window->sourceDrive());
    EXPECT_EQ(window->sourceBox(), QApplication::focusWidget());
    EXPECT_FALSE(child<WaitDialog>(window.get(), QStringLiteral("WAITDLG"))->isVisible());

    // Back in the box with the same drive: no question.
    window->targetBox()->setFocus();
    window->sourceBox()->setFocus();
    EXPECT_EQ(1u, boxes.shown().size());
}

// 520 sets the reset kept of project 1 beside current sets of projects 2 to 15: every current set is listed, the
// list says that it is not all, and 12 typed with Enter stays 12.
TEST_F(RestoreWindowTest, AFullListIsToldAndKeepsEveryProjectsCurrentSet)
{
    office(projects(15));
    const auto write = [&](const QString& folder, int number) {
        ProjectRow row;
        row.setValue(field::Number, db::Value(number));
        row.setValue(field::Name, db::Value(QStringLiteral("工事%1").arg(number)));
        const QString host = tree.driveRoot('d') + QStringLiteral("/krmback/") + folder;
        QDir().mkpath(host);
        QFile file(host + QStringLiteral("/kojfile.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(*encodeProjectRecord(row)) > 0);
    };
    for (int n = 1; n <= 15; ++n)
        write(QStringLiteral("GENBA%1").arg(n, 3, 10, QLatin1Char('0')), n);
    for (int i = 0; i < 520; ++i)
        write(keptSetName(QStringLiteral("GENBA001"), QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(60 * i)), 1);

    auto window = started();
    boxes.expect(mediumQuestion(QStringLiteral("d:")), MsgAnswer::Yes)
        .expect(QStringLiteral("リストに入りきらないバックアップが 35 件あります（リストは 500 件までです）。\r"
                               "各工事の最新のバックアップを先に、リセットで残したバックアップを後に並べています。"));
    enterSourceBox(*window, QStringLiteral("d:"));
    EXPECT_TRUE(boxes.allUsed());
    EXPECT_EQ(QStringLiteral("12"), gridRows(*window, 12).back().first);
    NumberBox* box = window->sourceBox();
    box->setFocus();
    testing::typeText(QStringLiteral("12"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("12"), box->text());
    EXPECT_EQ(window->targetBox(), QApplication::focusWidget());
}

TEST_F(RestoreWindowTest, MediumQuestionIsAskedWhenTheDriveChangesAndAnEmptyMediumSendsBackToTheDriveList)
{
    mediumWithThreeSets();
    auto window = started();
    boxes.expect(mediumQuestion(QStringLiteral("d:")), MsgAnswer::No);
    enterSourceBox(*window, QStringLiteral("d:"));
    EXPECT_EQ(QString(), gridRows(*window, 1).front().first); // no scan
    EXPECT_EQ(window->sourceBox(), QApplication::focusWidget());
    window->targetBox()->setFocus();
    window->sourceBox()->setFocus();
    EXPECT_EQ(1u, boxes.shown().size());

    for (const MsgAnswer answer : { MsgAnswer::Cancel, MsgAnswer::TryAgain, MsgAnswer::Continue }) {
        SCOPED_TRACE(toString(answer));
        const QString drive = answer == MsgAnswer::TryAgain ? QStringLiteral("d:") : QStringLiteral("a:");
        if (drive == QStringLiteral("d:"))
            tree.setDriveReady('d', false);
        boxes.expect(mediumQuestion(drive), MsgAnswer::Yes).expect(nothingFound(drive), answer);
        enterSourceBox(*window, drive);
        EXPECT_EQ(MsgButtons::CancelTryContinue, boxes.shown().back().buttons);
        EXPECT_EQ(MsgIcon::Information, boxes.shown().back().icon);
        EXPECT_EQ(QString(), boxes.shown().back().title.value_or(QStringLiteral("<program title>")));
        EXPECT_EQ(window->driveList(), QApplication::focusWidget());
        EXPECT_EQ(0, window->sourceList().lastListedRow());
        EXPECT_EQ(QString(), gridRows(*window, 1).front().first);
        tree.setDriveReady('d', true);
    }
}

TEST_F(RestoreWindowTest, SourceBoxKeys)
{
    mediumWithThreeSets();
    auto window = started();
    boxes.expect(mediumQuestion(QStringLiteral("d:")), MsgAnswer::Yes);
    enterSourceBox(*window, QStringLiteral("d:"));
    auto* grid = child<QTableView>(window.get(), QStringLiteral("dbgKojf"));
    NumberBox* box = window->sourceBox();
    ASSERT_EQ(0, grid->currentIndex().row());

    struct Step {
        const char* typed; // typed into the box first, or nullptr
        Qt::Key key;
        const char* shown;
        int currentRow;
        QList<int> highlighted;
        const char* focus;
    };
    const Step steps[] = {
        { nullptr, Qt::Key_Down, "3", 1, { 1 }, "txtKojNof" },
        { nullptr, Qt::Key_Down, "12", 2, { 2 }, "txtKojNof" },
        { nullptr, Qt::Key_Down, "12", 3, { 3 }, "txtKojNof" }, // into the empty rows: the last listed number stays
        { nullptr, Qt::Key_PageUp, "1", 0, {}, "txtKojNof" }, // the new row is not highlighted
        { nullptr, Qt::Key_Up, "1", 0, { 0 }, "txtKojNof" }, // stops at the first row
        { nullptr, Qt::Key_PageDown, "12", 15, { 15 }, "txtKojNof" },
        { nullptr, Qt::Key_Up, "12", 14, { 14 }, "txtKojNof" },
        { "12", Qt::Key_Return, "12", 14, {}, "txtKojNot" },
        { "5", Qt::Key_Return, "1", 14, {}, "txtKojNot" }, // not listed: row 0
        { "ab", Qt::Key_Enter, "1", 14, {}, "txtKojNot" },
        { "2", Qt::Key_Left, "12", 14, {}, "Drive1" }, // row 2, not project 2
        { "1", Qt::Key_Left, "3", 14, {}, "Drive1" },
        { "9", Qt::Key_Left, "12", 14, {}, "Drive1" }, // capped at the last listed row
        { "-1", Qt::Key_Left, "1", 14, {}, "Drive1" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.typed ? step.typed : "") + " " + QKeySequence(step.key).toString().toStdString());
        box->setFocus();
        if (step.typed)
            testing::typeText(QString::fromUtf8(step.typed));
        pressKey(step.key);
        EXPECT_EQ(QString::fromUtf8(step.shown), box->text());
        if (QApplication::focusWidget() == box) { // the box shows no selection once it lost the focus
            EXPECT_EQ(box->text(), box->selectedText());
        }
        EXPECT_EQ(step.currentRow, grid->currentIndex().row());
        EXPECT_EQ(step.highlighted, highlightedSourceRows(*window));
        EXPECT_EQ(QString::fromUtf8(step.focus), QApplication::focusWidget()->objectName());
    }

    // Page Down at the end of the 500 rows stops at the last one.
    box->setFocus();
    for (int i = 0; i < 40; ++i)
        pressKey(Qt::Key_PageDown);
    EXPECT_EQ(499, grid->currentIndex().row());
    EXPECT_EQ(QStringLiteral("12"), box->text());
    EXPECT_EQ(1u, boxes.shown().size());
}

TEST_F(RestoreWindowTest, SourceBoxTakesAnyCharactersAndCtrlVButNotShiftInsert)
{
    office(projects(1));
    auto window = started();
    boxes.expect(mediumQuestion(QStringLiteral("c:")), MsgAnswer::No);
    NumberBox* box = window->sourceBox();
    box->setFocus();
    testing::typeText(QStringLiteral("a-"));
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("ｂ"), Qt::NoModifier);
    testing::typeText(QStringLiteral("9"));
    EXPECT_EQ(QStringLiteral("a-ｂ"), box->text()); // three characters at most
    box->clear();
    QApplication::clipboard()->setText(QStringLiteral("x7"));
    pressKey(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(QString(), box->text());
    pressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(QStringLiteral("x7"), box->text());
}

TEST_F(RestoreWindowTest, ClickOnASourceRowPutsItsNumberIntoTheBox)
{
    mediumWithThreeSets();
    auto window = started();
    boxes.expect(mediumQuestion(QStringLiteral("d:")), MsgAnswer::Yes);
    enterSourceBox(*window, QStringLiteral("d:"));
    auto* grid = child<QTableView>(window.get(), QStringLiteral("dbgKojf"));
    struct Case {
        int row;
        const char* shown;
    };
    for (const Case& c : { Case { 1, "3" }, Case { 2, "12" }, Case { 6, "" } }) { // an empty row is not capped
        SCOPED_TRACE(c.row);
        window->targetBox()->setFocus();
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(c.row, 1)).center());
        QApplication::processEvents();
        EXPECT_EQ(QString::fromUtf8(c.shown), window->sourceBox()->text());
        EXPECT_EQ(window->sourceBox(), QApplication::focusWidget());
    }
    EXPECT_EQ(1u, boxes.shown().size());
}

TEST_F(RestoreWindowTest, TargetSideUsesThePickerWithTheRestoreFocusTargets)
{
    office(projects(10));
    auto window = started();
    window->targetBox()->setFocus();
    testing::typeText(QStringLiteral("7"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(6, window->picker().currentRow());
    EXPECT_EQ(QStringLiteral("cmdRestore"), QApplication::focusWidget()->objectName());
    window->targetBox()->setFocus();
    boxes.expect(mediumQuestion(QStringLiteral("c:")), MsgAnswer::No);
    pressKey(Qt::Key_Left);
    EXPECT_EQ(window->sourceBox(), QApplication::focusWidget());
}

// The project grid marks its current row while it has the focus; a number typed in it goes into the target
// box, which takes the focus: "12" gives 12, not the current row's number.
TEST_F(RestoreWindowTest, TheProjectGridShowsItsFocusAndPassesTypedDigitsToTheTargetBox)
{
    office(projects(20));
    auto window = started();
    auto* grid = child<GridView>(window.get(), QStringLiteral("dbgKoj"));
    EXPECT_TRUE(grid->focusMarkRect().isEmpty());
    grid->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(grid, QApplication::focusWidget());
    pressKey(Qt::Key_Down);
    EXPECT_EQ(1, window->picker().currentRow());
    const QRect marked = grid->focusMarkRect();
    EXPECT_FALSE(marked.isEmpty());
    EXPECT_EQ(grid->visualRect(grid->model()->index(1, 0)).top(), marked.top());
    EXPECT_GE(marked.width(), grid->columnWidth(0) + grid->columnWidth(1));

    testing::typeText(QStringLiteral("1")); // into the grid
    EXPECT_EQ(window->targetBox(), QApplication::focusWidget());
    testing::typeText(QStringLiteral("2")); // into the box, which has the focus now
    EXPECT_EQ(QStringLiteral("12"), window->targetBox()->text());
    EXPECT_TRUE(grid->focusMarkRect().isEmpty());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(11, window->picker().currentRow());
}

// The backup grid's name column takes what the number column leaves of the grid: a kept set's label (its
// date before the name) shows eight characters of the name, where a column of its own width showed six.
TEST_F(RestoreWindowTest, AKeptSetsLabelShowsTheStartOfItsName)
{
    office(projects(3));
    auto window = started();
    auto* grid = child<GridView>(window.get(), QStringLiteral("dbgKojf"));
    EXPECT_EQ(grid->viewport()->width(), grid->columnWidth(0) + grid->columnWidth(1));
    const QString label = QStringLiteral("〔26/12/16 17:18:44〕本町三丁目ビル新築");
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    EXPECT_LE(QFontMetrics(grid->font()).horizontalAdvance(label) + margins, grid->columnWidth(1))
        << QFontMetrics(grid->font()).horizontalAdvance(label) << " " << grid->columnWidth(1);
}

TEST_F(RestoreWindowTest, ARunReadsOnlyTheDriveWhoseSetsAreListed)
{
    mediumWithThreeSets();
    auto window = started();
    boxes.expect(mediumQuestion(QStringLiteral("d:")), MsgAnswer::Yes);
    enterSourceBox(*window, QStringLiteral("d:"));
    window->sourceBox()->setText(QStringLiteral("1"));
    window->targetBox()->setText(QStringLiteral("2"));
    // The drive list now shows a:, whose sets were never listed: F1 asks for that medium first.
    window->driveList()->setDrive(QStringLiteral("a:"));
    boxes.expect(mediumQuestion(QStringLiteral("a:")), MsgAnswer::No);
    pressKey(Qt::Key_F1);
    EXPECT_TRUE(window->lastRun().kinds.empty());
    // Scanned, a: holds no set: the run stops on the empty list.
    boxes.expect(mediumQuestion(QStringLiteral("a:")), MsgAnswer::Yes)
        .expect(QStringLiteral("[ a: ]にはバックアップ\rデータが入っていません "), MsgAnswer::Cancel);
    pressKey(Qt::Key_F1);
    EXPECT_EQ(RestoreRun::End::Refused, window->lastRun().end);
    EXPECT_TRUE(window->lastRun().kinds.empty());
    // The next F1 reads the list of a:, which does not hold project 1. (The offscreen platform gave the wait
    // window of the scan the activation; the window takes it back.)
    QApplication::processEvents();
    boxes.expect(QStringLiteral("リストア元工事ＮＯ 1 はリストにありません。"));
    pressKey(Qt::Key_F1);
    EXPECT_FALSE(tree.exists(QStringLiteral("\\KRM\\DATA\\kbackup.mdb")));
}

// F1 after the drive list moved to another drive: the medium is asked for and scanned, and a scan that changes
// the list stops the run, so that nothing is restored from sets the user has not seen; the next F1 runs.
TEST_F(RestoreWindowTest, ARescanThatChangesTheListStopsTheRunUntilTheNextF1)
{
    struct Case {
        const char* name;
        QString nameOnC; // of project 1's set on c:
        bool stops;
    };
    const Case cases[] = {
        { "another list", QStringLiteral("本町ビル別館"), true },
        { "the same list", QStringLiteral("本町ビル"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mediumWithThreeSets();
        set(QStringLiteral("c:\\krmback\\GENBA001"), 1, c.nameOnC);
        set(QStringLiteral("c:\\krmback\\GENBA003"), 3, QStringLiteral("東町ビル"));
        set(QStringLiteral("c:\\krmback\\GENBA012"), 12, QStringLiteral("西町倉庫"));
        auto window = started();
        boxes.expect(mediumQuestion(QStringLiteral("d:")), MsgAnswer::Yes);
        enterSourceBox(*window, QStringLiteral("d:"));
        window->sourceBox()->setText(QStringLiteral("1"));
        window->targetBox()->setText(QStringLiteral("2"));
        window->driveList()->setDrive(QStringLiteral("c:"));
        boxes.expect(mediumQuestion(QStringLiteral("c:")), MsgAnswer::Yes);
        pressKey(Qt::Key_F1);
        QApplication::processEvents(); // the activation back from the scan's wait window
        EXPECT_EQ(c.nameOnC, gridRows(*window, 1).front().second);
        // Each set holds its record only: a run that reads it ends without processing data.
        if (!c.stops) {
            EXPECT_EQ(RestoreRun::End::NoProcessingData, window->lastRun().end);
            continue;
        }
        EXPECT_EQ(RestoreRun::End::Refused, window->lastRun().end);
        EXPECT_EQ(2u, boxes.shown().size()); // the two medium questions
        EXPECT_EQ(window->sourceBox(), QApplication::focusWidget());
        EXPECT_EQ(QStringLiteral("1"), window->sourceBox()->text());
        pressKey(Qt::Key_F1);
        EXPECT_EQ(RestoreRun::End::NoProcessingData, window->lastRun().end);
        EXPECT_EQ(2u, boxes.shown().size());
    }
}

// After a refused F1 the focus is on 終了（ESC）; the arrow keys move it on, but never into the empty backup
// grid, where the next keys would do nothing.
TEST_F(RestoreWindowTest, AnEmptyBackupGridTakesNoFocus)
{
    mediumWithThreeSets();
    auto window = started();
    auto* grid = child<QTableView>(window.get(), QStringLiteral("dbgKojf"));
    boxes.expect(QStringLiteral("リストア元工事ＮＯを１～３桁の数字で入力して下さい。"));
    pressKey(Qt::Key_F1);
    EXPECT_EQ(window->exitButton(), QApplication::focusWidget());
    for (Qt::Key key : { Qt::Key_Down, Qt::Key_Right, Qt::Key_Tab }) {
        SCOPED_TRACE(key);
        window->exitButton()->setFocus();
        pressKey(key);
        EXPECT_NE(grid, QApplication::focusWidget());
    }
    // With sets listed the grid takes the focus again.
    boxes.expect(mediumQuestion(QStringLiteral("d:")), MsgAnswer::Yes);
    enterSourceBox(*window, QStringLiteral("d:"));
    EXPECT_EQ(Qt::StrongFocus, grid->focusPolicy());
}

TEST_F(RestoreWindowTest, EscEndsTheProgramFromEveryControl)
{
    office(projects(3));
    for (const char* name : { "txtKojNof", "txtKojNot", "dbgKojf", "dbgKoj", "Drive1" }) {
        SCOPED_TRACE(name);
        auto window = started();
        if (QString::fromUtf8(name) == QStringLiteral("txtKojNof"))
            boxes.expect(mediumQuestion(QStringLiteral("c:")), MsgAnswer::No);
        child<QWidget>(window.get(), QString::fromUtf8(name))->setFocus();
        const QString before = window->sourceBox()->text();
        // The run, not the control, takes F1; with the boxes empty it refuses to start.
        boxes.expect(QStringLiteral("リストア元工事ＮＯを１～３桁の数字で入力して下さい。"));
        pressKey(Qt::Key_F1);
        EXPECT_EQ(before, window->sourceBox()->text());
        EXPECT_FALSE(window->isRunning());
        QSignalSpy ended(window.get(), &RestoreWindow::ended);
        pressKey(Qt::Key_Escape);
        EXPECT_EQ(1, ended.count());
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(RestoreWindowTest, ScreenshotOfTheWindow)
{
    mediumWithThreeSets();
    auto window = started();
    boxes.expect(mediumQuestion(QStringLiteral("d:")), MsgAnswer::Yes);
    enterSourceBox(*window, QStringLiteral("d:"));
    pressKey(Qt::Key_Down);
    window->resize(twipsToPixels(15375), twipsToPixels(11145)); // the design size, larger than the offscreen screen
    QApplication::processEvents();
    const QString path = testing::saveScreenshot(window.get(), QStringLiteral("RESTORE2"));
    EXPECT_EQ(QSize(twipsToPixels(15375), twipsToPixels(11145)), window->size());
    testing::expectPictureOfWidget(path, window.get());
}

} // namespace
} // namespace krm::restore
