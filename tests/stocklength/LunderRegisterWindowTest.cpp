#include "fixtures/CombinationDatabaseBuilder.h"
#include "forms/Panel3D.h"
#include "forms/QtEventPump.h"
#include "forms/UiMetrics.h"
#include "platform/EventPump.h"
#include "stocklength/CombinationDatabase.h"
#include "stocklength/DiameterColumn.h"
#include "tests/stocklength/LunderWindowTestSupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace krm::stocklength {
namespace {

using test::StoredTuple;
using testing::child;
using testing::pressKey;

const QString Registered35 = QStringLiteral("35 件の登録が出来ました。");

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
        button(window, QStringLiteral("SSCmdGroup%1").arg(group))->click();
    }

    // Replaces the text of a box as typing over it does.
    void retype(LunderWindow& window, int rowIndex, RowField field, const QString& keys)
    {
        click(window, rowIndex, field);
        box(window, rowIndex, field)->selectAll();
        type(keys);
    }

    QColor captionColour(LunderWindow& window, int group)
    {
        return button(window, QStringLiteral("SSCmdGroup%1").arg(group))->palette().color(QPalette::ButtonText);
    }

    QByteArray fileBytes() const { return tree.readFile(QStringLiteral("\\KRM\\DATA\\ZRTeijyaku.mdb")); }
};

TEST_F(LunderRegisterTest, AGroupWithoutRowsTakesTheRowsOnTheScreen)
{
    auto window = startedOnSamples();
    boxes.expect(notYetRegistered("２"));
    clickGroup(*window, 2);
    EXPECT_EQ(2, window->editor().selectedGroup());
    EXPECT_EQ(RowTexts({ "1", "300", "4.5" }), row(*window, 1)); // group 1's rows stay
    EXPECT_EQ(16.0, child<QLabel>(window.get(), QStringLiteral("LblFutosa4"))->font().pointSizeF());
    EXPECT_EQ(12.0, child<QLabel>(window.get(), QStringLiteral("LblFutosa0"))->font().pointSizeF());
    EXPECT_EQ(QStringLiteral("グループ未登録"), boxes.shown().back().title);

    boxes.expect(Registered35);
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
    auto below = started();
    EXPECT_EQ(1, below->editor().selectedGroup());
    EXPECT_EQ(RowTexts({ "1", "", "" }), row(*below, 1));
    EXPECT_TRUE(button(*below, QStringLiteral("SSCmdTouroku"))->isEnabled());
}

TEST_F(LunderRegisterTest, TheStoredStockLengthIsWhatTheCheckAccepted)
{
    auto window = startedOnSamples();
    retype(*window, 1, RowField::Stock, QStringLiteral("4.52"));
    retype(*window, 2, RowField::Stock, QStringLiteral("4.95"));
    click(*window, 3, RowField::End);
    boxes.expect(Registered35);
    pressKey(Qt::Key_F1);
    EXPECT_EQ(StoredTuple(1, "1", 16, 1, 300, 4500), storedRows(16).at(0));
    EXPECT_EQ(StoredTuple(1, "1", 16, 301, 350, 5000), storedRows(16).at(1));
    // The screen shows what went in, so nothing is left unsaved.
    EXPECT_EQ(QStringLiteral("4.5"), text(*window, 1, RowField::Stock));
    EXPECT_EQ(QStringLiteral("5.0"), text(*window, 2, RowField::Stock));
    boxes.expect(test::ExitQuestion, MsgAnswer::No);
    pressKey(Qt::Key_Escape);
}

TEST_F(LunderRegisterTest, ChangingTheGroupAsksAboutUnsavedRows)
{
    auto window = startedOnSamples();
    retype(*window, 1, RowField::Stock, QStringLiteral("5"));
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
    QTest::mouseClick(child<QLabel>(window.get(), QStringLiteral("ImgArrowR1")), Qt::LeftButton);
    EXPECT_TRUE(child<QWidget>(window.get(), QStringLiteral("LinSeparator1"))->isVisible());
    EXPECT_EQ(2, window->editor().groups().groupCount()); // nothing else changes before the rebuild

    boxes.expect(QStringLiteral("グループ分けを変更された場合には、それぞれのグループを\r\r"
                                "選択して登録処理を実行して下さい。(『登録（F1)』ボタン)"));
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
    column->blink();
    EXPECT_NE(opaque, d13->autoFillBackground());
    EXPECT_FALSE(d10->autoFillBackground());

    // Every border set: twelve groups of one diameter, each button 500 high.
    for (int border = 2; border <= 11; ++border) {
        if (!window->editor().screenBorders()[border])
            QTest::mouseClick(child<QLabel>(window.get(), QStringLiteral("ImgArrowR%1").arg(border)), Qt::LeftButton);
    }
    boxes.expectContaining(QStringLiteral("グループ分けを変更された場合には"));
    column->rebuildButton()->click();
    ASSERT_EQ(12, window->editor().groups().groupCount());
    EXPECT_EQ(twipsToPixels(500), column->groupButton(12)->height());
    EXPECT_EQ(twipsToPixels(480 + 11 * 500), column->groupButton(12)->y());
}

