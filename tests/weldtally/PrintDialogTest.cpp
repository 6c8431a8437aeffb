// The print dialog over the tally window, offscreen: its choices, Enter, Esc, and the list each choice prints.

#include "tests/weldtally/ModalDialogs.h"
#include "tests/weldtally/TallyWindowFixture.h"

#include "weldtally/TallyWindow.h"

#include "forms/UiMetrics.h"

#include "tests/support/Screenshot.h"
#include "tests/support/WindowTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace krm::weldtally {
namespace {

using testing::child;
using testing::onDialog;
using testing::pressKey;
using testing::weld;

// Each test starts from a tally window over an office with two welds and a first memo line already
// typed, then checks the dialog and the lines the printer surface recorded.
class PrintDialogTest : public testing::TallyWindowFixture {
protected:
    void SetUp() override
    {
        // The welds are built before the window starts, so the printed list has rows to show.
        office.build({ weld(0, 1, 19, 3), weld(1, 3, 22, 4) });
        window = startWindow();
        // The memo text is a marker: the first test expects it printed exactly once with chkMemo
        // ticked, and the second expects it absent once chkMemo is cleared.
        child<QLineEdit>(window.get(), "txtMemo1")->setText(QStringLiteral("第一工区"));
    }

    // The log of what the tally printer printed, or empty.
    QStringList printed() const
    {
        // No surface exists when nothing was printed, so the empty list makes the checks fail on
        // their contents rather than on a null pointer.
        const testing::RecordingPrinterSurface* surface = devices.surface("EPSON VP-4200");
        return surface ? surface->log() : QStringList();
    }

    std::unique_ptr<TallyWindow> window;
};

TEST_F(PrintDialogTest, EnterPrintsThePerFloorAndPartListWithTheWesternDateAndTheMemos)
{
    bool ran = false;
    // The action is queued before the dialog is opened because the modal dialog blocks; the zero
    // timer fires inside the dialog's own event loop.
    onDialog(
        [&](QDialog& dialog) {
            EXPECT_EQ(QStringLiteral("印刷形式の選択"), dialog.windowTitle());
            EXPECT_TRUE(child<QRadioButton>(&dialog, "Opt0")->isChecked());
            // Opt0's geometry must equal the rectangle twipsRect gives for these numbers.
            EXPECT_EQ(twipsRect(240, 120, 1935, 375), child<QRadioButton>(&dialog, "Opt0")->geometry());
            EXPECT_TRUE(child<QRadioButton>(&dialog, "Seireki")->isChecked());
            EXPECT_TRUE(child<QCheckBox>(&dialog, "chkMemo")->isChecked());
            // PrintButton holding the focus is what makes the Return key below print.
            EXPECT_EQ(child<QPushButton>(&dialog, "PrintButton"), QApplication::focusWidget());
            testing::saveScreenshot(&dialog, QStringLiteral("velmo-print-dialog"));
            pressKey(Qt::Key_Return);
        },
        &ran);
    // F9 opens the dialog from the window, and ran is checked only after the dialog has been
    // closed by the queued action.
    pressKey(Qt::Key_F9);
    EXPECT_TRUE(ran);
    const QStringList log = printed();
    EXPECT_TRUE(log.contains("text 6000 567 \"階 ･ 部 位 別 圧 接 明 細 表\""));
    EXPECT_TRUE(log.contains("text 13000 1450 \"2024 年  5 月  7 日\""));
    EXPECT_TRUE(log.filter("\"第一工区\"").size() == 1);
    // The last recorded line must be "end", so the print job was finished and not merely started.
    EXPECT_EQ(QStringLiteral("end"), log.value(log.size() - 1));
}

// Changed choices print the per-floor list with the era date and without the memo, and the next
// dialog opens on its defaults again.
TEST_F(PrintDialogTest, TheOtherChoicesAndAFreshDialogNextTime)
{
    bool ran = false;
    onDialog(
        [&](QDialog& dialog) {
            child<QRadioButton>(&dialog, "Opt1")->click();
            child<QRadioButton>(&dialog, "Wareki")->click();
            child<QCheckBox>(&dialog, "chkMemo")->click();
            child<QPushButton>(&dialog, "PrintButton")->click();
        },
        &ran);
    // The dialog is opened by a direct call here rather than by F9.
    window->showPrintDialog();
    EXPECT_TRUE(ran);
    const QStringList log = printed();
    EXPECT_TRUE(log.contains("text 6000 567 \"　　階 別 圧 接 明 細 表　　　\""));
    EXPECT_TRUE(log.contains("text 12800 1450 \"令和  6 年  5 月  7 日\""));
    EXPECT_TRUE(log.filter("第一工区").isEmpty());

    // ran is cleared so the next check proves the second dialog ran, not the first.
    ran = false;
    onDialog(
        [&](QDialog& dialog) {
            // None of the choices made in the first dialog carry over to the new one.
            EXPECT_TRUE(child<QRadioButton>(&dialog, "Opt0")->isChecked());
            EXPECT_TRUE(child<QRadioButton>(&dialog, "Seireki")->isChecked());
            EXPECT_TRUE(child<QCheckBox>(&dialog, "chkMemo")->isChecked());
            // Esc closes without printing, also with an option holding the focus.
            child<QRadioButton>(&dialog, "Opt1")->setFocus();
            pressKey(Qt::Key_Escape);
        },
        &ran);
    window->showPrintDialog();
    EXPECT_TRUE(ran);
    // The log is compared with the copy taken before the second dialog, so Esc added no line.
    EXPECT_EQ(log, printed());
}

} // namespace
} // namespace krm::weldtally
