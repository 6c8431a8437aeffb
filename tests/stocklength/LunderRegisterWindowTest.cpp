/*
 * Drives LunderWindow with real keys and clicks against a fixture combination database, checking
 * what registering a group with F1 writes, when it asks first and when it writes nothing. Message
 * boxes are scripted: boxes.expect queues each expected text with its answer, and boxes.shown()
 * records what appeared, for checks of title, icon and buttons. Each test builds the database,
 * starts a window through startedOnSamples() or started(), edits rows through retype, paste or
 * type, then compares storedRows() or the raw file bytes from fileBytes(). Group changes, Esc and
 * closing the window all pass through the same unsaved-change question before anything else
 * happens.
 */
#include "fixtures/CombinationDatabaseBuilder.h"
#include "forms/Panel3D.h"
#include "forms/QtEventPump.h"
#include "forms/UiMetrics.h"
#include "platform/EventPump.h"
#include "stocklength/CombinationDatabase.h"
#include "stocklength/DiameterColumn.h"
#include "tests/stocklength/LunderWindowTestSupport.h"
#include "tests/support/TestServices.h"

#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace krm::stocklength {
namespace {

using test::StoredTuple;
using testing::child;
using testing::pressKey;

// The count in this message is the number of rows registered per diameter: a three-row list gives
// "3 件".
const QString Registered35 = QStringLiteral("35 件の登録が出来ました。");

// Takes the group number as a full-width digit, as the window writes it in this message.
QString notYetRegistered(const char* fullWidthGroup)
{
    return QString::fromUtf8(fullWidthGroup)
        + QStringLiteral("グループは、まだ登録されていません。\r\r"
                         "『登録(F1)』をクリックすると、画面に表示されている取合せが登録されます。");
}

// The sample rows of one diameter as stored in a group.
std::vector<StoredTuple> sampleRows(int diameter, const char* group)
{
    std::vector<StoredTuple> rows;
    // The StoredTuple layout matches what storedRows() returns, so whole diameters can be compared
    // at once.
    for (const SampleRow& row : SampleRows)
        rows.emplace_back(1, QString::fromUtf8(group), diameter, row.from, row.to, row.stock);
    return rows;
}

std::vector<fixtures::CombinationRow> sampleFixtureRows(std::initializer_list<int> diameters, const char* group)
{
    std::vector<fixtures::CombinationRow> rows;
    for (const int diameter : diameters) {
        for (const SampleRow& row : SampleRows)
            rows.push_back({ QString::fromUtf8(group), diameter, row.from, row.to, row.stock });
    }
    return rows;
}

// Boxes that let a test look at the window each time one is shown, then answer as scripted.
class WatchingBoxes final : public MessageBoxes {
public:
    // The watcher runs before the scripted answer, while the box is still up, so a test can read
    // the window as it is when the box appears. The wrapped boxes are held by reference and must
    // outlive this object.
    WatchingBoxes(MessageBoxes& answers, std::function<void(const MessageBox&)> watch)
        : m_answers(answers)
        , m_watch(std::move(watch))
    {
    }
    MsgAnswer show(const MessageBox& box) override
    {
        m_watch(box);
        return m_answers.show(box);
    }

private:
    MessageBoxes& m_answers;
    std::function<void(const MessageBox&)> m_watch;
};

class LunderRegisterTest : public test::LunderWindowTest {
protected:
    void clickGroup(LunderWindow& window, int group)
    {
        // Group buttons are found by object name, numbered from 1.
        button(window, QStringLiteral("SSCmdGroup%1").arg(group))->click();
    }

    // Replaces the text of a box as typing over it does.
    void retype(LunderWindow& window, int rowIndex, RowField field, const QString& keys)
    {
        click(window, rowIndex, field);
        // Selecting everything first makes the typed keys replace the text instead of adding to
        // it.
        box(window, rowIndex, field)->selectAll();
        type(keys);
    }

    // Replaces the text of a box by the clipboard's, as its paste key does.
    void paste(LunderWindow& window, int rowIndex, RowField field, const QString& text)
    {
        click(window, rowIndex, field);
        box(window, rowIndex, field)->selectAll();
        QApplication::clipboard()->setText(text);
        pressKey(Qt::Key_V, Qt::ControlModifier);
        // Asserts the paste landed as given, so any later refusal comes from the register check
        // and not from the box filtering the paste.
        EXPECT_EQ(text, this->text(window, rowIndex, field));
    }

    QColor captionColour(LunderWindow& window, int group)
    {
        // After a register the caption turns red (255, 0, 0); after a failed one it stays blue.
        return button(window, QStringLiteral("SSCmdGroup%1").arg(group))->palette().color(QPalette::ButtonText);
    }

