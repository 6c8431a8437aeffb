// The selection window offscreen: its start, the boxes' keys and filters, the honorific, F1, F2, Esc and the
// label information window, printing on recording printers.

#include "customerprint/CustomerSelectionWindow.h"
#include "customerprint/LabelInfoWindow.h"
#include "db/Database.h"
#include "family/NumberBox.h"
#include "fixtures/FixtureTables.h"
#include "fixtures/RegistryBuilder.h"
#include "platform/SettingsStore.h"
#include "tests/support/RecordingPrinterDevices.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TestServices.h"
#include "tests/support/WindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace krm::customerprint {
namespace {

using namespace krm::testing;

// The texts the MSGB label must show while the start box, the end box, a number box or the label
// button has the focus.
const QString StartGuidance = QStringLiteral("開始 取引先Noを入力して下さい。　↓ または↑ キーでNoを選択できます");
const QString EndGuidance = QStringLiteral("終了 取引先Noを入力して下さい。　↓ または↑ キーでNoを選択できます");
const QString NumberGuidance
    = QStringLiteral("宛名印刷したい取引先Noを入力して下さい。　↓ または↑ キーでNoを選択できます");
const QString ButtonGuidance = QStringLiteral("準備ができたら、印刷開始(F1)をクリックするか　Enter　を押して下さい");

// Calls back at the first paint of a widget.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget* widget, std::function<void()> onPaint)
        : m_onPaint(std::move(onPaint))
    {
        widget->installEventFilter(this);
    }

    // The callback fires only on the first Paint event. The filter is removed and the callback is
    // taken out with exchange before it runs, so a paint during the callback cannot call it again.
    // Returning false lets the paint go on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_onPaint) {
            watched->removeEventFilter(this);
            std::exchange(m_onPaint, nullptr)();
        }
        return false;
    }

private:
    // Empty once called, which also stops any later event from calling it.
    std::function<void()> m_onPaint;
};

// Window fixture on recording printers. The Office queue is the default printer and the second
// queue is the tally printer.
class CustomerSelectionWindowTest : public ::testing::Test {
protected:
    // Both variables are removed so the printer list comes from the recording devices, not from
    // the environment.
    CustomerSelectionWindowTest()
    {
        env.unset("KRM_PDF_PRINTERS");
        env.unset("KRM_SYSTEM_PRINTERS");
    }

    // The same customers in the registry and in the customer database: codes 1 to count, and those given.
    void office(int count, const std::vector<int>& more = {})
    {
        std::vector<fixtures::Customer> customers;
        for (int code = 1; code <= count; ++code)
            customers.push_back({ code, QStringLiteral("取引先%1").arg(code), "100-0001", "東京都", "", "03", "03" });
        for (int code : more)
            customers.push_back({ code, QStringLiteral("取引先%1").arg(code) });
        fixtures::buildRegistry(tree.host("\\KRM\\DATA\\BEXLIN.MDB"), { .customers = customers });
        // This is the path that the customer database's open-failure message names.
        db::Database kyaku = fixtures::createDatabaseFile(tree.host("c:\\KRM\\Data\\Kyaku.mdb"));
        fixtures::createCustomerTable(kyaku, customers);
    }

    // The window as the program starts it.
    std::unique_ptr<CustomerSelectionWindow> started()
    {
        // startUp runs before showAsMainWindow, in the same order the lock test uses.
        // showAndActivate then makes the window active, so the simulated keys go to its focus
        // widget.
        auto window = std::make_unique<CustomerSelectionWindow>(windowServices(boxes, settings, devices));
        window->startUp();
        window->showAsMainWindow();
        showAndActivate(window.get());
        return window;
    }

    QString kyakuHost() { return tree.host("c:\\KRM\\Data\\Kyaku.mdb"); }

    NumberBox* box(CustomerSelectionWindow& window, const QString& name) { return child<NumberBox>(&window, name); }
    QString guidance(CustomerSelectionWindow& window) { return child<QLabel>(&window, "MSGB")->text(); }
    // Null until a run has opened the tally printer. The Esc test relies on this to show that
    // nothing was printed.
    RecordingPrinterSurface* tally() { return devices.surface("EPSON VP-4200"); }

