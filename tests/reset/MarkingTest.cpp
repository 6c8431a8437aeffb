// Marking projects in the reset window: by number and Enter, by a click in the grid, by a range; the keys of
// the number box and the range boxes; the warning of the no-confirmation mark.

#include "family/NumberBox.h"
#include "family/ProjectPicker.h"
#include "forms/UiMetrics.h"
#include "tests/reset/ResetWindowTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

namespace krm::reset {
namespace {

using testing::child;
using testing::pressKey;
using testing::typeText;

// These are the background colours the grid gives the 選 cell of an unflagged row and a flagged
// row, as read back by shownColour.
const QColor Grey(0x80, 0x80, 0x80);
const QColor Cyan(0x00, 0xFF, 0xFF);

// Each test builds its own office and window through the ResetWindowTest support, so flags set in
// one test never reach another.
class MarkingTest : public testing::ResetWindowTest {
protected:
    // The project rows come from projects(count), and the tests below treat them as numbered 1 to
    // count. The ASSERT returns only from this helper, not from the calling test.
    void start(int count)
    {
        office(projects(count));
        window = started();
        ASSERT_TRUE(window);
    }

    // Looks a control up by its object name, which is the control name the window gives it, such
    // as "txtKojNo" or "dbgKoj".
    template <typename T> T* control(const char* name) { return child<T>(window.get(), QString::fromUtf8(name)); }
    NumberBox* box(const char* name = "txtKojNo") { return control<NumberBox>(name); }
    QWidget* focused() const { return QApplication::focusWidget(); }

    // Types over the whole text of the box that has the focus.
    void typeOver(const QString& text)
    {
        // Selecting first makes the typed text replace what the box holds instead of being
        // inserted at the cursor. If the focus is not a line edit, the text is typed as it is.
        if (auto* edit = qobject_cast<QLineEdit*>(focused()))
            edit->selectAll();
        typeText(text);
    }

    // What the grid shows in 選 for a project (rows are in the order of 番号 from 1).
    QString shownFlag(int number) { return gridCell(number).data().toString(); }
    QColor shownColour(int number) { return gridCell(number).data(Qt::BackgroundRole).value<QColor>(); }
    // Row number - 1 holds project number, which relies on the grid listing projects by 番号 from 1.
    // Column 3 is the 選 column.
    QModelIndex gridCell(int number)
    {
        QAbstractItemModel* model = control<QTableView>("dbgKoj")->model();
        return model->index(number - 1, 3);
    }

    // Clicks column 1 of the row rather than the 選 column 3, so the tests check that a click
    // anywhere in the row toggles it.
    void clickRow(int number)
    {
        auto* grid = control<QTableView>("dbgKoj");
        // Scrolling first puts the row in the viewport, so that visualRect gives a point the click
        // can reach.
        grid->scrollTo(grid->model()->index(number - 1, 1));
        QTest::mouseClick(
            grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(number - 1, 1)).center());
    }

