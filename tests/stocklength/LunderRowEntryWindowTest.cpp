/*
 * Drives the stock-length window through its row boxes as a user would. After each step it checks
 * the boxes, the editor's model, the focus and the scripted message boxes. Two fixtures start the
 * window on a database they build: one has an empty table, the other has sixty full rows in group
 * 1 and a one-row group 2. The helpers (click, type, box, row, text, boxes) act on the live
 * window, so the order of steps matters. A message box must be expected before the key that raises
 * it.
 */
#include "fixtures/CombinationDatabaseBuilder.h"
#include "stocklength/NumberText.h"
#include "tests/stocklength/LunderWindowTestSupport.h"

#include "forms/Panel3D.h"

#include <QInputMethodEvent>
#include <QLabel>

#include <gtest/gtest.h>

namespace krm::stocklength {
namespace {

// The Base colour a row box takes while it is the field being edited; highlighted() compares
// against exactly this value.
const QColor Highlighted(255, 224, 192);
// Shown when an upper bound falls below the row's lower bound, as with 0 or 1000 after a lower
// bound of 1,331.
const QString RangeError
    = QStringLiteral("切寸法の「まで」の値は、「から」の値以上でなくてはなりません。\r\r修正して下さい。");
const QString StockError = QStringLiteral("入力された定尺は、不正です。\r\r修正して下さい。");

// Builds the question asked when 0 ends the list. It is prefixed by the row's lower bound as
// displayed, e.g. "3,001". An empty lower bound gives an empty prefix, as for row 3 of the empty
// table.
QString automaticQuestion(const char* start)
{
    return QString::fromUtf8(start) + QStringLiteral("以上の切寸法を自動計算による定尺に設定しますか？");
}

// An empty table: one group, none chosen, the rows empty but for row 1's lower bound.
class LunderRowEntryTest : public test::LunderWindowTest {
protected:
    // The database is built before started() opens the window on it; the fixture owns the window
    // for the whole test.
    void SetUp() override
    {
        LunderWindowTest::SetUp();
        fixtures::buildCombinationDatabase(dbHost());
        window = started();
    }

    // Reads the box's Base palette role, which the entry code sets on the active field, so a test
    // can see which field is being edited.
    bool highlighted(int rowIndex, RowField field)
    {
        return box(*window, rowIndex, field)->palette().color(QPalette::Base) == Highlighted;
    }

    QString guidance() const
    {
        // The guidance text changes with the active field and quotes the row's lower bound.
        return testing::child<Panel3D>(window.get(), QStringLiteral("SSPnl_Message"))->captionLabel()->text();
    }

    std::unique_ptr<LunderWindow> window;
};

TEST_F(LunderRowEntryTest, AListTypedRowByRow)
{
    click(*window, 1, RowField::End);
    EXPECT_EQ(1, window->editor().entry().selectedRow());
    EXPECT_TRUE(highlighted(1, RowField::End));
    EXPECT_EQ(QStringLiteral("1から始まる切寸法の範囲をmm単位で入力して、Enterキーを押して下さい。"), guidance());

    // Four digits stay as typed. Enter then formats them as 1,250 and gives row 2 its lower bound,
    // 1,250 + 1 = 1,251.
    type(QStringLiteral("1250"));
    EXPECT_EQ(QStringLiteral("1250"), text(*window, 1, RowField::End));
    type(QStringLiteral("\n"));
    EXPECT_EQ(RowTexts({ "1", "1,250", "" }), row(*window, 1));
    EXPECT_EQ(QStringLiteral("1,251"), text(*window, 2, RowField::Start));
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 1, RowField::Stock));
    EXPECT_TRUE(highlighted(1, RowField::Stock));
    EXPECT_FALSE(highlighted(1, RowField::End));
    EXPECT_EQ(
        QStringLiteral("1 ～ 1,250 の範囲での定尺をｍ単位で入力して、Enterキーを押して下さい。　（「.0」は省略可）"),
        guidance());