    TempDriveTree tree;
    ScopedEnvironment env;
    IniSettingsStore settings;
    ScriptedMessageBoxes boxes;
    RecordingPrinterDevices devices { { "Office", "EPSON VP-4200" }, "Office" };
};

TEST_F(CustomerSelectionWindowTest, StartsWithTheFirstCustomerAndTheDefaultBoxes)
{
    office(5);
    auto window = started();
    saveScreenshot(window.get(), QStringLiteral("halvprt-selection"));
    EXPECT_EQ(window->windowTitle(), "取引先選択");
    // The start box holds the first customer's code written with three digits. The end box and the
    // twelve number boxes, KKYKtxt0 to KKYKtxt11, start empty.
    EXPECT_EQ(box(*window, "SKYKtxt")->text(), "001");
    EXPECT_EQ(box(*window, "EKYKtxt")->text(), "");
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(box(*window, QStringLiteral("KKYKtxt%1").arg(i))->text(), "");
    EXPECT_EQ(child<QComboBox>(window.get(), "KeisyouCMB")->currentText(), "御中");
    EXPECT_EQ(window->printing().keisyou(), "御中");
    EXPECT_EQ(window->picker().currentRow(), 0);
    // The grid is filled from the customer database, one row per customer.
    EXPECT_EQ(child<QTableView>(window.get(), "dbgKyk")->model()->rowCount(), 5);
    EXPECT_EQ(QApplication::focusWidget(), box(*window, "SKYKtxt"));
    EXPECT_EQ(guidance(*window), StartGuidance);
    // With no saved setting, the run's tally printer is the second recording queue.
    EXPECT_EQ(window->printing().tallyPrinterName(), "EPSON VP-4200");
}

TEST_F(CustomerSelectionWindowTest, EnterInTheBoxesLooksUpAndMovesTheFocus)
{
    office(7);
    auto window = started();
    NumberBox* start = box(*window, "SKYKtxt");

    // An empty start box looks for customer 0: the focus stays, the text is selected.
    start->clear();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), start);

    // With customers 1 to 7, "5" is found. The end box is then offered the last customer, 007, and
    // the current row moves to that last row, 6.
    typeText("5");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->picker().currentRow(), 6);
    EXPECT_EQ(box(*window, "EKYKtxt")->text(), "007");
    EXPECT_EQ(QApplication::focusWidget(), box(*window, "EKYKtxt"));
    EXPECT_EQ(guidance(*window), EndGuidance);
    EXPECT_EQ(start->selectedText(), "5");

    // The end box's 007 is found, so the focus goes to the label button.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(window.get(), "KYKPrtB"));
    EXPECT_EQ(guidance(*window), ButtonGuidance);

    // An empty number box passes the focus on; the twelfth with a known number to the label button.
    box(*window, "KKYKtxt0")->setFocus();
    EXPECT_EQ(guidance(*window), NumberGuidance);
    // An empty number box counts as done and hands the focus to the next box.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box(*window, "KKYKtxt1"));
    box(*window, "KKYKtxt11")->setFocus();
    // 9 is not among customers 1 to 7, so the twelfth box keeps the focus.
    typeText("9");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box(*window, "KKYKtxt11"));
    box(*window, "KKYKtxt11")->setText("3");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(window.get(), "KYKPrtB"));
}

TEST_F(CustomerSelectionWindowTest, ArrowKeysWriteTheCurrentCustomerIntoTheBox)
{
    // The codes run 1, 2, 3, 40, 41, 42, so Down is checked across a gap in the numbers.
    office(3, { 40, 41, 42 }); // a gap in the numbers
    auto window = started();
    NumberBox* start = box(*window, "SKYKtxt");
    auto* grid = child<QTableView>(window.get(), "dbgKyk");
    // The sixth Down is pressed on the last row: nothing moves, and 042 is written again.
    for (const auto& [key, text] : { std::pair { Qt::Key_Down, "002" }, std::pair { Qt::Key_Down, "003" },
             std::pair { Qt::Key_Down, "040" }, std::pair { Qt::Key_Down, "041" }, std::pair { Qt::Key_Down, "042" },
             std::pair { Qt::Key_Down, "042" }, std::pair { Qt::Key_Up, "041" } }) {
        SCOPED_TRACE(text);
        pressKey(key);
        EXPECT_EQ(start->text(), text);
        // The grid's current index and its single selected row both follow the picker's current
        // row.
        EXPECT_EQ(grid->currentIndex().row(), window->picker().currentRow());
        ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(grid->selectionModel()->selectedRows().first().row(), window->picker().currentRow());
    }
}