    QByteArray fileBytes() const { return tree.readFile(QStringLiteral("\\KRM\\DATA\\ZRTeijyaku.mdb")); }
};

TEST_F(LunderRegisterTest, AGroupWithoutRowsTakesTheRowsOnTheScreen)
{
    auto window = startedOnSamples();
    boxes.expect(notYetRegistered("２"));
    // Group 2 has no stored rows, so the window keeps group 1's rows on the screen to be
    // registered into group 2.
    clickGroup(*window, 2);
    EXPECT_EQ(2, window->editor().selectedGroup());
    EXPECT_EQ(RowTexts({ "1", "300", "4.5" }), row(*window, 1)); // group 1's rows stay
    // LblFutosa4 is the fifth diameter, D22, the first of group 2: the chosen group's labels grow
    // to 16 points while D10's drop back to 12.
    EXPECT_EQ(16.0, child<QLabel>(window.get(), QStringLiteral("LblFutosa4"))->font().pointSizeF());
    EXPECT_EQ(12.0, child<QLabel>(window.get(), QStringLiteral("LblFutosa0"))->font().pointSizeF());
    EXPECT_EQ(QStringLiteral("グループ未登録"), boxes.shown().back().title);

    boxes.expect(Registered35);
    // F1 writes the screen's rows to all eight diameters of group 2 and leaves group 1's stored
    // rows alone.
    pressKey(Qt::Key_F1);
    EXPECT_EQ(QStringLiteral("登録"), boxes.shown().back().title);
    EXPECT_EQ(MsgIcon::Information, boxes.shown().back().icon);
    for (const int diameter : { 22, 25, 29, 32, 35, 38, 41, 51 }) {
        SCOPED_TRACE(diameter);
        EXPECT_EQ(sampleRows(diameter, "2"), storedRows(diameter));
    }
    EXPECT_EQ(sampleRows(10, "1"), storedRows(10));
    EXPECT_EQ(QColor(255, 0, 0), captionColour(*window, 2));
    EXPECT_FALSE(window->editor().rowsChanged());

    // Rows only below D19: group 1 is chosen at start-up and has no rows yet.
    window.reset();
    QFile::remove(dbHost());
    fixtures::buildCombinationDatabase(
        dbHost(), { .rows = sampleFixtureRows({ 22, 25, 29, 32, 35, 38, 41, 51 }, "2") });
    boxes.expect(notYetRegistered("１"));
    // Group 1 has no stored rows here, so the window opens with a blank list whose first lower
    // bound is 1, and register stays enabled.
    auto below = started();
    EXPECT_EQ(1, below->editor().selectedGroup());
    EXPECT_EQ(RowTexts({ "1", "", "" }), row(*below, 1));
    EXPECT_TRUE(button(*below, QStringLiteral("SSCmdTouroku"))->isEnabled());
}

TEST_F(LunderRegisterTest, TheStoredStockLengthIsWhatTheCheckAccepted)
{
    auto window = startedOnSamples();
    // Stock 4.52 is kept as 4500 and 4.95 as 5000: the accepted value is what gets stored and
    // shown again.
    retype(*window, 1, RowField::Stock, QStringLiteral("4.52"));
    retype(*window, 2, RowField::Stock, QStringLiteral("4.95"));
    // Leaving the stock box commits the typed value before F1.
    click(*window, 3, RowField::End);
    boxes.expect(Registered35);
    pressKey(Qt::Key_F1);
    EXPECT_EQ(StoredTuple(1, "1", 16, 1, 300, 4500), storedRows(16).at(0));
    EXPECT_EQ(StoredTuple(1, "1", 16, 301, 350, 5000), storedRows(16).at(1));
    // The screen shows what went in, so nothing is left unsaved.
    EXPECT_EQ(QStringLiteral("4.5"), text(*window, 1, RowField::Stock));
    EXPECT_EQ(QStringLiteral("5.0"), text(*window, 2, RowField::Stock));
    // Only the exit question is expected, with no unsaved-change question, which shows nothing is
    // left changed.
    boxes.expect(test::ExitQuestion, MsgAnswer::No);
    pressKey(Qt::Key_Escape);
}

TEST_F(LunderRegisterTest, ChangingTheGroupAsksAboutUnsavedRows)
{
    auto window = startedOnSamples();
    retype(*window, 1, RowField::Stock, QStringLiteral("5"));
    // Answering Yes registers, and the window then stays on group 1 instead of going on to group
    // 2.
    boxes.expect(test::UnsavedQuestion, MsgAnswer::Yes).expect(Registered35);
    clickGroup(*window, 2);
    EXPECT_EQ(1, window->editor().selectedGroup()); // registered instead of changing the group
    EXPECT_EQ(StoredTuple(1, "1", 13, 1, 300, 5000), storedRows(13).front());

    // No: the stored rows come back, and nothing typed after them stays.
    retype(*window, 1, RowField::Stock, QStringLiteral("6"));
    retype(*window, 40, RowField::Stock, QStringLiteral("4.5"));
    boxes.expect(test::UnsavedQuestion, MsgAnswer::No).expect(notYetRegistered("２"));
    clickGroup(*window, 2);
    EXPECT_EQ(2, window->editor().selectedGroup());
    EXPECT_EQ(RowTexts({ "1", "300", "5.0" }), row(*window, 1));
    EXPECT_EQ(RowTexts(), row(*window, 40));
    EXPECT_FALSE(window->editor().rowsChanged());
}

TEST_F(LunderRegisterTest, RebuildingTheGroupsLeavesNoGroupChosen)
{
    auto window = startedOnSamples();
    auto* column = child<DiameterColumn>(window.get(), QStringLiteral("SSPanel2"));
    // ImgArrowR1 sets a border after D10 and shows its separator, but the groups keep their old
    // count until the rebuild.
    QTest::mouseClick(child<QLabel>(window.get(), QStringLiteral("ImgArrowR1")), Qt::LeftButton);
    EXPECT_TRUE(child<QWidget>(window.get(), QStringLiteral("LinSeparator1"))->isVisible());
    EXPECT_EQ(2, window->editor().groups().groupCount()); // nothing else changes before the rebuild

    boxes.expect(QStringLiteral("グループ分けを変更された場合には、それぞれのグループを\r\r"
                                "選択して登録処理を実行して下さい。(『登録（F1)』ボタン)"));
    // The rebuild leaves no group chosen, disables register, stops Timer1, returns the labels to
    // 12 points and moves focus to group button 1.
    column->rebuildButton()->click();
    EXPECT_EQ(QString(), boxes.shown().back().title);
    EXPECT_EQ(MsgIcon::Warning, boxes.shown().back().icon);
    EXPECT_EQ(3, window->editor().groups().groupCount());
    EXPECT_EQ(0, window->editor().selectedGroup());
    EXPECT_FALSE(button(*window, QStringLiteral("SSCmdTouroku"))->isEnabled());
    EXPECT_FALSE(child<QTimer>(window.get(), QStringLiteral("Timer1"))->isActive());
    EXPECT_EQ(12.0, child<QLabel>(window.get(), QStringLiteral("LblFutosa0"))->font().pointSizeF());
    EXPECT_EQ(QApplication::focusWidget(), column->groupButton(1));
    // F1 cannot write group 1's rows into the diameters that now carry its number.
    const QByteArray before = fileBytes();
    pressKey(Qt::Key_F1);
    EXPECT_EQ(before, fileBytes());

    // Group 2 is now D13 to D19: its first diameter's rows are shown, and its labels blink.
    clickGroup(*window, 2);
    EXPECT_EQ(2, window->editor().selectedGroup());
    EXPECT_TRUE(button(*window, QStringLiteral("SSCmdTouroku"))->isEnabled());
    auto* d13 = child<QLabel>(window.get(), QStringLiteral("LblFutosa1"));
    auto* d10 = child<QLabel>(window.get(), QStringLiteral("LblFutosa0"));
    const bool opaque = d13->autoFillBackground();
    // One blink turns D13's background fill over; D10, outside the chosen group, keeps none.
    column->blink();
    EXPECT_NE(opaque, d13->autoFillBackground());
    EXPECT_FALSE(d10->autoFillBackground());

    // Every border set: twelve groups of one diameter, each button 500 high.
    for (int border = 2; border <= 11; ++border) {
        // Borders are toggled, so only the unset ones are clicked to reach all eleven set.
        if (!window->editor().screenBorders()[border])
            QTest::mouseClick(child<QLabel>(window.get(), QStringLiteral("ImgArrowR%1").arg(border)), Qt::LeftButton);
    }
    boxes.expectContaining(QStringLiteral("グループ分けを変更された場合には"));
    column->rebuildButton()->click();
    ASSERT_EQ(12, window->editor().groups().groupCount());
    EXPECT_EQ(twipsToPixels(500), column->groupButton(12)->height());
    // The twelfth button sits at 480 + 11 × 500 = 5980 twips and is 500 high.
    EXPECT_EQ(twipsToPixels(480 + 11 * 500), column->groupButton(12)->y());
}

TEST_F(LunderRegisterTest, RegisterWithoutAChosenGroupNamesTheButtons)
{
    fixtures::buildCombinationDatabase(dbHost());
    auto window = started();
    // The newline moves from the upper bound to the stock box, so this fills both of row 1.
    retype(*window, 1, RowField::End, QStringLiteral("300\n4.5"));
    // With no group chosen, saving before the exit turns into a message naming the buttons to
    // click, and the window stays open with focus on button 1.
    boxes.expect(test::UnsavedQuestion, MsgAnswer::Yes)
        .expect(
            QStringLiteral("グループ･ボタンがクリックされていません。\r\rグループ･ボタン『１』をクリックして下さい。"));
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QStringLiteral("グループ選択なし"), boxes.shown().back().title);
    EXPECT_EQ(QApplication::focusWidget(), button(*window, QStringLiteral("SSCmdGroup1")));