    // Enter in a stock box skips the next row's lower bound, which is derived, and goes to its
    // upper bound.
    type(QStringLiteral("4.5\n"));
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 2, RowField::End));
    type(QStringLiteral("12.5")); // a point in an upper bound has no effect
    EXPECT_EQ(QStringLiteral("125"), text(*window, 2, RowField::End));
    box(*window, 2, RowField::End)->selectAll();
    type(QStringLiteral("30009")); // the fifth digit brings the separator in at once
    EXPECT_EQ(QStringLiteral("3,0009"), text(*window, 2, RowField::End));
    box(*window, 2, RowField::End)->selectAll();
    // The selection is replaced, so 3000 ends row 2 and 12 becomes its stock length; 5000 then
    // ends row 3.
    type(QStringLiteral("3000\n12\n"));
    EXPECT_EQ(RowTexts({ "1,251", "3,000", "12.0" }), row(*window, 2)); // shown with its decimal on leaving

    // 0 ends the list: Yes empties every later row and the focus stays.
    type(QStringLiteral("5000\n"));
    // Visiting row 10's stock box and leaving it empty turns it into 0.0, so the clear below can
    // be seen to empty it as well.
    click(*window, 10, RowField::Stock);
    click(*window, 3, RowField::End);
    box(*window, 3, RowField::End)->selectAll();
    EXPECT_EQ(QStringLiteral("0.0"), text(*window, 10, RowField::Stock)); // an empty stock box left
    boxes.expect(automaticQuestion("3,001"), MsgAnswer::Yes);
    // Yes answers the question built from row 3's lower bound 3,001. Row 3 keeps 0 with a 0.0
    // stock, and rows 4 to 10 come back empty.
    type(QStringLiteral("0\n"));
    EXPECT_EQ(RowTexts({ "3,001", "0", "0.0" }), row(*window, 3));
    EXPECT_EQ(RowTexts(), row(*window, 4));
    EXPECT_EQ(RowTexts(), row(*window, 10));
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 3, RowField::End));
    EXPECT_EQ(QStringLiteral("設定の終り・確認"), boxes.shown().back().title);
    EXPECT_EQ(MsgIcon::None, boxes.shown().back().icon);

    // A stock length of 0 asks the same; either answer goes on to the next row.
    click(*window, 3, RowField::Stock);
    // Row 3 is still 3,001 to 0, so the same prefix appears; this time the answer is No.
    boxes.expect(automaticQuestion("3,001"), MsgAnswer::No);
    type(QStringLiteral("0\n"));
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 4, RowField::End));
    EXPECT_EQ(RowTexts({ "3,001", "0", "0.0" }), row(*window, 3));
}

TEST_F(LunderRowEntryTest, RangeAndStockErrorsSelectTheBoxAgain)
{
    click(*window, 1, RowField::End);
    // Row 1 ends at 1,330, so row 2 starts at 1,331 and any upper bound below that is refused.
    type(QStringLiteral("1330\n4.5\n"));
    // No to the question at 0: 0 is then below the lower bound.
    boxes.expect(automaticQuestion("1,331"), MsgAnswer::No).expect(RangeError);
    type(QStringLiteral("0\n"));
    EXPECT_EQ(QStringLiteral("切寸法の「まで」の値・エラー"), boxes.shown().back().title);
    EXPECT_EQ(MsgIcon::Critical, boxes.shown().back().icon);
    // The refused text is selected again so the next keys replace it.
    EXPECT_EQ(QStringLiteral("0"), box(*window, 2, RowField::End)->selectedText());
    EXPECT_TRUE(highlighted(2, RowField::End));

    boxes.expect(RangeError);
    // 1000 is also below 1,331. It gets the range error straight away, with no question, since
    // only 0 raises one.
    type(QStringLiteral("1000\n"));
    EXPECT_EQ(QStringLiteral("1000"), box(*window, 2, RowField::End)->selectedText());
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 2, RowField::End));

    // 2000 is accepted and moves to the stock box. Enter on that box while empty gives the
    // missing-input box and keeps the focus there.
    type(QStringLiteral("2000\n"));
    boxes.expect(QStringLiteral("定尺が、入力されていません。\r\r"));
    type(QStringLiteral("\n"));
    EXPECT_EQ(QStringLiteral("入力なし"), boxes.shown().back().title);
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 2, RowField::Stock));

    // A typed stock length and whether Enter accepts it.
    struct Case {
        const char* typed;
        bool accepted;
    };
    // An accepted value moves on to row 3's upper bound. A refused one keeps the focus with its
    // text selected, and the next iteration's selectAll replaces it either way.
    const Case cases[] = { { "3.0", false }, { "12.5", false }, { "4.3", false }, { "4.75", false }, { "4.5x", false },
        { "3.5", true }, { "4.0", true }, { "11.5", true }, { "12", true }, { "4.52", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        click(*window, 2, RowField::Stock);
        box(*window, 2, RowField::Stock)->selectAll();
        if (!c.accepted)
            boxes.expect(StockError);
        type(QString::fromUtf8(c.typed) + QStringLiteral("\n"));
        if (c.accepted) {
            EXPECT_EQ(QApplication::focusWidget(), box(*window, 3, RowField::End));
        } else {
            EXPECT_EQ(QStringLiteral("定尺エラー"), boxes.shown().back().title);
            EXPECT_EQ(QApplication::focusWidget(), box(*window, 2, RowField::Stock));
            EXPECT_TRUE(box(*window, 2, RowField::Stock)->hasSelectedText());
        }
    }
}

