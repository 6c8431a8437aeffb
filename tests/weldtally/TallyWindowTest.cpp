// The tally window offscreen: its start, the display options and paging, the hand override, the recount, the
// date boxes, the keys and the exit.

#include "tests/weldtally/TallyGridGeometry.h"
#include "tests/weldtally/TallyWindowFixture.h"

#include "weldtally/TallyGridView.h"
#include "weldtally/TallyTableModel.h"
#include "weldtally/TallyWindow.h"
#include "weldtally/WeldKinds.h"

#include "forms/UiMetrics.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/SampleOfficeCopy.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowTestSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace krm::weldtally {
namespace {

using testing::child;
using testing::pressKey;
using testing::weld;
using Rows = std::vector<fixtures::ProcessingRow>;

// The text of the box that F1 is expected to show on entering edit mode, scripted as the expected
// box in the override test.
const QString editModeText = QStringLiteral(
    "修正したい箇所をマウスでクリックし、数字を入力してください\r上乗せ作業を中断する場合は、終了ボタンを押して下さい");

// Each character to whatever has the focus at that moment: the first key opens the cell's editor.
void typeIntoFocus(const QString& text)
{
    // Each character goes through toLatin1, so only Latin-1 text such as the digits and commas
    // used here reaches the widget as typed.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// Enter in a cell editor; the grid commits the value once the events have run.
void commitEdit()
{
    pressKey(Qt::Key_Return);
    // Without this, the checks that follow would read the grid as it was before the edit.
    QCoreApplication::processEvents();
}

// One weld of each of the first `kinds` weld kinds on floor 1, part 1, with 2 joints each.
Rows kindsOnOneRow(int kinds)
{
    Rows rows;
    for (int i = 0; i < kinds; ++i) {
        const int code = weldKinds()[static_cast<size_t>(i)].code;
        // A code below 100 is a single diameter. A larger code carries two, split by hundreds, so
        // a code of 1922 would give diameter 19 and other 22.
        rows.push_back(code < 100 ? weld(1, 1, code, 2) : weld(1, 1, code / 100, 2, code % 100));
    }
    return rows;
}

// One weld on each of the floors 1 .. count.
Rows floors(int count)
{
    Rows rows;
    for (int floor = 1; floor <= count; ++floor)
        rows.push_back(weld(floor, 1, 19, floor));
    return rows;
}

class TallyWindowTest : public testing::TallyWindowFixture {
protected:
    std::unique_ptr<TallyWindow> started(const Rows& rows, bool show = true, TallyDialogs dialogs = {})
    {
        office.build(rows);
        return startWindow(show, std::move(dialogs));
    }

    // The columns a pane shows, by caption.
    static QStringList shownCaptions(TallyWindow& window, int pane)
    {
        QStringList captions;
        // Captions come from TallyTableModel by model column, so a pane is described by which of
        // its columns are not hidden.
        QTableView* view = window.grid().pane(pane);
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            if (!view->isColumnHidden(column))
                captions << TallyTableModel::caption(column);
        }
        return captions;
    }

    static QString cell(TallyWindow& window, int row, int column)
    {
        // Reads the display text of pane 1's model, the form that shows thousands separators and
        // empty cells for zero.
        QAbstractItemModel* model = window.grid().pane(1)->model();
        return model->data(model->index(row, column)).toString();
    }

    static QPushButton* button(TallyWindow& window, const char* name)
    {
        return child<QPushButton>(&window, QString::fromLatin1(name));
    }
};

TEST_F(TallyWindowTest, StartUpShowsTheTallyOfTheSelectedProject)
{
    auto window = started({ weld(0, 1, 19, 1234), weld(0, 2, 22, 3), weld(1, 3, 25, 5), weld(1, 4, 29, 2, 19),
        weld(2, 3, 19, 1), weld(3, 9, 19, 1) });
    EXPECT_EQ(QStringLiteral("階・部位別圧接集計"), window->windowTitle());
    EXPECT_EQ(QStringLiteral("本町ビル"), child<QLabel>(window.get(), "lblKojiName")->text());
    EXPECT_EQ(QStringLiteral("架空組"), child<QLabel>(window.get(), "lblKyakuName")->text());
    EXPECT_EQ(QStringLiteral("20240507"), child<QLabel>(window.get(), "CreateDateLabel")->text());
    EXPECT_EQ(QStringLiteral("090503"), child<QLabel>(window.get(), "CreateTimeLabel")->text());
    EXPECT_EQ(QStringLiteral("2024"), child<QLineEdit>(window.get(), "txtYear")->text());
    EXPECT_EQ(QStringLiteral("5"), child<QLineEdit>(window.get(), "txtMonth")->text());
    EXPECT_EQ(QStringLiteral("7"), child<QLineEdit>(window.get(), "txtDay")->text());
    EXPECT_EQ(QStringLiteral("圧接"), child<QLabel>(window.get(), "VelmoName")->text());
    EXPECT_TRUE(
        child<QLabel>(window.get(), "GuideLabel")->text().startsWith("[F1]=値を変更します　[F2]=元の値に戻します"));
    EXPECT_TRUE(child<QRadioButton>(window.get(), "Opt0")->isChecked());
    for (const char* name : { "cmdCorect", "cmdRecalc", "cmdLoad", "cmdSave", "cmdMent", "cmdPrint", "cmdEsc" })
        EXPECT_TRUE(button(*window, name)->isVisible()) << name;
    EXPECT_FALSE(button(*window, "cmdColectEnd")->isVisible());
    EXPECT_FALSE(child<QLabel>(window.get(), "ArratLabel")->isVisible());
    EXPECT_FALSE(button(*window, "ScrollUp")->isVisible());

    // Six data rows and the totals row, all drawn whole.
    EXPECT_TRUE(testing::everyRowShown(window->grid()));
    // In the model, column 27 is the floor label, 3 is D19, 6 is D22, 26 is the row total and 29
    // is the floor total.
    EXPECT_EQ(QStringLiteral("基礎階"), cell(*window, 0, 27));
    EXPECT_EQ(QStringLiteral("1,234"), cell(*window, 0, 3));
    EXPECT_EQ(QString(), cell(*window, 0, 6)); // a zero count is an empty cell
    EXPECT_EQ(QString(), cell(*window, 0, 29)); // and so is the floor total of a row that does not end its floor
    // Floor 0's total, 1234 plus 3, stands on row 1, the last row of that floor.
    EXPECT_EQ(QStringLiteral("1,237"), cell(*window, 1, 29));
    // Row 3 is floor 1's second row, expected to show three spaces where the floor label would be.
    EXPECT_EQ(QStringLiteral("   "), cell(*window, 3, 27));
    EXPECT_EQ(QStringLiteral("合計"), cell(*window, 6, 27));
    EXPECT_EQ(QStringLiteral("1,244"), cell(*window, 6, 29)); // the D29-D19 joint counts nowhere
    EXPECT_EQ((QStringList { "階", "部位" }), shownCaptions(*window, 0));
    for (int pane = 0; pane < 3; ++pane) {
        for (const char* hidden : { "階実データ", "部位実データ", "太さ" })
            EXPECT_FALSE(shownCaptions(*window, pane).contains(hidden)) << pane << hidden;
    }
    testing::saveScreenshot(window.get(), QStringLiteral("velmo-start"));
}

TEST_F(TallyWindowTest, ScrollButtonsFrom18DataRowsAndRowPaging)
{
    // 17 data rows with the totals row fit whole; an 18th brings the scroll buttons.
    for (int count : { 17, 18 }) {
        SCOPED_TRACE(count);
        testing::TallyTestOffice fresh;
        fresh.build(floors(count));
        TallyWindow window(services());
        ASSERT_TRUE(window.startUp());
        testing::showAndActivate(&window);
        EXPECT_EQ(count == 18, !button(window, "ScrollUp")->isHidden());
        EXPECT_EQ(count == 18, !button(window, "ScrollDown")->isHidden());
        EXPECT_TRUE(testing::everyRowShown(window.grid()));
    }

    auto window = started(floors(25));
    // With 25 floors, pane 1 shows only MaxShownRows whole rows before paging.
    EXPECT_EQ(TallyGridView::MaxShownRows, testing::wholeRows(window->grid(), 1).size());
    EXPECT_EQ(0, window->grid().topRow());
    button(*window, "ScrollDown")->click();
    const int top = window->grid().topRow();
    EXPECT_GT(top, 0);
    EXPECT_LE(top, 19);
    // rowAt(0) of the floor pane must match the count pane's top row, or the label and count
    // columns would show different rows.
    EXPECT_EQ(top, window->grid().pane(0)->rowAt(0)); // the panes move together
    button(*window, "ScrollUp")->click();
    EXPECT_EQ(0, window->grid().topRow());
}

TEST_F(TallyWindowTest, DisplayOptionsChooseTheColumnsOfThePanes)
{
    const QStringList nine = { "D19", "D19-22", "D19-25", "D22", "D22-25", "D22-29", "D25", "D25-29", "D25-32" };
    {
        // Nine kinds fit in pane 1 together with both totals, so pane 2 and the arrow stay hidden.
        auto window = started(kindsOnOneRow(9));
        EXPECT_EQ((nine + QStringList { "合計", "階合計" }), shownCaptions(*window, 1));
        EXPECT_TRUE(window->grid().pane(2)->isHidden());
        EXPECT_FALSE(button(*window, "ScrollHorizontal")->isVisible());
    }
    testing::TallyTestOffice ten;
    ten.build(kindsOnOneRow(10));
    // The fixture's own office is built here with ten kinds; the nine-kind office above lived in a
    // separate window that has already gone.
    auto window = startWindow();
    // A tenth kind pushes both totals into pane 2 and shows the arrow.
    EXPECT_EQ((nine + QStringList { "D29" }), shownCaptions(*window, 1));
    EXPECT_FALSE(window->grid().pane(2)->isHidden());
    EXPECT_EQ((QStringList { "合計", "階合計" }), shownCaptions(*window, 2));
    EXPECT_TRUE(button(*window, "ScrollHorizontal")->isVisible());

    // Option 1 is expected to show only the single-diameter kinds, which again fit with the totals
    // in pane 1.
    child<QRadioButton>(window.get(), "Opt1")->click();
    EXPECT_EQ((QStringList { "D19", "D22", "D25", "D29", "D32", "D35", "D38", "D41", "D51", "合計", "階合計" }),
        shownCaptions(*window, 1));
    EXPECT_TRUE(window->grid().pane(2)->isHidden());
    EXPECT_FALSE(button(*window, "ScrollHorizontal")->isVisible());

    child<QRadioButton>(window.get(), "Opt2")->click();
    QStringList all;
    for (const WeldKind& kind : weldKinds())
        all << QString::fromUtf16(kind.caption);
    // Option 2 lists every weld kind in pane 1, in weldKinds order, with the totals in pane 2.
    EXPECT_EQ(all, shownCaptions(*window, 1));
    EXPECT_EQ((QStringList { "合計", "階合計" }), shownCaptions(*window, 2));
    EXPECT_EQ(QStringLiteral("→"), button(*window, "ScrollHorizontal")->text());
    EXPECT_EQ((QStringList { "階", "部位" }), shownCaptions(*window, 0));
}

TEST_F(TallyWindowTest, TheArrowPagesTheMiddlePaneBy13Or9Columns)
{
    auto window = started(kindsOnOneRow(12));
    QPushButton* arrow = button(*window, "ScrollHorizontal");
    child<QRadioButton>(window.get(), "Opt2")->click();
    const auto firstShown = [&] { return shownCaptions(*window, 1).value(0); };
    // The paging below assumes a window narrower than 16000 twips, where one click is expected to
    // skip 13 columns.
    ASSERT_LT(pixelsToTwips(window->grid().width()), 16000);
    arrow->click();
    EXPECT_EQ(QStringLiteral("←"), arrow->text());
    // Skipping 13 columns makes the 14th kind the first one shown.
    EXPECT_EQ(QStringLiteral("D32-35"), firstShown()); // the 14th kind
    EXPECT_EQ((QStringList { "合計", "階合計" }), shownCaptions(*window, 2));
    // Option 0 keeps the caption.
    child<QRadioButton>(window.get(), "Opt0")->click();
    EXPECT_EQ(QStringLiteral("←"), arrow->text());
    arrow->click();
    EXPECT_EQ(QStringLiteral("→"), arrow->text());
    // The next click returns to the first column and turns the caption back to the right arrow.
    EXPECT_EQ(QStringLiteral("D19"), firstShown());

    // At 16500 twips, one click is expected to skip only 9 columns, making the 10th kind the first
    // one shown.
    window->resize(twipsToPixels(16500), window->height());
    child<QRadioButton>(window.get(), "Opt2")->click();
    arrow->click();
    EXPECT_EQ(QStringLiteral("D29"), firstShown()); // the 10th kind
}

TEST_F(TallyWindowTest, AnOverrideChangesItsRowAndEveryTotal)
{
    // Rows 0 to 2 are floor 1, parts 3 to 5; row 3 is floor 2; row 4 is the totals row. This
    // layout lets one override be traced through the row, floor and grand totals.
    auto window = started({ weld(1, 3, 19, 4), weld(1, 4, 22, 2), weld(1, 5, 22, 3), weld(2, 3, 22, 1) });
    boxes.expect(editModeText);
    pressKey(Qt::Key_F1);
    EXPECT_EQ(QStringLiteral("上乗せ処理"), boxes.shown().back().title.value_or(""));
    EXPECT_EQ(MsgIcon::Information, boxes.shown().back().icon);
    EXPECT_TRUE(window->isEditMode());
    EXPECT_TRUE(button(*window, "cmdColectEnd")->isVisible());
    EXPECT_TRUE(child<QLabel>(window.get(), "ArratLabel")->isVisible());
    EXPECT_FALSE(button(*window, "cmdCorect")->isVisible());
    EXPECT_FALSE(child<QLabel>(window.get(), "GuideLabel")->isVisible());

    // The grid has the focus on its first count cell: typing overrides it.
    typeIntoFocus(QStringLiteral("9"));
    commitEdit();
    // Row 0's D19 cell held 4, and the typed 9 replaces it.
    EXPECT_EQ(9, window->session().grid.number(0, 3));

    // The D22 cell of the middle row of floor 1, typed with a thousands separator refused by the mask.
    QTableView* counts = window->grid().pane(1);
    counts->setCurrentIndex(counts->model()->index(1, 6));
    typeIntoFocus(QStringLiteral("1,200"));
    commitEdit();
    const TallyGrid& grid = window->session().grid;
    EXPECT_EQ(1200, grid.number(1, 6));
    // Row 1 had only this D22 count, so its row total becomes the typed 1200.
    EXPECT_EQ(1200, grid.number(1, 26));
    EXPECT_EQ(0, grid.number(1, 29)); // the floor total stands on the floor's last row
    // Floor 1's total on row 2 sums the overridden 9 and 1200 with the untouched 3.
    EXPECT_EQ(9 + 1200 + 3, grid.number(2, 29));
    // The totals row's D22 count adds floor 1's 1200 and 3 to floor 2's 1.
    EXPECT_EQ(1200 + 3 + 1, grid.number(4, 6));
    EXPECT_EQ(9 + 1200 + 3 + 1, grid.number(4, 29));
    EXPECT_EQ(QStringLiteral("1,200"), cell(*window, 1, 6));
    EXPECT_TRUE(window->session().valuesChanged);

    // An empty commit stores 0; the totals row and the other columns take nothing.
    counts->setCurrentIndex(counts->model()->index(3, 6));
    counts->edit(counts->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(nullptr, editor);
    editor->clear();
    commitEdit();
    // Row 3 is floor 2's D22 cell, which held 1; clearing it stores 0 and shows an empty cell.
    EXPECT_EQ(0, grid.number(3, 6));
    EXPECT_EQ(QString(), cell(*window, 3, 6));
    QAbstractItemModel* model = counts->model();
    EXPECT_FALSE(model->flags(model->index(4, 6)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(1, 26)) & Qt::ItemIsEditable);
    // Even a direct setData on the totals row is refused, not only editing through the view.
    EXPECT_FALSE(model->setData(model->index(4, 6), "5"));

    // Function keys do nothing in edit mode, F2 starts no edit either; 修正終了 is the way back.
    counts->setFocus();
    // F2 here must neither recount, which would bring back the original D22 count, nor open a cell
    // editor.
    counts->setCurrentIndex(counts->model()->index(1, 6));
    pressKey(Qt::Key_F2);
    EXPECT_EQ(1200, grid.number(1, 6));
    EXPECT_EQ(counts, QApplication::focusWidget()); // no cell editor took the key
    button(*window, "cmdColectEnd")->click();
    EXPECT_FALSE(window->isEditMode());
    EXPECT_TRUE(button(*window, "cmdCorect")->isVisible());
    // After leaving edit mode, the count cells are no longer editable.
    EXPECT_FALSE(model->flags(model->index(1, 6)) & Qt::ItemIsEditable);
}

TEST_F(TallyWindowTest, F2InACellRecountsAndStartsNoEdit)
{
    auto window = started({ weld(1, 3, 19, 4), weld(1, 4, 22, 2) });
    // commitCount makes a hand change without going through edit mode, so that F2 has an override
    // to undo.
    window->session().commitCount(0, 3, QStringLiteral("99"));
    child<QLineEdit>(window.get(), "txtMemo1")->setText(QStringLiteral("メモ"));
    child<QLineEdit>(window.get(), "txtYear")->setText(QStringLiteral("1999"));
    child<QRadioButton>(window.get(), "Opt2")->click();
    QTableView* counts = window->grid().pane(1);
    counts->setFocus();
    counts->setCurrentIndex(counts->model()->index(0, 3));
    pressKey(Qt::Key_F2);
    // No line editor under the viewport means F2 opened no cell editor.
    EXPECT_EQ(nullptr, counts->viewport()->findChild<QLineEdit*>());
    // The recount brings back the original 4 and clears valuesChanged. The memo is emptied and the
    // year box returns to the clock's year, while display option 2 is kept and stays applied.
    EXPECT_EQ(4, window->session().grid.number(0, 3));
    EXPECT_FALSE(window->session().valuesChanged);
    EXPECT_EQ(QString(), child<QLineEdit>(window.get(), "txtMemo1")->text());
    EXPECT_EQ(QStringLiteral("2024"), child<QLineEdit>(window.get(), "txtYear")->text());
    EXPECT_TRUE(child<QRadioButton>(window.get(), "Opt2")->isChecked());
    EXPECT_EQ(2, window->display().appliedOption());
}

TEST_F(TallyWindowTest, DateAndMemoBoxes)
{
    auto window = started({ weld(1, 1, 19, 1) });
    auto* year = child<QLineEdit>(window.get(), "txtYear");
    const QString chain[] = { "txtYear", "txtMonth", "txtDay", "txtMemo1", "txtMemo2" };
    // A tab focus is expected to put the cursor after the four year digits with nothing selected,
    // and to paint the box light green.
    year->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(year->hasSelectedText());
    EXPECT_EQ(4, year->cursorPosition());
    EXPECT_EQ(QColor(0xC0, 0xFF, 0xC0), year->palette().color(QPalette::Base));
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(chain[i], QApplication::focusWidget()->objectName());
        // Return moves along the chain year, month, day, first memo, second memo, and stays on the
        // last box.
        pressKey(Qt::Key_Return);
    }
    EXPECT_EQ(chain[4], QApplication::focusWidget()->objectName());
    // Once the year box has lost the focus, it is white again.
    EXPECT_EQ(QColor(Qt::white), year->palette().color(QPalette::Base));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(chain[4], QApplication::focusWidget()->objectName());

    // Any character goes into a date box, up to its length.
    year->setFocus();
    year->clear();
    testing::typeText(QStringLiteral("令和ab7"));
    // The year box takes letters and other characters alike but stops at four, so the trailing 7
    // is dropped.
    EXPECT_EQ(QStringLiteral("令和ab"), year->text());
    auto* memo = child<QLineEdit>(window.get(), "txtMemo1");
    memo->setFocus();
    testing::typeText(QString(31, QLatin1Char('x')));
    // The memo box keeps 30 of the 31 characters typed.
    EXPECT_EQ(30, memo->text().size());
}

TEST_F(TallyWindowTest, WithoutPartNamesOnlyEscWorks)
{
    office.writeSteelIni();
    office.buildRegistry(testing::TallyTestOffice::registryWithoutPartNames());
    office.buildSite({ weld(1, 1, 19, 1) });
    boxes.expect(noPartNameText());
    bool opened = false;
    // openSave is replaced to detect whether any key opens the save dialog while no part names are
    // registered.
    auto window = startWindow(true, { .openSave = [&opened] { opened = true; } });
    for (const char* name : { "cmdCorect", "cmdRecalc", "cmdLoad", "cmdSave", "cmdMent", "cmdPrint" })
        EXPECT_FALSE(button(*window, name)->isVisible()) << name;
    EXPECT_TRUE(button(*window, "cmdEsc")->isVisible());
    EXPECT_FALSE(window->grid().isVisible());
    EXPECT_FALSE(child<QLineEdit>(window.get(), "txtYear")->isVisible());
    // The boxes are scripted with only the no-part-name warning, so any further box from these
    // keys fails the test.
    for (Qt::Key key : { Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F9 })
        pressKey(key); // an unexpected box would fail the test
    EXPECT_FALSE(opened);
    EXPECT_FALSE(window->isEditMode());
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(TallyWindowTest, ClosingAsksAboutHandChangesAndCleansUp)
{
    bool saveOpened = false;
    auto window = started({ weld(1, 1, 19, 1) }, true, { .openSave = [&saveOpened] { saveOpened = true; } });
    window->session().site().execute(
        "INSERT INTO 圧接 (階, 部位, 太さ, 作成日, 作成時間) VALUES (99, 0, 0, '20240101', '120000')");
    window->session().commitCount(0, 3, QStringLiteral("5"));
    // Answering Yes to the save question is expected to open the save dialog before the window
    // closes.
    boxes.expect(QStringLiteral("修正した値を保存しますか？"), MsgAnswer::Yes);
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(QStringLiteral("値変更の保存"), boxes.shown().back().title.value_or(""));
    EXPECT_TRUE(saveOpened);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(0, office.openSite().query("SELECT * FROM 圧接 WHERE 階=99").rowCount());
}

TEST_F(TallyWindowTest, AStampedReadOnlySiteDatabaseOpensAndClosesWithoutABox)
{
    auto first = started({ weld(0, 1, 19, 2, 22), weld(1, 3, 22, 4), weld(2, 3, 25, 1) });
    // The first window's Esc and reset complete a start and exit that stamp the file, before the
    // bytes are taken.
    pressKey(Qt::Key_Escape);
    first.reset();
    const QByteArray stamped = office.siteBytes();
    testing::ReadOnlyFile readOnly(office.sitePath());
    // Where the read-only mark has no effect, the test is skipped rather than run against a
    // writable file.
    if (!readOnly.effective())
        GTEST_SKIP() << "the site database cannot be made read-only here";
    // A box here fails the test.
    auto window = startWindow();
    EXPECT_TRUE(window->session().site().isReadOnly());
    // The stamped row 0 still shows its 2 joints under D19-22, column 4.
    EXPECT_EQ(QStringLiteral("2"), cell(*window, 0, 4));
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(stamped, office.siteBytes());
}

TEST_F(TallyWindowTest, TheSampleOfficeShowsARealTally)
{
    // The tally below runs on a copy of the sample office, so the copy must have been made.
    ASSERT_EQ(sample::OfficeReport::Outcome::Made, testing::copySampleOffice().outcome);
    auto window = startWindow();
    const TallyGrid& grid = window->session().grid;
    EXPECT_GT(grid.dataRowCount(), 20);
    int zeroRows = 0;
    for (int row = 0; row < grid.dataRowCount(); ++row)
        zeroRows += grid.number(row, tallycol::RowTotal) == 0 ? 1 : 0;
    EXPECT_EQ(1, zeroRows); // the stair whose only joint has no weld kind
    testing::saveScreenshot(window.get(), QStringLiteral("velmo-sample-office"));
}

} // namespace
} // namespace krm::weldtally