    std::unique_ptr<ResetWindow> window;
};

// The steps run in order against one window. 12 turns on, then 7 turns on, then 12 again turns
// off, and 0 and 999 match no project and leave the flags as they were. Even for those two, Enter
// still moves the focus to cmdBackUp and the box keeps the typed text.
TEST_F(MarkingTest, EnterTogglesTheProjectOfTheNumberAndGoesToTheRunButton)
{
    start(20);
    struct Step {
        const char* typed;
        std::vector<int> flagged;
    };
    const Step steps[] = { { "12", { 12 } }, { "7", { 7, 12 } }, { "12", { 7 } }, { "0", { 7 } }, { "999", { 7 } } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        box()->setFocus();
        typeOver(QString::fromUtf8(step.typed));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(step.flagged, flagged());
        EXPECT_EQ(control<QPushButton>("cmdBackUp"), focused());
        EXPECT_EQ(QString::fromUtf8(step.typed), box()->text());
        // Only projects 7 and 12 ever change, so checking their 選 text and colour covers every
        // step.
        for (int number : { 7, 12 }) {
            const bool on = std::ranges::find(step.flagged, number) != step.flagged.end();
            EXPECT_EQ(on ? QStringLiteral("1") : QStringLiteral("0"), shownFlag(number)) << number;
            EXPECT_EQ(on ? Cyan : Grey, shownColour(number)) << number;
        }
    }
}

TEST_F(MarkingTest, AClickTogglesTheClickedRowAndLeavesTheFocusInTheGrid)
{
    start(5);
    // A flag another program left Null counts as not chosen.
    registry().execute(QStringLiteral("UPDATE 工事テーブル SET 予備 = NULL WHERE 番号 = 3"));
    // The click writes the flag 1 over the Null, stores it in the database and shows it in the
    // grid. It also puts the clicked row's number into the number box.
    clickRow(3);
    EXPECT_EQ(db::Value(1), flagOf(3));
    EXPECT_EQ(QStringLiteral("1"), shownFlag(3));
    EXPECT_EQ(Cyan, shownColour(3));
    EXPECT_EQ(QStringLiteral("3"), box()->text());
    EXPECT_EQ(control<QTableView>("dbgKoj"), focused());
    // A second click on the same row turns the stored flag back to 0.
    clickRow(3);
    EXPECT_EQ(db::Value(0), flagOf(3));
    EXPECT_EQ(Grey, shownColour(3));
    clickRow(5);
    EXPECT_EQ(std::vector<int> { 5 }, flagged());
    testing::saveScreenshot(window.get(), QStringLiteral("reset-marked"));
}

// Rows are 0-based and the box shows row + 1. From row 1, PageDown adds 22 to reach 23. The next
// PageDown would reach 45, so it stops on the last row, 29, and Down there stays put. PageUp from
// 29 gives 7, but a second PageUp that would pass row 0 leaves the row at 7.
TEST_F(MarkingTest, ArrowAndPageKeysOfTheNumberBoxMoveByOneAndTwentyTwo)
{
    start(30);
    box()->setFocus();
    struct Step {
        Qt::Key key;
        int row;
    };
    const Step steps[] = { { Qt::Key_Up, 0 }, { Qt::Key_Down, 1 }, { Qt::Key_PageDown, 23 }, { Qt::Key_PageDown, 29 },
        { Qt::Key_Down, 29 }, { Qt::Key_PageUp, 7 }, { Qt::Key_PageUp, 7 }, { Qt::Key_Up, 6 }, { Qt::Key_Up, 5 } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        pressKey(step.key);
        EXPECT_EQ(step.row, window->picker().currentRow());
        EXPECT_EQ(QString::number(step.row + 1), box()->text());
        EXPECT_EQ(box(), focused());
    }
    // Moving with the keys selects rows but flags none.
    EXPECT_EQ(std::vector<int>(), flagged());

    // Shift+Insert pastes nothing; Left finds the typed project and goes to 終了（ESC）.
    QApplication::clipboard()->setText(QStringLiteral("9"));
    typeOver(QStringLiteral("2"));
    pressKey(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(QStringLiteral("2"), box()->text());
    // Left acts on the typed 2 and selects row 1, which is project 2, without flagging it.
    pressKey(Qt::Key_Left);
    EXPECT_EQ(1, window->picker().currentRow());
    EXPECT_EQ(control<QPushButton>("cmdExit"), focused());
    EXPECT_EQ(std::vector<int>(), flagged());
}

// Projects 7 and 30 start flagged. The range 5 to 9 turns on 5, 6, 8 and 9 and leaves 7 on, and
// 30, outside the range, stays flagged: a range only sets flags.
TEST_F(MarkingTest, ARangeSetsEveryFlagFromStartToEndAndClearsNone)
{
    start(60);
    registry().execute(QStringLiteral("UPDATE 工事テーブル SET 予備 = 1 WHERE 番号 IN (7, 30)"));
    auto* status = control<QLabel>("MSGTXT");

    pressKey(Qt::Key_F3);
    EXPECT_TRUE(box("txtStaKojNo")->isVisible());
    // In range mode the start box is placed 885 twips from the top. The run button moves to 9960
    // twips, and it is back at 2520 in the normal state.
    EXPECT_EQ(twipsToPixels(885), box("txtStaKojNo")->y());
    EXPECT_TRUE(box("txtEndKojNo")->isVisible());
    EXPECT_TRUE(control<QLabel>("KojStaEndlbl")->isVisible());
    EXPECT_FALSE(box()->isVisible());
    EXPECT_FALSE(control<QPushButton>("cmdBackUp")->isVisible());
    EXPECT_FALSE(control<QPushButton>("cmdDelAll")->isVisible());
    EXPECT_EQ(1, window->resetState().rangeMode);
    EXPECT_EQ(box("txtStaKojNo"), focused());
    EXPECT_EQ(QStringLiteral("削除開始工事番号を入力して下さい"), status->text());

    typeOver(QStringLiteral("5"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(box("txtEndKojNo"), focused());
    EXPECT_EQ(QStringLiteral("削除範囲の終了　工事番号を入力して Enter"), status->text());
    typeOver(QStringLiteral("9"));
    pressKey(Qt::Key_Return);

    EXPECT_EQ((std::vector<int> { 5, 6, 7, 8, 9, 30 }), flagged());
    for (int number = 5; number <= 9; ++number)
        EXPECT_EQ(Cyan, shownColour(number)) << number;
    // After the range is applied, the grid's current row is the start project (row 4, project 5),
    // and the number box shows the start number.
    EXPECT_EQ(4, window->picker().currentRow());
    EXPECT_EQ(QStringLiteral("5"), box()->text());
    auto* run = control<QPushButton>("cmdBackUp");
    EXPECT_EQ(run, focused());
    EXPECT_TRUE(run->isVisible());
    EXPECT_EQ(twipsToPixels(9960), run->x());
    EXPECT_EQ(QStringLiteral("選択された工事を削除してよければ、実行"), status->text());
    // The window stays in range mode after the range is applied; only Esc, or returnToNormalState,
    // sets it back to 0.
    EXPECT_EQ(1, window->resetState().rangeMode);
    testing::saveScreenshot(window.get(), QStringLiteral("reset-range-marked"));

    // The window sees keys first again: F3 starts range entry while 連続削除(F3) is hidden.
    pressKey(Qt::Key_F3);
    EXPECT_EQ(box("txtStaKojNo"), focused());
    EXPECT_FALSE(run->isVisible());

    // Esc in a range box goes back to the normal state and keeps the flags; it does not end the program.
    QSignalSpy ended(window.get(), &ResetWindow::ended);
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(0, ended.count());
    EXPECT_EQ(box(), focused());
    EXPECT_FALSE(box("txtStaKojNo")->isVisible());
    EXPECT_FALSE(box("txtEndKojNo")->isVisible());
    EXPECT_FALSE(control<QLabel>("KojStaEndlbl")->isVisible());
    EXPECT_TRUE(control<QPushButton>("cmdDelAll")->isVisible());
    EXPECT_TRUE(run->isVisible());
    EXPECT_EQ(twipsToPixels(2520), run->x());
    EXPECT_EQ(QString(), status->text());
    EXPECT_EQ(0, window->resetState().rangeMode);
    EXPECT_EQ((std::vector<int> { 5, 6, 7, 8, 9, 30 }), flagged());

    // Esc while the window sees keys first ends the program.
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(1, ended.count());
}

// With 60 projects, 0, an empty box and 61 are refused as a start. An end below its start (9 to
// 5), or past the last project (55 to 61), is refused. 58 to 60 is accepted at the very end. Each
// case starts from the normal state because the loop ends with Esc.
TEST_F(MarkingTest, RangeNumbersOutsideTheProjectsArePromptedAgain)
{
    start(60);
    struct Case {
        const char* start;
        const char* end; // nullptr: the start is refused
        std::vector<int> flagged;
    };
    const Case cases[] = {
        { "0", nullptr, {} },
        { "", nullptr, {} },
        { "61", nullptr, {} },
        { "9", "5", {} },
        { "55", "61", {} },
        { "58", "60", { 58, 59, 60 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        pressKey(Qt::Key_F3);
        typeOver(QString::fromUtf8(c.start));
        pressKey(Qt::Key_Return);
        if (!c.end) {
            EXPECT_EQ(box("txtStaKojNo"), focused());
            EXPECT_EQ(QStringLiteral("削除開始工事番号を入力して下さい"), control<QLabel>("MSGTXT")->text());
        } else {
            typeOver(QString::fromUtf8(c.end));
            pressKey(Qt::Key_Return);
            if (c.flagged.empty()) {
                EXPECT_EQ(box("txtEndKojNo"), focused());
                EXPECT_EQ(
                    QStringLiteral("削除範囲の終了　工事番号を入力して Enter"), control<QLabel>("MSGTXT")->text());
                // Up goes back to the start box.
                pressKey(Qt::Key_Up);
                EXPECT_EQ(box("txtStaKojNo"), focused());
            }
        }
        // A refused range sets no flag; only the last, accepted case flags anything.
        EXPECT_EQ(c.flagged, flagged());
        // Back to the normal state from either box.
        if (focused() != box("txtStaKojNo") && focused() != box("txtEndKojNo"))
            box("txtStaKojNo")->setFocus();
        pressKey(Qt::Key_Escape);
        EXPECT_EQ(box(), focused());
    }
    // No refusal shows a message box; the prompts go only to the status line.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MarkingTest, BackspaceIsRefusedInTheEndBoxOnly)
{
    start(60);
    // Types 12, puts the cursor after it without a selection and presses Backspace. The number box
    // and the start box drop the 2; the end box keeps "12".
    const auto backspaceAtEnd = [&](NumberBox* target) {
        target->setFocus();
        typeOver(QStringLiteral("12"));
        target->end(false);
        pressKey(Qt::Key_Backspace);
        return target->text();
    };
    EXPECT_EQ(QStringLiteral("1"), backspaceAtEnd(box()));
    pressKey(Qt::Key_F3);
    EXPECT_EQ(QStringLiteral("1"), backspaceAtEnd(box("txtStaKojNo")));
    EXPECT_EQ(QStringLiteral("12"), backspaceAtEnd(box("txtEndKojNo")));
    // Delete and typing over the selection still change it; letters do not.
    box("txtEndKojNo")->home(false);
    // Delete as the X server sends it, with the text DEL.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    // The event is sent straight to the end box so that it carries that DEL text.
    QApplication::sendEvent(box("txtEndKojNo"), &del);
    EXPECT_EQ(QStringLiteral("2"), box("txtEndKojNo")->text());
    typeText(QStringLiteral("x"));
    EXPECT_EQ(QStringLiteral("2"), box("txtEndKojNo")->text());
    // F1 reaches the range box, which does nothing with it.
    pressKey(Qt::Key_F1);
    // F1 does not start a run from the range box, and the focus stays where it was.
    EXPECT_FALSE(window->isRunning());
    EXPECT_EQ(box("txtEndKojNo"), focused());
}

// The scripted answers are used in order: the first tick is answered No and leaves the mark off,
// and the second is answered Yes and sets it. The third click unticks without a box, so two boxes
// are shown in all.
TEST_F(MarkingTest, TickingTheNoConfirmationMarkAsksAndNoUnticksIt)
{
    start(3);
    auto* mark = control<QCheckBox>("Goasan_Check");
    // The \r characters break the lines inside the box text.
    const QString warning
        = QStringLiteral(" ここにチェックを入れると　\r！！　途中の削除確認を一切せず　！！\r\r"
                         "選が　1 に成っている現場を、全て「ごわさん」します\r\r本当に　よろしいですか？");
    boxes.expect(warning, MsgAnswer::No).expect(warning, MsgAnswer::Yes);
    mark->click();
    EXPECT_FALSE(window->isNoConfirmationMarked());
    ASSERT_EQ(1u, boxes.shown().size());
    const MessageBox& shown = boxes.shown().front();
    EXPECT_EQ(MsgButtons::YesNo, shown.buttons);
    EXPECT_EQ(MsgIcon::Information, shown.icon);
    EXPECT_EQ(1, shown.defaultButton);
    // The title is given but empty, which this check tells apart from a box with no title at all.
    EXPECT_EQ(std::optional<QString>(QString()), shown.title);
    mark->click();
    EXPECT_TRUE(window->isNoConfirmationMarked());
    // Unticking shows nothing.
    mark->click();
    EXPECT_FALSE(window->isNoConfirmationMarked());
    EXPECT_EQ(2u, boxes.shown().size());
    EXPECT_EQ(
        QStringLiteral("ここにチェックを入れると確認無しに連続ごわさんします"), control<QLabel>("Label5")->toolTip());
}

// Applies a range of 2 to 3, then calls directly the two steps that end a run, with no run taking
// place.
TEST_F(MarkingTest, AfterARunTheWindowIsBackInTheNormalStateAndTheStatusLineShowsAgain)
{
    start(20);
    pressKey(Qt::Key_F3);
    typeOver(QStringLiteral("2"));
    pressKey(Qt::Key_Return);
    typeOver(QStringLiteral("3"));
    pressKey(Qt::Key_Return);
    auto* status = control<QLabel>("MSGTXT");
    // What the end of a run does to the window.
    window->hideStatus();
    window->returnToNormalState();
    EXPECT_TRUE(box()->isVisible());
    EXPECT_FALSE(box("txtStaKojNo")->isVisible());
    EXPECT_EQ(twipsToPixels(2520), control<QPushButton>("cmdBackUp")->x());
    EXPECT_EQ(0, window->resetState().rangeMode);
    // showStatus makes the status line visible again after hideStatus hid it.
    window->showStatus(QStringLiteral("☆☆　工事名データ消去中！！　☆☆"));
    EXPECT_TRUE(status->isVisible());
}

} // namespace
} // namespace krm::reset