    QTest::mouseClick(child<QLabel>(window.get(), QStringLiteral("ImgArrowR4")), Qt::LeftButton);
    boxes.expectContaining(QStringLiteral("グループ分けを変更された場合には"));
    child<DiameterColumn>(window.get(), QStringLiteral("SSPanel2"))->rebuildButton()->click();
    // After the rebuild there are two groups, so the message names buttons 1 to 2.
    boxes.expect(test::UnsavedQuestion, MsgAnswer::Yes)
        .expect(QStringLiteral("グループ･ボタンがクリックされていません。\r\r"
                               "グループ･ボタン『１』から『２』の何れかをクリックして下さい。"));
    // The window's Esc button goes through the same path as the key.
    button(*window, QStringLiteral("SSCmdESC"))->click();
    EXPECT_TRUE(storedRows().empty());
}

TEST_F(LunderRegisterTest, RowChecksStopTheRegisterBeforeAnythingIsWritten)
{
    // Builds the sample database once and closes its window; every case opens a fresh window on
    // the same unchanged file.
    startedOnSamples().reset();
    const QByteArray before = fileBytes();
    struct Case {
        const char* what;
        std::function<void(LunderWindow&)> edit;
        QString message;
        QString title;
        int row;
        RowField field;
    };
    const Case cases[] = {
        { "lower bound not following", [&](LunderWindow& w) { retype(w, 1, RowField::End, QStringLiteral("310")); },
            QStringLiteral("切寸法の「から」の値が、前の「まで」の値+1になっていません。\r\r"
                           "前の「まで」の値を修正して下さい。\r\r"
                           "（前の「まで」でEnterキーを押すと、「から」の値は連動します。）"),
            QStringLiteral("切寸法の「から」の値エラー"), 1, RowField::End },
        { "upper bound below lower bound",
            [&](LunderWindow& w) { retype(w, 15, RowField::End, QStringLiteral("900")); },
            QStringLiteral("「まで」の値を修正して下さい。"), QStringLiteral("切寸法の「まで」の値エラー"), 15,
            RowField::End },
        { "0.0 beside a blank upper bound",
            [&](LunderWindow& w) {
                // Enter in row 35's blank upper bound, then passing through row 36's stock box,
                // leaves 0.0 there beside a blank upper bound.
                click(w, 35, RowField::End);
                type(QStringLiteral("\n"));
                click(w, 36, RowField::Stock);
                click(w, 37, RowField::End);
            },
            QStringLiteral("切寸法の「まで」の値が設定されていませんが、\r\r定尺の値が設定されています。\r\r"
                           "切寸法と定尺を組み合わせて設定して下さい。"),
            QStringLiteral("切寸法の「まで」･未設定"), 36, RowField::End },
        { "stock length off the steps", [&](LunderWindow& w) { retype(w, 2, RowField::Stock, QStringLiteral("4.3")); },
            QStringLiteral("入力された定尺は、不正です。\r\r修正して下さい。"), QStringLiteral("定尺エラー"), 2,
            RowField::Stock },
        // Text that is no number is refused, never registered as 0 (automatic calculation).
        { "x in row 1's stock box", [&](LunderWindow& w) { retype(w, 1, RowField::Stock, QStringLiteral("x")); },
            QStringLiteral("入力された定尺は、不正です。\r\r修正して下さい。"), QStringLiteral("定尺エラー"), 1,
            RowField::Stock },
        { "abc pasted into a stock box", [&](LunderWindow& w) { paste(w, 3, RowField::Stock, QStringLiteral("abc")); },
            QStringLiteral("入力された定尺は、不正です。\r\r修正して下さい。"), QStringLiteral("定尺エラー"), 3,
            RowField::Stock },
        { "full-width digits pasted into the last upper bound",
            [&](LunderWindow& w) { paste(w, 35, RowField::End, QStringLiteral("４２５０")); },
            QStringLiteral("切寸法の「まで」の値は、0以上の整数でなくてはなりません。\r\r修正して下さい。"),
            QStringLiteral("切寸法の「まで」の値・エラー"), 35, RowField::End },
        { "a sign pasted into an upper bound",
            [&](LunderWindow& w) { paste(w, 5, RowField::End, QStringLiteral("-500")); },
            QStringLiteral("切寸法の「まで」の値は、0以上の整数でなくてはなりません。\r\r修正して下さい。"),
            QStringLiteral("切寸法の「まで」の値・エラー"), 5, RowField::End },
        // A range without a stock length is refused, never dropped unseen.
        { "range without stock length",
            [&](LunderWindow& w) {
                click(w, 35, RowField::End);
                type(QStringLiteral("\n"));
                click(w, 36, RowField::End);
                type(QStringLiteral("4500"));
            },
            QStringLiteral("定尺が、入力されていません。\r\r"), QStringLiteral("入力なし"), 36, RowField::Stock },
        // The first lower bound is given by hand: a blank would leave lengths from 1 on without a stock length.
        { "first lower bound blank",
            [&](LunderWindow& w) {
                // Typing an empty string leaves the text selected; the backspace is what clears
                // it.
                retype(w, 1, RowField::Start, QString());
                pressKey(Qt::Key_Backspace);
            },
            test::FirstStartMissing, QStringLiteral("入力なし"), 1, RowField::Start },
        { "first lower bound abc", [&](LunderWindow& w) { retype(w, 1, RowField::Start, QStringLiteral("abc")); },
            test::FirstStartInvalid, QStringLiteral("切寸法の「から」の値・エラー"), 1, RowField::Start },
        { "first lower bound -100", [&](LunderWindow& w) { retype(w, 1, RowField::Start, QStringLiteral("-100")); },
            test::FirstStartInvalid, QStringLiteral("切寸法の「から」の値・エラー"), 1, RowField::Start },
        { "first lower bound 1.5", [&](LunderWindow& w) { retype(w, 1, RowField::Start, QStringLiteral("1.5")); },
            test::FirstStartInvalid, QStringLiteral("切寸法の「から」の値・エラー"), 1, RowField::Start },
        { "first lower bound 2.5", [&](LunderWindow& w) { retype(w, 1, RowField::Start, QStringLiteral("2.5")); },
            test::FirstStartInvalid, QStringLiteral("切寸法の「から」の値・エラー"), 1, RowField::Start },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = started();
        // Each case must stop at the check: a critical box, the faulty row selected, its text
        // fully selected, its box coloured (255, 224, 192) and the file unchanged.
        c.edit(*window);
        boxes.expect(c.message);
        pressKey(Qt::Key_F1);
        EXPECT_EQ(c.title, boxes.shown().back().title);
        EXPECT_EQ(MsgIcon::Critical, boxes.shown().back().icon);
        EXPECT_EQ(c.row, window->editor().entry().selectedRow());
        EXPECT_EQ(text(*window, c.row, c.field), box(*window, c.row, c.field)->selectedText());
        EXPECT_EQ(QColor(255, 224, 192), box(*window, c.row, c.field)->palette().color(QPalette::Base));
        EXPECT_EQ(before, fileBytes());
    }
}