TEST_F(LunderRowEntryTest, FullWidthDigitsAreTakenAsTheirHalfWidthOnes)
{
    // Typed one by one, as an input method sends each key.
    click(*window, 1, RowField::End);
    // typeText sends each character as its own key, so each full-width digit must be mapped on its
    // own.
    testing::typeText(QStringLiteral("２５０"));
    EXPECT_EQ(QStringLiteral("250"), text(*window, 1, RowField::End));
    type(QStringLiteral("\n"));
    // Row 2 starts at 251, the mapped 250 plus one, so the mapping reaches the model and not only
    // the display.
    EXPECT_EQ(QStringLiteral("251"), text(*window, 2, RowField::Start));
    // The full-width point maps to "." the same way.
    testing::typeText(QStringLiteral("４．５"));
    EXPECT_EQ(QStringLiteral("4.5"), text(*window, 1, RowField::Stock));
    type(QStringLiteral("\n"));
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 2, RowField::End));

    // Committed by an input method as a whole: the same keys, one after another.
    QInputMethodEvent composing(QStringLiteral("１２５０"), {});
    QApplication::sendEvent(box(*window, 2, RowField::End), &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("１２５０"));
    QApplication::sendEvent(box(*window, 2, RowField::End), &committed);
    EXPECT_EQ(QStringLiteral("1250"), text(*window, 2, RowField::End));
    testing::typeText(QStringLiteral("０"));
    // A fifth digit brings in the separator at once, the same as with half-width keys.
    EXPECT_EQ(QStringLiteral("1,2500"), text(*window, 2, RowField::End));
    // Over a selected text, as after Tab: the composition takes the selection's place.
    box(*window, 2, RowField::End)->selectAll();
    QInputMethodEvent composingOver(QStringLiteral("３"), {});
    QApplication::sendEvent(box(*window, 2, RowField::End), &composingOver);
    QInputMethodEvent committedOver;
    committedOver.setCommitString(QStringLiteral("３０"));
    QApplication::sendEvent(box(*window, 2, RowField::End), &committedOver);
    EXPECT_EQ(QStringLiteral("30"), text(*window, 2, RowField::End));
    // The model holds the same "30" as the box, so the committed text went through the normal edit
    // path.
    EXPECT_EQ(QStringLiteral("30"), window->editor().rows().text(2, RowField::End));

    // The first lower bound is typed too, and full-width digits map there as well.
    click(*window, 1, RowField::Start);
    box(*window, 1, RowField::Start)->selectAll();
    testing::typeText(QStringLiteral("１"));
    EXPECT_EQ(QStringLiteral("1"), text(*window, 1, RowField::Start));
}