TEST_F(CustomerSelectionWindowTest, LettersAreDroppedExceptInTheEndBoxAndNothingIsPasted)
{
    office(3);
    auto window = started();
    // The clipboard holds digits, so a paste that got through would show up in the box.
    QApplication::clipboard()->setText("123");
    for (const char* name : { "SKYKtxt", "KKYKtxt4" }) {
        SCOPED_TRACE(name);
        NumberBox* digits = box(*window, name);
        digits->setFocus();
        digits->clear();
        // The letter and the full-width digit are dropped, leaving "12". The three paste routes
        // after it add nothing.
        typeText("1a２2");
        pressKey(Qt::Key_V, Qt::ControlModifier);
        pressKey(Qt::Key_Insert, Qt::ShiftModifier);
        QTest::mouseClick(digits, Qt::MiddleButton);
        EXPECT_EQ(digits->text(), "12");
        EXPECT_EQ(digits->contextMenuPolicy(), Qt::NoContextMenu);
    }
    NumberBox* end = box(*window, "EKYKtxt");
    end->setFocus();
    typeText("1a");
    pressKey(Qt::Key_Insert, Qt::ShiftModifier);
    // The end box keeps the letter but still takes no paste.
    EXPECT_EQ(end->text(), "1a");
}

TEST_F(CustomerSelectionWindowTest, F1PrintsTheLabelsWithTheChosenHonorificAndTheWindowStays)
{
    office(5);
    auto window = started();
    QSignalSpy ended(window.get(), &CustomerSelectionWindow::ended);
    auto* honorific = child<QComboBox>(window.get(), "KeisyouCMB");
    // Index 1 of the honorific box is "様". The run picks it up at once.
    honorific->setCurrentIndex(1);
    EXPECT_EQ(window->printing().keisyou(), "様");
    box(*window, "KKYKtxt2")->setText("004");
    box(*window, "KKYKtxt2")->setFocus();
    // With the end box empty, F1 prints only the number sheet, which holds customer 4. The window
    // stays open and the focus returns to the box.
    pressKey(Qt::Key_F1);
    ASSERT_NE(tally(), nullptr);
    ASSERT_EQ(tally()->documents().size(), 1u);
    EXPECT_EQ(tally()->pageTexts(1, 1).last(), "取引先4様");
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(child<QPushButton>(window.get(), "KYKPrtB")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(window.get(), "KYKlstB")->isEnabled());
    EXPECT_EQ(box(*window, "KKYKtxt2")->text(), "004");
    EXPECT_EQ(QApplication::focusWidget(), box(*window, "KKYKtxt2"));

    // Enter on the focused label button prints, and the button has the focus again, so Enter prints again.
    auto* labelButton = child<QPushButton>(window.get(), "KYKPrtB");
    labelButton->setFocus();
    // Each Return on the button prints one more document, so the counts are 2 and then 3.
    for (size_t documents : { 2u, 3u }) {
        pressKey(Qt::Key_Return);
        EXPECT_EQ(tally()->documents().size(), documents);
        EXPECT_EQ(QApplication::focusWidget(), labelButton);
        EXPECT_EQ(guidance(*window), ButtonGuidance);
    }
}