TEST_F(LunderRegisterTest, AListEndingInAnAutomaticRowRegistersAgainAsItIs)
{
    std::vector<fixtures::CombinationRow> rows;
    for (const int diameter : { 10, 13, 16, 19 }) {
        rows.push_back({ "1", diameter, 1, 300, 4500 });
        rows.push_back({ "1", diameter, 301, 2000, 0 });
        rows.push_back({ "1", diameter, 2001, 0, 0 });
    }
    rows.push_back({ "2", 22, 1, 0, 5000 });
    fixtures::buildCombinationDatabase(dbHost(), { .rows = rows });
    // Stock 0 is stored for automatic calculation; the whole table is kept to compare after
    // registering it unchanged.
    const std::vector<StoredTuple> stored = storedRows();
    auto window = started();
    // A stored 0 shows as a blank stock box.
    EXPECT_EQ(RowTexts({ "301", "2,000", "" }), row(*window, 2));
    EXPECT_EQ(RowTexts({ "2,001", "0", "" }), row(*window, 3));

    const QString registered3 = QStringLiteral("3 件の登録が出来ました。");
    boxes.expect(registered3);
    pressKey(Qt::Key_F1);
    EXPECT_EQ(stored, storedRows());
    boxes.expect(test::ExitQuestion, MsgAnswer::No); // nothing changed
    pressKey(Qt::Key_Escape);

    // One stock length changed: only that one changes in the table.
    retype(*window, 1, RowField::Stock, QStringLiteral("5"));
    click(*window, 2, RowField::End);
    boxes.expect(registered3);
    pressKey(Qt::Key_F1);
    std::vector<StoredTuple> expected = stored;
    for (StoredTuple& tuple : expected) {
        // Tuple element 2 is the diameter, 3 the lower bound and 5 the stock: only group 1's first
        // rows take 5000, and D22 stays.
        if (std::get<2>(tuple) != 22 && std::get<3>(tuple) == 1)
            std::get<5>(tuple) = 5000;
    }
    EXPECT_EQ(expected, storedRows());

    // Enter in the blank stands for the 0 it shows.
    click(*window, 2, RowField::Stock);
    // After No, focus still moves on to row 3's upper bound.
    boxes.expect(QStringLiteral("301以上の切寸法を自動計算による定尺に設定しますか？"), MsgAnswer::No);
    type(QStringLiteral("\n"));
    EXPECT_EQ(QApplication::focusWidget(), box(*window, 3, RowField::End));

    // A row inserted above keeps the blank with its row.
    click(*window, 1, RowField::End);
    // Inserting with row 1's upper bound focused puts the new row below row 1, pushing the old
    // rows down.
    QTest::mouseClick(button(*window, QStringLiteral("SSCmdInsert")), Qt::LeftButton);
    type(QStringLiteral("1000\n4.5\n"));
    // The pushed row's lower bound follows the typed 1000 as 1,001.
    EXPECT_EQ(RowTexts({ "1,001", "2,000", "0.0" }), row(*window, 3)); // the stock box was passed through
    click(*window, 4, RowField::End);
    EXPECT_EQ(RowTexts({ "2,001", "0", "" }), row(*window, 4));
    boxes.expect(QStringLiteral("4 件の登録が出来ました。"));
    pressKey(Qt::Key_F1);
    // The automatic last row keeps its 0 bounds and stock, making four rows for D16.
    EXPECT_EQ(StoredTuple(1, "1", 16, 2001, 0, 0), storedRows(16).back());
    EXPECT_EQ(4u, storedRows(16).size());

    // Typed into and left blank, it is a stock length left out.
    const QByteArray before = fileBytes();
    // Typing and then deleting in the stock box turns the stored automatic 0 into a missing stock
    // length.
    retype(*window, 4, RowField::Stock, QStringLiteral("5"));
    pressKey(Qt::Key_Backspace);
    boxes.expect(test::StockMissing);
    pressKey(Qt::Key_F1);
    EXPECT_EQ(before, fileBytes());
}