TEST_F(LunderRowEntryTest, TextThatIsNoNumberNeverStandsForZero)
{
    // Enter refuses it before the question that a 0 asks.
    click(*window, 1, RowField::End);
    boxes.expect(QStringLiteral("切寸法の「まで」の値は、0以上の整数でなくてはなりません。\r\r修正して下さい。"));
    type(QStringLiteral("x\n"));
    EXPECT_EQ(QStringLiteral("切寸法の「まで」の値・エラー"), boxes.shown().back().title);
    // The refused "x" stays in the box, selected, so the next keys replace it.
    EXPECT_EQ(QStringLiteral("x"), box(*window, 1, RowField::End)->selectedText());
    EXPECT_TRUE(highlighted(1, RowField::End));

    // Typing replaces the selected "x"; 300 is accepted and moves the focus to the stock box.
    type(QStringLiteral("300\n"));
    boxes.expect(StockError);
    type(QStringLiteral("x\n"));
    EXPECT_EQ(QStringLiteral("定尺エラー"), boxes.shown().back().title);
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 1, RowField::Stock));
    // Leaving the box keeps the text for the register to refuse; a 0.0 would ask for automatic calculation.
    click(*window, 2, RowField::End);
    EXPECT_EQ(QStringLiteral("x"), text(*window, 1, RowField::Stock));
    click(*window, 1, RowField::Stock);
    box(*window, 1, RowField::Stock)->selectAll();
    type(QStringLiteral("12"));
    // Leaving the box formats a valid stock length with one decimal, 12 as 12.0, while "x" above
    // stayed as typed.
    click(*window, 2, RowField::End);
    EXPECT_EQ(QStringLiteral("12.0"), text(*window, 1, RowField::Stock));
}

TEST_F(LunderRowEntryTest, TheFirstLowerBoundIsAWholeLength)
{
    click(*window, 1, RowField::Start);
    // Row 1's lower bound starts as 1 in the empty table; selectAll lets the typed text replace
    // it.
    box(*window, 1, RowField::Start)->selectAll();
    boxes.expect(test::FirstStartInvalid);
    type(QStringLiteral("1.5\n"));
    EXPECT_EQ(QStringLiteral("切寸法の「から」の値・エラー"), boxes.shown().back().title);
    EXPECT_EQ(MsgIcon::Critical, boxes.shown().back().icon);
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 1, RowField::Start));
    EXPECT_EQ(QStringLiteral("1.5"), box(*window, 1, RowField::Start)->selectedText());
    EXPECT_TRUE(highlighted(1, RowField::Start));

    boxes.expect(test::FirstStartMissing);
    // Backspace removes the selected "1.5", leaving the box empty so Enter gives the missing-value
    // message.
    testing::pressKey(Qt::Key_Backspace);
    type(QStringLiteral("\n"));
    EXPECT_EQ(QStringLiteral("入力なし"), boxes.shown().back().title);

    type(QStringLiteral("1000\n"));
    // 1000 is accepted and formatted as 1,000, and the guidance for the upper bound now quotes it.
    EXPECT_EQ(QStringLiteral("1,000"), text(*window, 1, RowField::Start));
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 1, RowField::End));
    EXPECT_FALSE(highlighted(1, RowField::Start));
    EXPECT_EQ(QStringLiteral("1,000から始まる切寸法の範囲をmm単位で入力して、Enterキーを押して下さい。"), guidance());
}

TEST_F(LunderRowEntryTest, KeysActWhereTheCaretIsAndAClickSelectsTheText)
{
    click(*window, 1, RowField::End);
    type(QStringLiteral("501"));
    // Two Left presses put the caret between 5 and 0, so Backspace removes the 5.
    testing::pressKey(Qt::Key_Left);
    testing::pressKey(Qt::Key_Left);
    testing::pressKey(Qt::Key_Backspace);
    EXPECT_EQ(QStringLiteral("01"), text(*window, 1, RowField::End));

    // The separator comes in before the key, which still lands between 2 and 5.
    box(*window, 1, RowField::End)->selectAll();
    type(QStringLiteral("1250"));
    testing::pressKey(Qt::Key_Left);
    testing::pressKey(Qt::Key_Left);
    type(QStringLiteral("3"));
    EXPECT_EQ(QStringLiteral("1,2350"), text(*window, 1, RowField::End));
    // Enter regroups the five digits by thousands, so 1,2350 as edited becomes 12,350.
    type(QStringLiteral("\n"));
    EXPECT_EQ(QStringLiteral("12,350"), text(*window, 1, RowField::End));
    type(QStringLiteral("6.5\n"));

    // A click into the box selects its text, as Tab does; a second click places the caret.
    RowBox* stock = box(*window, 1, RowField::Stock);
    QTest::mouseClick(stock, Qt::LeftButton, Qt::NoModifier, stock->rect().center());
    EXPECT_EQ(QApplication::focusWidget(), stock);
    EXPECT_EQ(QStringLiteral("6.5"), stock->selectedText());
    type(QStringLiteral("5"));
    EXPECT_EQ(QStringLiteral("5"), stock->text());
    QTest::mouseClick(stock, Qt::LeftButton, Qt::NoModifier, stock->rect().center());
    EXPECT_FALSE(stock->hasSelectedText());
}