TEST_F(CustomerSelectionWindowTest, F2PrintsTheListAndEndsTheProgram)
{
    office(5);
    auto window = started();
    QSignalSpy ended(window.get(), &CustomerSelectionWindow::ended);
    box(*window, "EKYKtxt")->setText("003");
    box(*window, "KKYKtxt0")->setFocus();
    // The start box still holds 001 and the end box 003, so three customers are listed. The
    // page-text filter also matches the heading, which gives 1 + 3.
    pressKey(Qt::Key_F2);
    EXPECT_EQ(box(*window, "KKYKtxt0")->text(), ""); // the box never saw the key
    ASSERT_NE(tally(), nullptr);
    ASSERT_EQ(tally()->documents().size(), 1u);
    EXPECT_EQ(RecordingPrinterSurface::describe(tally()->page(1, 1).settings), "A4 landscape");
    EXPECT_EQ(tally()->pageTexts(1, 1).filter("取引先").size(), 1 + 3);
    EXPECT_EQ(ended.count(), 1);
    // A list that printed ends the program with exit code 0 and hides the window.
    EXPECT_EQ(ended.takeFirst().at(0).toInt(), 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CustomerSelectionWindowTest, AListThatFailsEndsTheProgramWithExitCodeOne)
{
    office(5);
    auto window = started();
    QSignalSpy ended(window.get(), &CustomerSelectionWindow::ended);
    // The registry is removed after start-up, so only the F2 run fails, and it is told once.
    QFile::remove(tree.host("\\KRM\\DATA\\BEXLIN.MDB"));
    boxes.expectContaining("データベースを開けません。");
    pressKey(Qt::Key_F2);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.takeFirst().at(0).toInt(), 1);
}

TEST_F(CustomerSelectionWindowTest, EscEndsTheProgramWhereverTheFocusIs)
{
    office(2);
    auto window = started();
    QSignalSpy ended(window.get(), &CustomerSelectionWindow::ended);
    child<QComboBox>(window.get(), "KeisyouCMB")->setFocus();
    // Esc ends the program even from the honorific box. The tally printer is never opened.
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(tally(), nullptr);
}

TEST_F(CustomerSelectionWindowTest, TheLabelInformationWindowDescribesTheSheet)
{
    office(1);
    auto window = started();
    bool shown = false;
    // exec() on the modal window blocks click(), so the check is queued to run inside the dialog's
    // event loop. Clicking btnReturn closes the dialog and lets click() return. The ASSERT inside
    // the lambda returns only from the lambda; shown records that the lambda ran.
    QTimer::singleShot(0, [&] {
        auto* info = qobject_cast<LabelInfoWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(info, nullptr);
        shown = true;
        saveScreenshot(info, QStringLiteral("halvprt-label-information"));
        EXPECT_EQ(info->windowTitle(), "適用ラベル情報");
        EXPECT_EQ(child<QLabel>(info, "lbl4")->text().split(u'\n'),
            QStringList({ "上下余白が21.2mm", "左右余白が18.6mm", "ラベル１枚のサイズが", "86.4mm×42.3mmで",
                "１２枚相当のラベルなら", "使用できます。" }));
        child<QPushButton>(info, "btnReturn")->click();
    });
    child<QPushButton>(window.get(), "btnLinfo")->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CustomerSelectionWindowTest, ACustomerDatabaseThatDoesNotOpenIsToldOnceAndTheGridStaysEmpty)
{
    // Only the registry exists; there is no customer database.
    fixtures::buildRegistry(tree.host("\\KRM\\DATA\\BEXLIN.MDB"), { .customers = { { 1, "一" } } });
    boxes.expectContaining("データベースを開けません。\rc:\\KRM\\Data\\Kyaku.mdb\r");
    auto window = started();
    EXPECT_EQ(child<QTableView>(window.get(), "dbgKyk")->model()->rowCount(), 0);
    // With no grid rows, Down and Return leave the start box at 001.
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(box(*window, "SKYKtxt")->text(), "001");
    // Printing reads the registry all the same.
    pressKey(Qt::Key_F2);
    ASSERT_NE(tally(), nullptr);
    EXPECT_TRUE(tally()->pageTexts(1, 1).contains("一"));
}