// D10 to D19 with 70 rows each, k*100-99 to k*100 at 4.5 m; D22 with one.
TEST_F(LunderRegisterTest, RowsBeyondTheScreenGoOnlyWhenTheUserSaysSo)
{
    // Seventy rows exceed the 60 the screen holds; row k spans k × 100 − 99 to k × 100.
    constexpr int Stored = 70;
    std::vector<fixtures::CombinationRow> rows;
    for (const int diameter : { 10, 13, 16, 19 }) {
        for (int k = 1; k <= Stored; ++k)
            rows.push_back({ "1", diameter, k * 100 - 99, k * 100, 4500 });
    }
    rows.push_back({ "2", 22, 1, 0, 5000 });
    fixtures::buildCombinationDatabase(dbHost(), { .rows = rows });
    const QByteArray before = fileBytes();
    const QString diameterLines = QStringLiteral("　D10：70 件\r　D13：70 件\r　D16：70 件\r　D19：70 件\r");
    boxes.expect(QStringLiteral("取合せが、画面に表示できる 60 件を超えて登録されています。\r\r") + diameterLines
        + QStringLiteral("\r61 件目からの取合せは、表示されていません。"));
    auto window = started();
    EXPECT_EQ(QStringLiteral("表示できない取合せ"), boxes.shown().back().title);
    EXPECT_EQ(MsgIcon::Warning, boxes.shown().back().icon);
    // Row 60 is k = 60: 5,901 to 6,000.
    EXPECT_EQ(RowTexts({ "5,901", "6,000", "4.5" }), row(*window, 60));
    // loaded() still holds all 70 rows even though only 60 are shown.
    EXPECT_EQ(Stored, window->editor().loaded().count());

    const QString question = QStringLiteral("画面に表示されていない取合せ（61 件目から）があります。\r\r")
        + diameterLines
        + QStringLiteral("\r『登録』を行うと、表示されていない取合せは削除されます。\r\r登録しますか？");
    boxes.expect(question, MsgAnswer::No);
    pressKey(Qt::Key_F1);
    EXPECT_EQ(MsgButtons::YesNo, boxes.shown().back().buttons);
    // The default is button 1, the No answer, so a plain Enter does not drop the hidden rows.
    EXPECT_EQ(1, boxes.shown().back().defaultButton); // いいえ
    EXPECT_EQ(before, fileBytes());

    // Through the unsaved-change question as well.
    retype(*window, 60, RowField::Stock, QStringLiteral("5"));
    click(*window, 1, RowField::End);
    // The unsaved-change Yes reaches the same question about hidden rows, and No there keeps the
    // window open and writes nothing.
    boxes.expect(test::UnsavedQuestion, MsgAnswer::Yes).expect(question, MsgAnswer::No);
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(before, fileBytes());

    boxes.expect(question, MsgAnswer::Yes).expect(QStringLiteral("60 件の登録が出来ました。"));
    pressKey(Qt::Key_F1);
    for (const int diameter : { 10, 13, 16, 19 }) {
        SCOPED_TRACE(diameter);
        const std::vector<StoredTuple> now = storedRows(diameter);
        ASSERT_EQ(60u, now.size());
        // Rows 61 to 70 are gone, and row 60 carries the stock of 5 typed above.
        EXPECT_EQ(StoredTuple(1, "1", diameter, 5901, 6000, 5000), now.back());
    }
    EXPECT_EQ(std::vector<StoredTuple>({ { 1, "2", 22, 1, 0, 5000 } }), storedRows(22));
    // All of it fits now: no warning.
    clickGroup(*window, 2);
    clickGroup(*window, 1);
    EXPECT_EQ(60, window->editor().loaded().count());
}

