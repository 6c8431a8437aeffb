// The save, load and manager dialogs over the tally window, offscreen: what they list, their keys, and what the
// window shows after them.

#include "tests/weldtally/ModalDialogs.h"
#include "tests/weldtally/TallyGridGeometry.h"
#include "tests/weldtally/TallyWindowFixture.h"

#include "weldtally/SavedTallies.h"
#include "weldtally/TallyGridView.h"
#include "weldtally/TallyWindow.h"

#include "forms/UiMetrics.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowTestSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace krm::weldtally {
namespace {

using testing::child;
using testing::onDialog;
using testing::pressKey;
using testing::weld;

// Fixture for the save, load and manager dialogs. Each test starts from the same four-weld
// processing table and a freshly started tally window, which the fixture owns until teardown.
class SavedTallyDialogsTest : public testing::TallyWindowFixture {
protected:
    void SetUp() override
    {
        // The welds lie on floors 0, 1 and 2. The third joins a 25 to a 29, so its joints count
        // under a pair of diameters rather than a single one.
        office.build({ weld(0, 1, 19, 3), weld(1, 3, 22, 4), weld(1, 4, 25, 5, 29), weld(2, 3, 19, 1) });
        // The window is started only after the table is built, so it opens on these four welds.
        window = startWindow();
    }

    // Stores the session's current grid as a saved tally directly through saveTally, without any
    // dialog. Only the name, the time and the first memo vary between calls. An empty memo1 is
    // stored as no memo, not as an empty string.
    void saved(const QString& name, const QString& time, const QString& memo1 = {})
    {
        saveTally(window->session().site(),
            { { QStringLiteral("20240506"), time }, name, memo1.isEmpty() ? std::nullopt : std::optional(memo1),
                std::nullopt, {} },
            window->session().grid);
    }