TEST_F(CustomerSelectionWindowTest, ACustomerDatabaseMissingAtStartIsReadAgainByThePrintRun)
{
    fixtures::buildRegistry(tree.host("\\KRM\\DATA\\BEXLIN.MDB"), { .customers = { { 1, "一" } } });
    boxes.expectContaining("データベースを開けません。\rc:\\KRM\\Data\\Kyaku.mdb\r");
    auto window = started();
    auto* grid = child<QTableView>(window.get(), "dbgKyk");
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // The customer database appears only after start-up.
    db::Database kyaku = fixtures::createDatabaseFile(tree.host("c:\\KRM\\Data\\Kyaku.mdb"));
    fixtures::createCustomerTable(kyaku, { { 1, "一" }, { 2, "二" } });
    kyaku.close();
    // F1 with nothing to print: the run still reads the grid again, quietly.
    pressKey(Qt::Key_F1);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(window->picker().currentRow(), 0);
    ASSERT_NE(tally(), nullptr);
    EXPECT_TRUE(tally()->documents().empty());
}

TEST_F(CustomerSelectionWindowTest, TheWindowIsDrawnBeforeALockedCustomerDatabaseIsWaitedFor)
{
    office(5);
    // Another program holds the customer database for a second and a half, less than the read waits for it.
    std::atomic<bool> held = false;
    std::atomic<bool> released = false;
    // The other thread holds the customer database in an exclusive transaction for 1500 ms, then
    // rolls back.
    std::thread other([&] {
        db::Database database = db::Database::open(kyakuHost());
        database.execute("BEGIN EXCLUSIVE");
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        released = true;
        database.execute("ROLLBACK");
    });
    // Spins until the lock is in place, so the window always starts against a locked database.
    while (!held)
        std::this_thread::yield();

    // Built by hand, not with started(), so the paint watch can be installed before the window is
    // shown.
    auto window = std::make_unique<CustomerSelectionWindow>(windowServices(boxes, settings, devices));
    window->startUp();
    auto* grid = child<QTableView>(window.get(), "dbgKyk");
    std::optional<int> rowsAtFirstPaint;
    bool lockedAtFirstPaint = false;
    // The paint watch records the row count and whether the lock was still held at the first
    // paint.
    FirstPaintWatch watch(window.get(), [&] {
        rowsAtFirstPaint = grid->model()->rowCount();
        lockedAtFirstPaint = !released;
    });
    window->showAsMainWindow();
    // Waits for the lock holder to finish before the checks below.
    other.join();
    ASSERT_TRUE(rowsAtFirstPaint.has_value()) << "the window was not drawn";
    // 0 rows at a paint taken while the lock was held shows that the window was drawn before the
    // read.
    EXPECT_EQ(0, *rowsAtFirstPaint);
    EXPECT_TRUE(lockedAtFirstPaint);
    // The read waited for the lock and got the customers.
    EXPECT_EQ(5, grid->model()->rowCount());
    // The read waited out the lock, so no message was shown.
    EXPECT_TRUE(boxes.shownTexts().isEmpty());
}

TEST_F(CustomerSelectionWindowTest, ACustomerDatabaseLockedAtStartIsToldAsUnreadableAndReadAgainByThePrintRun)
{
    office(3);
    db::Database other = db::Database::open(kyakuHost());
    other.execute("BEGIN EXCLUSIVE");
    // A lock held for the whole start-up produces this exact message, once.
    boxes.expect(
        "データベースを読めません。\rc:\\KRM\\Data\\Kyaku.mdb\r他のプログラムが使用中のため、読み込めません。");
    auto window = started();
    auto* grid = child<QTableView>(window.get(), "dbgKyk");
    EXPECT_EQ(0, grid->model()->rowCount());
    // -1 means the picker has no current row.
    EXPECT_EQ(-1, window->picker().currentRow());

    // Free again: the next print run reads the grid, quietly.
    other.execute("ROLLBACK");
    box(*window, "KKYKtxt0")->setFocus();
    typeText("2");
    // Reloads the grid now that the lock is gone, then prints customer 2's label.
    pressKey(Qt::Key_F1);
    EXPECT_EQ(3, grid->model()->rowCount());
    EXPECT_EQ(0, window->picker().currentRow());
    ASSERT_NE(tally(), nullptr);
    EXPECT_EQ(tally()->pageTexts(1, 1).last(), "取引先2御中");
    // No message beyond the one from start-up.
    EXPECT_EQ(1, boxes.shownTexts().size());
}

} // namespace
} // namespace krm::customerprint