TEST_F(LunderRegisterTest, RowsThatCannotBeReadAreNotRegisteredOver)
{
    fixtures::buildCombinationDatabase(dbHost(), { .rows = sampleFixtureRows({ 10, 13, 16, 19 }, "1") });
    // The index is damaged: the groups still read, the rows of a diameter do not.
    {
        db::Database database = db::Database::open(dbHost());
        // Page numbers start at 1, so the index's root page begins at (page − 1) × page size in
        // the file.
        const qint64 pageSize = database.query(QStringLiteral("PRAGMA page_size")).at(0, 0).integer();
        const qint64 indexPage
            = database.query(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE type = 'index'"))
                  .at(0, 0)
                  .integer();
        database.close();
        QFile file(dbHost());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((indexPage - 1) * pageSize));
        // Overwriting only the index page keeps the group query readable while reading a
        // diameter's rows fails.
        file.write(QByteArray(int(pageSize), '\xee'));
    }
    const QByteArray before = fileBytes();
    boxes.expectContaining(QStringLiteral("エラー番号＝"));
    auto window = started();
    EXPECT_EQ(QStringLiteral("データベース・エラー"), boxes.shown().back().title);
    // A failed load leaves no group chosen and register disabled, so the F1 below writes nothing
    // and shows no box.
    EXPECT_EQ(0, window->editor().selectedGroup());
    EXPECT_FALSE(button(*window, QStringLiteral("SSCmdTouroku"))->isEnabled());
    EXPECT_EQ(12.0, child<QLabel>(window.get(), QStringLiteral("LblFutosa0"))->font().pointSizeF());
    pressKey(Qt::Key_F1);

    // Nor through the unsaved-change question.
    retype(*window, 1, RowField::End, QStringLiteral("300\n4.5"));
    boxes.expect(test::UnsavedQuestion, MsgAnswer::Yes)
        .expect(QStringLiteral("グループ･ボタンがクリックされていません。\r\r"
                               "グループ･ボタン『１』から『２』の何れかをクリックして下さい。"));
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(before, fileBytes());
    boxes.expect(test::UnsavedQuestion, MsgAnswer::No).expect(test::ExitQuestion, MsgAnswer::No);
    pressKey(Qt::Key_Escape);
}