TEST_F(LunderRowEntryTest, EnterMovesOnAcrossTheColumns)
{
    // Rows are laid out twenty to a column, so row 20 is the last row of the first column.
    click(*window, 20, RowField::Stock);
    type(QStringLiteral("4.5\n"));
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 21, RowField::End)); // first row of the second column
    // The last stock box: no register button to go to while no group is chosen.
    click(*window, 60, RowField::Stock);
    type(QStringLiteral("4.5\n"));
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 60, RowField::Stock));
    // The first lower bound can be typed; Enter goes on to its upper bound.
    click(*window, 1, RowField::Start);
    type(QStringLiteral("\n"));
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 1, RowField::End));
}

TEST_F(LunderRowEntryTest, AFocusMoveWhileABoxIsUpIsFollowedOnReturn)
{
    click(*window, 3, RowField::Stock);
    // The 0 is only typed. The Enter is given below through the entry directly, while another
    // widget is active.
    type(QStringLiteral("0"));
    // A real box takes the activation; the focus moves on while the window waits for it back.
    QWidget other;
    testing::showAndActivate(&other);
    boxes.expect(automaticQuestion(""), MsgAnswer::No);
    // The question is answered No while the window is inactive, and the entry's handling of this
    // Enter is expected to return false.
    EXPECT_FALSE(window->editor().entry().keyTyped(3, RowField::Stock, KeyEnter, false));
    testing::showAndActivate(window.get());
    // Once the window is active again, the focus lands where the No answer sent it, on row 4's
    // upper bound, and the selected row agrees.
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 4, RowField::End));
    EXPECT_EQ(4, window->editor().entry().selectedRow());
    EXPECT_EQ(QStringLiteral("0.0"), text(*window, 3, RowField::Stock)); // the stock box was left
}

TEST_F(LunderRowEntryTest, InsertAndDeleteBeforeAnyRowIsSelected)
{
    // 0 means no row is selected yet.
    EXPECT_EQ(0, window->editor().entry().selectedRow());
    // Delete with no selection still leaves row 1 as the empty table's first row, with lower bound
    // 1.
    button(*window, QStringLiteral("SSCmdDelete"))->click();
    EXPECT_EQ(RowTexts({ "1", "", "" }), row(*window, 1));
    EXPECT_EQ(0, window->editor().entry().selectedRow());
    button(*window, QStringLiteral("SSCmdInsert"))->click(); // a new first row
    EXPECT_EQ(RowTexts({ "1", "", "" }), row(*window, 1));
    // The insert also selects the new row and focuses its upper bound.
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 1, RowField::End));
    EXPECT_EQ(1, window->editor().entry().selectedRow());
}

// Group 1 (D10) with 60 stored rows, k*100-99 to k*100 at 4.5 m; group 2 (D22) with one.
class LunderInsertDeleteTest : public test::LunderWindowTest {
protected:
    void SetUp() override
    {
        LunderWindowTest::SetUp();
        std::vector<fixtures::CombinationRow> rows;
        for (int k = 1; k <= RowCapacity; ++k)
            rows.push_back({ "1", 10, k * 100 - 99, k * 100, 4500 });
        rows.push_back({ "2", 22, 1, 0, 0 });
        fixtures::buildCombinationDatabase(dbHost(), { .rows = rows });
        window = started();
        // Every test compares against these sixty rows, so the test stops here if they did not
        // load.
        ASSERT_EQ(RowTexts({ "5,901", "6,000", "4.5" }), row(*window, 60));
    }