    // The texts the dialog's list widget shows, top to bottom, so they can be compared with a
    // QStringList.
    QStringList listed(QDialog& dialog)
    {
        QStringList names;
        auto* list = child<QListWidget>(&dialog, "List1");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // The saved names as listSavedTallies returns them for the session's site database,
    // independent of any open dialog.
    QStringList savedNames()
    {
        QStringList names;
        for (const SavedTallyEntry& entry : listSavedTallies(window->session().site()))
            names << entry.name;
        return names;
    }

    std::unique_ptr<TallyWindow> window;
};

TEST_F(SavedTallyDialogsTest, AFirstSaveUsesTheCompactDialogAndTheProposedName)
{
    // A hand change to one count gives the session something to save before the dialog opens.
    window->session().commitCount(0, 3, QStringLiteral("8"));
    bool ran = false;
    // onDialog runs the lambda once the modal dialog is up. `ran` records whether it ran at all
    // and is checked after the key that opens the dialog.
    onDialog(
        [&](QDialog& dialog) {
            EXPECT_EQ(QStringLiteral("保存"), dialog.windowTitle());
            // With nothing saved yet the name list is hidden, and the dialog takes its compact
            // height of 3000 twips in pixels.
            EXPECT_TRUE(child<QListWidget>(&dialog, "List1")->isHidden());
            EXPECT_EQ(twipsToPixels(3000), dialog.height());
            auto* name = child<QLineEdit>(&dialog, "SaveNameText");
            EXPECT_EQ(QStringLiteral("2024年05月07日　  09時05分03秒"), name->text());
            EXPECT_EQ(name, QApplication::focusWidget());
            // The whole proposed name is selected, so typing replaces it rather than extending it.
            EXPECT_EQ(name->text(), name->selectedText());
            EXPECT_TRUE(child<QCheckBox>(&dialog, "SaveMemoChk")->isChecked());
            testing::saveScreenshot(&dialog, QStringLiteral("velmo-save-compact"));
            // The boxes are queued before Return: the confirmation answered Yes, then the notice
            // that the name was registered.
            boxes.expect(QStringLiteral("[ 2024年05月07日　  09時05分03秒 ] を保存しますか？"), MsgAnswer::Yes);
            boxes.expect(QStringLiteral(" 保存名　[ 2024年05月07日　  09時05分03秒 ] で登録しました"));
            pressKey(Qt::Key_Return);
        },
        &ran);
    pressKey(Qt::Key_F4);
    EXPECT_TRUE(ran);
    // Exactly one tally is saved, under the proposed name.
    EXPECT_EQ((QStringList { "2024年05月07日　  09時05分03秒" }), savedNames());
    // Saving clears the changed flag.
    EXPECT_FALSE(window->session().valuesChanged);
    // The saved window shows option 1 while option 0 stays chosen.
    EXPECT_EQ(1, window->display().appliedOption());
    EXPECT_TRUE(child<QRadioButton>(window.get(), "Opt0")->isChecked());
}

TEST_F(SavedTallyDialogsTest, ADoubleClickedNameIsOverwrittenAfterBothQuestions)
{
    saved(QStringLiteral("一回目"), QStringLiteral("100000"));
    // This name has a space on each side. The list and the name box show it trimmed.
    saved(QStringLiteral(" 二回目 "), QStringLiteral("110000"));
    bool ran = false;
    onDialog(
        [&](QDialog& dialog) {
            EXPECT_EQ((QStringList { "一回目", "二回目" }), listed(dialog));
            auto* list = child<QListWidget>(&dialog, "List1");
            // No item is both current and selected, so the dialog opens with no entry chosen.
            EXPECT_EQ(
                nullptr, list->currentItem() && list->currentItem()->isSelected() ? list->currentItem() : nullptr);
            // Emitting itemDoubleClicked on the second entry copies its trimmed name into the name
            // box.
            emit list->itemDoubleClicked(list->item(1));
            EXPECT_EQ(QStringLiteral("二回目"), child<QLineEdit>(&dialog, "SaveNameText")->text());
            // A refused character is not entered.
            boxes.expect(QStringLiteral("「 , 」は使えません。他の文字に変えてください"));
            // The comma is refused with a box titled 注意 (116), and the name box keeps its text.
            QTest::keyClick(child<QLineEdit>(&dialog, "SaveNameText"), ',');
            EXPECT_EQ(QStringLiteral("注意"), boxes.shown().back().title.value_or(""));
            EXPECT_EQ(QStringLiteral("二回目"), child<QLineEdit>(&dialog, "SaveNameText")->text());
            testing::saveScreenshot(&dialog, QStringLiteral("velmo-save"));
            // The name already exists, so the overwrite question comes before the save question.
            // Both are answered Yes, and F1 presses save.
            boxes.expect(QStringLiteral("同じ名前があります\r前のデータを削除して上書きしますか?"), MsgAnswer::Yes);
            boxes.expect(QStringLiteral("[ 二回目 ] を保存しますか？"), MsgAnswer::Yes);
            boxes.expectContaining(QStringLiteral("で登録しました"));
            pressKey(Qt::Key_F1);
        },
        &ran);
    // F6 opens the save dialog, here with the list shown because two tallies are already saved.
    pressKey(Qt::Key_F6);
    EXPECT_TRUE(ran);
    // Overwriting keeps two names, not three.
    EXPECT_EQ((QStringList { "一回目", "二回目" }), savedNames());
    // No rows remain under the earlier time 110000, so the overwrite removed the old entry's rows.
    EXPECT_EQ(0, window->session().site().query("SELECT * FROM 圧接 WHERE 作成時間 = '110000'").rowCount());
}

TEST_F(SavedTallyDialogsTest, EscAndF3CloseTheSaveDialogWithoutSaving)
{
    // Each key is tried with its own `ran` flag, so a dialog that failed to open for one key
    // cannot hide behind the other.
    for (Qt::Key key : { Qt::Key_Escape, Qt::Key_F3 }) {
        bool ran = false;
        onDialog([&](QDialog&) { pressKey(key); }, &ran);
        // The dialog is opened through showSaveDialog, not by a key.
        window->showSaveDialog();
        EXPECT_TRUE(ran);
    }
    EXPECT_TRUE(savedNames().isEmpty());
    // A cancelled dialog leaves the displayed option at 0, unlike a completed save, which shows
    // option 1.
    EXPECT_EQ(0, window->display().appliedOption());
}

TEST_F(SavedTallyDialogsTest, TheLoadDialogBringsATallyBack)
{
    boxes.expect(QStringLiteral("過去のデータがありません"));
    // With nothing saved, F3 only warns and opens no dialog.
    pressKey(Qt::Key_F3); // nothing saved: the warning and no dialog
    EXPECT_EQ(QStringLiteral("過去のデータがありません"), boxes.shown().back().title.value_or(""));

    // A hand change before saving, so the saved tally holds 250 at row 1, column 6.
    window->session().commitCount(1, 6, QStringLiteral("250"));
    // The trailing spaces of this name are trimmed in the list (161), and its memo must come back
    // on load.
    saved(QStringLiteral("手直し  "), QStringLiteral("100000"), QStringLiteral("メモ一"));
    saved(QStringLiteral("空"), QStringLiteral("110000"));
    // Deleting the second tally's weld rows leaves its name with no data behind it.
    window->session().site().execute("DELETE FROM 圧接 WHERE 作成時間 = '110000'");
    // The window is recounted and its option and year are changed, so that each check after
    // loading reflects what the load set.
    window->recount();
    child<QRadioButton>(window.get(), "Opt2")->click();
    child<QLineEdit>(window.get(), "txtYear")->setText(QStringLiteral("1999"));

    bool ran = false;
    onDialog(
        [&](QDialog& dialog) {
            EXPECT_EQ(QStringLiteral("ファイルの読込"), dialog.windowTitle());
            EXPECT_EQ((QStringList { "手直し", "空" }), listed(dialog));
            auto* list = child<QListWidget>(&dialog, "List1");
            // The last entry is current when the load dialog opens.
            EXPECT_EQ(1, list->currentRow());
            // The name without rows: removed on OK, the last entry chosen again.
            boxes.expectContaining(QStringLiteral("保存された中に圧接データがありません"), MsgAnswer::Ok);
            // F1 on the entry without rows shows the message. After OK the entry is removed and
            // the one left becomes current.
            pressKey(Qt::Key_F1);
            EXPECT_EQ((QStringList { "手直し" }), listed(dialog));
            EXPECT_EQ(0, list->currentRow());
            testing::saveScreenshot(&dialog, QStringLiteral("velmo-load"));
            // Return loads the current entry, 手直し.
            pressKey(Qt::Key_Return);
        },
        &ran);
    pressKey(Qt::Key_F3);
    EXPECT_TRUE(ran);
    EXPECT_EQ(250, window->session().grid.number(1, 6));
    EXPECT_EQ(QStringLiteral("メモ一"), child<QLineEdit>(window.get(), "txtMemo1")->text());
    EXPECT_EQ(QString(), child<QLineEdit>(window.get(), "txtMemo2")->text());
    // The loaded tally's year replaces the 1999 typed before loading.
    EXPECT_EQ(QStringLiteral("2024"), child<QLineEdit>(window.get(), "txtYear")->text());
    // Loading selects option 1 in place of option 2 and shows that option.
    EXPECT_TRUE(child<QRadioButton>(window.get(), "Opt1")->isChecked());
    EXPECT_EQ(1, window->display().appliedOption());
    EXPECT_FALSE(window->session().valuesChanged);
    // Besides the values, the loaded tally's four rows and totals must all be drawn, with nothing
    // to scroll.
    EXPECT_TRUE(testing::everyRowShown(window->grid())); // the four rows of the loaded tally and its totals
}

TEST_F(SavedTallyDialogsTest, TheManagerDeletesAndRenames)
{
    // Saves four names, 集計0 to 集計3, with times 100000 to 100003, so each entry has its own rows.
    for (int i = 0; i < 4; ++i)
        saved(QStringLiteral("集計%1").arg(i), QStringLiteral("10000%1").arg(i));
    bool ran = false;
    onDialog(
        [&](QDialog& dialog) {
            EXPECT_EQ(QStringLiteral("ファイルの管理"), dialog.windowTitle());
            auto* list = child<QListWidget>(&dialog, "List1");
            // The manager opens with the last entry current and selected.
            EXPECT_EQ(3, list->currentRow());
            EXPECT_TRUE(list->item(3)->isSelected());
            list->clearSelection();
            for (int row : { 0, 2 })
                list->item(row)->setSelected(true);
            // Rename with two entries selected warns and then clears the selection (201).
            boxes.expect(QStringLiteral("名前の変更は一つしかできません"));
            pressKey(Qt::Key_F2);
            EXPECT_TRUE(list->selectedItems().isEmpty());
            for (int row : { 0, 2 })
                list->item(row)->setSelected(true);
            boxes.expect(QStringLiteral("選択された複数のファイルを削除しますか?"), MsgAnswer::Yes);
            // Deleting rows 0 and 2 leaves 集計1 and 集計3, and the current row moves to the last
            // entry.
            pressKey(Qt::Key_F1);
            EXPECT_EQ((QStringList { "集計1", "集計3" }), listed(dialog));
            EXPECT_EQ(1, list->currentRow());

            // Rename the current entry: F2 opens the box, Enter goes on to the button, Enter presses it.
            pressKey(Qt::Key_F2);
            auto* box = child<QLineEdit>(&dialog, "FileNameText");
            EXPECT_TRUE(box->isVisible());
            // In naming mode the name box is shown, the quit button is hidden and the rename
            // button becomes save (F3).
            EXPECT_FALSE(child<QPushButton>(&dialog, "QuiteButton")->isVisible());
            EXPECT_EQ(QStringLiteral("保存(Ｆ３)"), child<QPushButton>(&dialog, "RenameButton")->text());
            EXPECT_EQ(box->text(), box->selectedText());
            testing::saveScreenshot(&dialog, QStringLiteral("velmo-manager-naming"));
            boxes.expect(QStringLiteral("「 ' 」は使えません。他の文字に変えてください"));
            // The apostrophe is refused as it is typed, and the surrounding spaces are trimmed, so
            // the new name becomes 最終版.
            testing::typeText(QStringLiteral(" 最終'版 "));
            pressKey(Qt::Key_Return);
            // The first Return only moves focus to the rename button. The second presses it.
            EXPECT_EQ(child<QPushButton>(&dialog, "RenameButton"), QApplication::focusWidget());
            boxes.expect(QStringLiteral(" [ 最終版 ]と言う名に変更しました"));
            pressKey(Qt::Key_Return);
            EXPECT_EQ((QStringList { "集計1", "最終版" }), listed(dialog));
            // After the rename the box hides and the button gets back its rename caption.
            EXPECT_FALSE(box->isVisible());
            EXPECT_EQ(QStringLiteral("名前変更(F2)"), child<QPushButton>(&dialog, "RenameButton")->text());

            // Deleting everything closes the dialog without a message.
            list->selectAll();
            boxes.expect(QStringLiteral("選択された複数のファイルを削除しますか?"), MsgAnswer::Yes);
            pressKey(Qt::Key_F1);
        },
        &ran);
    pressKey(Qt::Key_F5);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(savedNames().isEmpty());
    // The weld rows go with the names.
    EXPECT_EQ(0, window->session().site().query("SELECT * FROM 圧接").rowCount());
    // The window is shown and activated again so the next key reaches it. F5 then warns that
    // nothing is saved instead of opening the manager.
    testing::showAndActivate(window.get());
    boxes.expect(QStringLiteral("過去のデータがありません"));
    pressKey(Qt::Key_F5);
}

TEST_F(SavedTallyDialogsTest, ClosingAfterAHandChangeOffersTheSave)
{
    // The hand change makes closing ask whether to save. Yes opens the save dialog, where F1
    // saves.
    window->session().commitCount(0, 3, QStringLiteral("8"));
    boxes.expect(QStringLiteral("修正した値を保存しますか？"), MsgAnswer::Yes);
    bool ran = false;
    onDialog(
        [&](QDialog&) {
            boxes.expectContaining(QStringLiteral("を保存しますか？"), MsgAnswer::Yes);
            boxes.expectContaining(QStringLiteral("で登録しました"));
            pressKey(Qt::Key_F1);
        },
        &ran);
    // Escape closes the window through that save.
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(window->isVisible());
    // A fresh connection to the site sees one saved name, so the save reached the database file.
    EXPECT_EQ(1, office.openSite().query("SELECT * FROM 圧接名称").rowCount());
}

} // namespace
} // namespace krm::weldtally