TEST_F(LunderRegisterTest, AFailingRegisterChangesNothing)
{
    const db::FaultFixtureTriggers faults;
    struct Case {
        const char* what;
        fixtures::CombinationSpec described;
        QString error;
    };
    // The refusal text is shown after an insert or delete heading, in a box with no title and no
    // icon.
    const QString refused = QStringLiteral("入力規則に反する値があるため、変更できませんでした。");
    std::vector<fixtures::CombinationRow> stored = sampleFixtureRows({ 10, 13, 16, 19 }, "1");
    // D22 with stock 0 keeps group 2 present in every case.
    stored.push_back({ "2", 22, 1, 0, 0 });
    const Case cases[] = {
        { "an insert for D16", { .rows = stored, .refuseInsertFor = 16 },
            QStringLiteral("テーブル挿入エラー:\r") + refused },
        { "the delete for D13", { .rows = stored, .refuseDeleteFor = 13 },
            QStringLiteral("テーブル削除エラー:\r") + refused },
        { "nothing complete to write", { .rows = { { "1", 10, 1, 300, 4500 }, { "2", 22, 1, 0, 0 } } }, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dbHost());
        fixtures::buildCombinationDatabase(dbHost(), c.described);
        const QByteArray before = fileBytes();
        auto window = started();
        const int loaded = window->editor().loaded().count();
        if (c.error.isEmpty()) {
            // Deleting the only row leaves a blank first row, so there is nothing complete to
            // write and only the register-failed box appears.
            click(*window, 1, RowField::End);
            QTest::mouseClick(button(*window, QStringLiteral("SSCmdDelete")), Qt::LeftButton);
            ASSERT_EQ(RowTexts({ "1", "", "" }), row(*window, 1));
        } else {
            retype(*window, 1, RowField::Stock, QStringLiteral("5"));
            boxes.expect(c.error);
        }
        boxes.expect(test::NotRegistered);
        pressKey(Qt::Key_F1);
        EXPECT_EQ(QStringLiteral("登録エラー"), boxes.shown().back().title);
        if (!c.error.isEmpty()) {
            // The error box comes just before the final register-failed box.
            const MessageBox& error = boxes.shown().at(boxes.shown().size() - 2);
            EXPECT_FALSE(error.title.has_value());
            EXPECT_EQ(MsgIcon::None, error.icon);
        }
        EXPECT_EQ(before, fileBytes());
        EXPECT_EQ(QColor(0, 0, 255), captionColour(*window, 1)); // not the red of a register
        // A failed register reloads nothing, so the loaded count is as at start-up.
        EXPECT_EQ(loaded, window->editor().loaded().count());
        // The changes are still unsaved.
        boxes.expect(test::UnsavedQuestion, MsgAnswer::No).expect(test::ExitQuestion, MsgAnswer::No);
        pressKey(Qt::Key_Escape);
    }
}