    // The texts of all sixty rows, for before-and-after comparisons.
    std::vector<RowTexts> allRows()
    {
        std::vector<RowTexts> rows;
        for (int k = 1; k <= RowCapacity; ++k)
            rows.push_back(row(*window, k));
        return rows;
    }

    // Clicking a row's upper bound makes it the selected row for the insert and delete buttons.
    void select(int rowIndex) { click(*window, rowIndex, RowField::End); }
    // A mouse click on the button, so the button can take the focus as a user's click would; the
    // delete test checks that focus.
    void insert() { QTest::mouseClick(button(*window, QStringLiteral("SSCmdInsert")), Qt::LeftButton); }
    void remove() { QTest::mouseClick(button(*window, QStringLiteral("SSCmdDelete")), Qt::LeftButton); }

    std::unique_ptr<LunderWindow> window;
};

TEST_F(LunderInsertDeleteTest, AFilledLastRowIsNeverPushedOff)
{
    const std::vector<RowTexts> before = allRows();
    select(60);
    insert(); // no row after the last one
    EXPECT_EQ(before, allRows());
    // No message box is shown either, unlike the refused inserts below.
    EXPECT_TRUE(boxes.shown().empty());

    // Row 60 is filled, so an insert after any other row would push it off. It is refused with a
    // message; row 59 is the neighbour and row 10 a far row.
    for (const int selected : { 59, 10 }) {
        SCOPED_TRACE(selected);
        select(selected);
        boxes.expect(QStringLiteral("最後の行（６０行目）に取合せが入力されていますので、行を挿入できません。\r\r"
                                    "６０行目を削除してから挿入して下さい。"));
        insert();
        EXPECT_EQ(before, allRows());
    }

    // With the last row deleted, an insert after row 59 changes row 60 only.
    select(60);
    remove();
    EXPECT_EQ(RowTexts(), row(*window, 60));
    select(59);
    insert();
    // The new row 60 starts at 5,901, which is row 59's upper bound 5,900 plus one; its other
    // boxes are empty.
    EXPECT_EQ(RowTexts({ "5,901", "", "" }), row(*window, 60));
    for (int k = 1; k <= 59; ++k)
        EXPECT_EQ(before[k - 1], row(*window, k)) << k;
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 60, RowField::End));
}

TEST_F(LunderInsertDeleteTest, RowsMoveAndTakeTheirLowerBoundAgain)
{
    select(5);
    remove();
    EXPECT_EQ(RowTexts({ "401", "600", "4.5" }), row(*window, 5)); // row 4 ends at 400
    EXPECT_EQ(RowTexts({ "5,901", "6,000", "4.5" }), row(*window, 59));
    // Row 60 is empty because every later row moved up by one.
    EXPECT_EQ(RowTexts(), row(*window, 60));
    // After a delete, the focus stays on the delete button.
    EXPECT_EQ(QApplication::focusWidget(), button(*window, QStringLiteral("SSCmdDelete")));

    select(5); // upper bound 600
    insert();
    // The new row takes row 5's upper bound plus one, 601, as its lower bound.
    EXPECT_EQ(RowTexts({ "601", "", "" }), row(*window, 6));
    EXPECT_EQ(RowTexts({ "", "700", "4.5" }), row(*window, 7)); // follows once row 6 is entered
    EXPECT_EQ(RowTexts({ "5,901", "6,000", "4.5" }), row(*window, 60));
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 6, RowField::End));
    EXPECT_EQ(6, window->editor().entry().selectedRow());
    type(QStringLiteral("650\n"));
    // Entering 650 gives row 7 its lower bound, 651.
    EXPECT_EQ(QStringLiteral("651"), text(*window, 7, RowField::Start));

    select(1);
    remove();
    // Old row 2, 101 to 200, moves up and takes the first row's lower bound, 1.
    EXPECT_EQ(RowTexts({ "1", "200", "4.5" }), row(*window, 1));
}

} // namespace
} // namespace krm::stocklength