TEST_F(LunderRegisterTest, RegisterWithoutAChosenGroupNamesTheButtons)
{
    fixtures::buildCombinationDatabase(dbHost());
    auto window = started();
    retype(*window, 1, RowField::End, QStringLiteral("300\n4.5"));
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
    boxes.expect(test::UnsavedQuestion, MsgAnswer::Yes)
        .expect(QStringLiteral("グループ･ボタンがクリックされていません。\r\r"
                               "グループ･ボタン『１』から『２』の何れかをクリックして下さい。"));
    button(*window, QStringLiteral("SSCmdESC"))->click();
    EXPECT_TRUE(storedRows().empty());
}

TEST_F(LunderRegisterTest, RowChecksStopTheRegisterBeforeAnythingIsWritten)
{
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
        // A range without a stock length is refused, never dropped unseen.
        { "range without stock length",
            [&](LunderWindow& w) {
                click(w, 35, RowField::End);
                type(QStringLiteral("\n"));
                click(w, 36, RowField::End);
                type(QStringLiteral("4500"));
            },
            QStringLiteral("定尺が、入力されていません。\r\r"), QStringLiteral("入力なし"), 36, RowField::Stock },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = started();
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

TEST_F(LunderRegisterTest, AFailingRegisterChangesNothing)
{
    struct Case {
        const char* what;
        fixtures::CombinationSpec described;
        QString error;
    };
    const QString refused = QStringLiteral("入力規則に反する値があるため、変更できませんでした。");
    std::vector<fixtures::CombinationRow> stored = sampleFixtureRows({ 10, 13, 16, 19 }, "1");
    stored.push_back({ "2", 22, 1, 0, 0 });
    const Case cases[] = {
        { "an insert for D16", { .rows = stored, .refuseInsertFor = 16 },
            QStringLiteral("テーブル挿入エラー:") + refused },
        { "the delete for D13", { .rows = stored, .refuseDeleteFor = 13 },
            QStringLiteral("テーブル削除エラー:") + refused },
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
            const MessageBox& error = boxes.shown().at(boxes.shown().size() - 2);
            EXPECT_FALSE(error.title.has_value());
            EXPECT_EQ(MsgIcon::None, error.icon);
        }
        EXPECT_EQ(before, fileBytes());
        EXPECT_EQ(QColor(0, 0, 255), captionColour(*window, 1)); // not the red of a register
        EXPECT_EQ(loaded, window->editor().loaded().count());
        // The changes are still unsaved.
        boxes.expect(test::UnsavedQuestion, MsgAnswer::No).expect(test::ExitQuestion, MsgAnswer::No);
        pressKey(Qt::Key_Escape);
    }
}

TEST_F(LunderRegisterTest, ExitWithChangedRows)
{
    startedOnSamples().reset();
    LunderWindow* watched = nullptr;
    std::vector<RowTexts> atConfirmation;
    WatchingBoxes watching(boxes, [&](const MessageBox& shown) {
        if (shown.text == test::ExitQuestion && watched)
            atConfirmation = { row(*watched, 1), row(*watched, 40) };
    });
    LunderWindow window(watching, QtEventPump::factory());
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
        if (!m_meddled) {
            m_meddled = true;
            QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &m_window;
            for (const Qt::Key key : { Qt::Key_F1, Qt::Key_Escape }) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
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
    auto window = std::make_unique<LunderWindow>(boxes, [&] { return std::make_unique<MeddlingPump>(*meddled); });
    meddled = window.get();
    ASSERT_TRUE(window->startUp());
    testing::showAndActivate(window.get());
    retype(*window, 1, RowField::Stock, QStringLiteral("5"));
    boxes.expect(Registered35);
    pressKey(Qt::Key_F1);
    EXPECT_EQ(1, window->editor().selectedGroup());
    EXPECT_TRUE(boxes.allUsed());

    boxes.expect(notYetRegistered("２"));
    clickGroup(*window, 2);
    EXPECT_EQ(2, window->editor().selectedGroup());
    EXPECT_TRUE(storedRows(22).empty()); // the F1 sent during the load wrote nothing
}

} // namespace
} // namespace krm::stocklength