TEST_F(LunderRegisterTest, ExitWithChangedRows)
{
    startedOnSamples().reset();
    // Set after the window is built; the watcher checks it so a box shown before then reads
    // nothing.
    LunderWindow* watched = nullptr;
    std::vector<RowTexts> atConfirmation;
    WatchingBoxes watching(boxes, [&](const MessageBox& shown) {
        if (shown.text == test::ExitQuestion && watched)
            atConfirmation = { row(*watched, 1), row(*watched, 40) };
    });
    LunderWindow window(testing::windowServices(watching));
    watched = &window;
    ASSERT_TRUE(window.startUp());
    testing::showAndActivate(&window);
    QSignalSpy ended(&window, &LunderWindow::ended);

    // No: the stored rows are back before the exit is confirmed, and stay when it is not.
    retype(window, 40, RowField::Stock, QStringLiteral("4.5"));
    // Out of row 40 before its box is emptied: an empty stock box left behind would show 0.0.
    retype(window, 1, RowField::Stock, QStringLiteral("5"));
    boxes.expect(test::UnsavedQuestion, MsgAnswer::No).expect(test::ExitQuestion, MsgAnswer::No);
    pressKey(Qt::Key_Escape);
    // The rows are already restored when the exit question appears, and they stay restored after
    // No.
    EXPECT_EQ(std::vector<RowTexts>({ { "1", "300", "4.5" }, {} }), atConfirmation);
    EXPECT_EQ(RowTexts({ "1", "300", "4.5" }), row(window, 1));
    EXPECT_EQ(RowTexts(), row(window, 40));
    EXPECT_TRUE(window.isVisible());

    // Yes: the rows are registered and the window stays; the next Esc finds nothing changed.
    retype(window, 1, RowField::Stock, QStringLiteral("5"));
    boxes.expect(test::UnsavedQuestion, MsgAnswer::Yes).expect(Registered35);
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(StoredTuple(1, "1", 19, 1, 300, 5000), storedRows(19).front());

    // A close request runs the same exit.
    boxes.expect(test::ExitQuestion, MsgAnswer::No);
    // close() asks the same exit question; No keeps the window visible and Yes hides it, emitting
    // ended once.
    window.close();
    EXPECT_TRUE(window.isVisible());
    boxes.expect(test::ExitQuestion, MsgAnswer::Yes);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(1, ended.count());
}

// A pump that, at its first turn, tries what a person might do in the middle of the action.
class MeddlingPump final : public EventPump {
public:
    explicit MeddlingPump(LunderWindow& window)
        : m_window(window)
    {
    }
    void pump() override
    {
        // Meddles only at the first turn of each pump, then always runs the real pump.
        if (!m_meddled) {
            m_meddled = true;
            // Falls back to the window itself when no widget has focus.
            QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &m_window;
            for (const Qt::Key key : { Qt::Key_F1, Qt::Key_Escape }) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                // Sends F1 and Esc, then clicks group 2, as a user might during a register or
                // load.
                QApplication::sendEvent(focused, &press);
            }
            if (auto* group = m_window.findChild<QPushButton*>(QStringLiteral("SSCmdGroup2")))
                QTest::mouseClick(group, Qt::LeftButton);
        }
        m_real.pump();
    }

private:
    LunderWindow& m_window;
    QtEventPump m_real;
    bool m_meddled = false;
};

TEST_F(LunderRegisterTest, NoInputReachesTheWindowDuringARegisterOrALoad)
{
    startedOnSamples().reset();
    LunderWindow* meddled = nullptr;
    auto window = std::make_unique<LunderWindow>(testing::windowServices(boxes, testing::userSettings(),
        testing::noPrinters(), systemClock(), [&] { return std::make_unique<MeddlingPump>(*meddled); }));
    meddled = window.get();
    ASSERT_TRUE(window->startUp());
    testing::showAndActivate(window.get());
    retype(*window, 1, RowField::Stock, QStringLiteral("5"));
    boxes.expect(Registered35);
    pressKey(Qt::Key_F1);
    EXPECT_EQ(1, window->editor().selectedGroup());
    // allUsed shows the meddling F1 and Esc raised no box of their own during the register.
    EXPECT_TRUE(boxes.allUsed());

    boxes.expect(notYetRegistered("２"));
    clickGroup(*window, 2);
    EXPECT_EQ(2, window->editor().selectedGroup());
    // The load of group 2 pumps events too; D22 still has no rows, so that meddling F1 wrote
    // nothing.
    EXPECT_TRUE(storedRows(22).empty()); // the F1 sent during the load wrote nothing
}

} // namespace
} // namespace krm::stocklength
