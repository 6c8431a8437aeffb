// The selector's window, offscreen: one option button per named set, choosing by keys, OK, and closing.

#include "takeoffdb/SevrinWindow.h"

#include "fixtures/TakeoffDatabaseBuilder.h"
#include "forms/UiMetrics.h"
#include "platform/PrivateProfile.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TestServices.h"
#include "tests/support/WindowTestSupport.h"
#include "tests/takeoffdb/TakeoffTestSupport.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace krm::takeoffdb {
namespace {

using testing::child;
using testing::pressKey;

// Drive-relative path of the takeoff database; tree.host turns it into the file inside the
// temporary tree. STEEL.INI names GENBA001.MDB, whose digits 001 give this name.
const QString TakeoffDb = QStringLiteral("\\KRM\\DATA\\Hiroi001.mdb");

class SevrinWindowTest : public ::testing::Test {
protected:
    // Sets 2, 3 and 5 have names; set 1 has none.
    void SetUp() override
    {
        // Five names fill sets 1 to 5 and leave set 6 without a name, so only three of the six
        // buttons are shown.
        fixtures::TakeoffSpec described = fixtures::templateSpec(fixtures::SettingsLayout::New, "6.6");
        fixtures::settingsTable(described, "仕様名")
            = fixtures::setNamesTable({ "", "公共建築仕様", "民間仕様", "", "改修仕様" });
        fixtures::buildTakeoffDatabase(tree.host(TakeoffDb), described);
        ASSERT_TRUE(profile::writeString("データ", "選択ＤＢ名", "GENBA001.MDB", "\\KRM\\DATA\\STEEL.INI").ok());
    }

    // Buttons are found by object name and numbered from 0, so option(n) is the button for set
    // n+1.
    QRadioButton* option(int n) { return child<QRadioButton>(window.get(), QStringLiteral("Option1_%1").arg(n)); }

    // The window is built here and not in SetUp, so a test can read the file or change STEEL.INI
    // before startUp() loads the database.
    void start()
    {
        window = std::make_unique<SevrinWindow>(testing::windowServices(boxes));
        ASSERT_TRUE(window->startUp());
        testing::showAndActivate(window.get());
    }

    testing::TempDriveTree tree;
    testing::ScriptedMessageBoxes boxes;
    std::unique_ptr<SevrinWindow> window;
};

TEST_F(SevrinWindowTest, ShowsAButtonPerNamedSetWithTheFirstOneSelected)
{
    start();
    // Index n is set n+1. Sets 1, 4 and 6 have empty names, so their buttons stay hidden.
    const bool visible[] = { false, true, true, false, true, false };
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(visible[n], option(n)->isVisible()) << n;
    EXPECT_EQ(QStringLiteral("公共建築仕様"), option(1)->text());
    EXPECT_EQ(QStringLiteral("改修仕様"), option(4)->text());
    // Set 1 has no button, so the first visible one is selected and has the focus.
    EXPECT_FALSE(option(0)->isChecked());
    EXPECT_TRUE(option(1)->isChecked());
    EXPECT_EQ(option(1), QApplication::focusWidget());

    EXPECT_EQ(QStringLiteral("現場別標準仕様書の選択"), window->windowTitle());
    // Sizes and positions are given in twips and turned into pixels, so these checks hold at any
    // screen resolution.
    EXPECT_EQ(QSize(twipsToPixels(5280), twipsToPixels(5340)), window->size());
    EXPECT_EQ(twipsRect(240, 330, 3135, 4185), child<QGroupBox>(window.get(), "Frame1")->geometry());
    EXPECT_EQ(QStringLiteral("仕様書"), child<QGroupBox>(window.get(), "Frame1")->title());
    // Button tops start at 450 twips and step 630 per button, hidden ones included: option(4) is
    // at 450 + 630 × 4 = 2970.
    EXPECT_EQ(twipsRect(450, 450 + 630 * 4, 1785, 375), option(4)->geometry());
    EXPECT_EQ(twipsRect(3690, 240, 1215, 375), child<QPushButton>(window.get(), "OKButton")->geometry());
    // The screenshot is kept so the layout can be inspected by eye; the test checks only that the
    // file was written.
    EXPECT_TRUE(QFile::exists(testing::saveScreenshot(window.get(), QStringLiteral("Sevrin"))));
}

TEST_F(SevrinWindowTest, ASetChosenByKeysIsCopiedOnOkAndTheProgramEnds)
{
    start();
    QSignalSpy ended(window.get(), &SevrinWindow::ended);
    // Down moves the choice from option 1 (set 2) to option 2 (set 3), the next visible button.
    pressKey(Qt::Key_Down);
    EXPECT_TRUE(option(2)->isChecked());
    // Tab leaves the option group for the OK button, so Return then presses OK.
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(child<QPushButton>(window.get(), "OKButton"), QApplication::focusWidget());
    pressKey(Qt::Key_Return);

    EXPECT_EQ(1, ended.count());
    EXPECT_FALSE(window->isVisible());
    const QString host = tree.host(TakeoffDb);
    // option(2) is set 3, so 3 is written as the chosen set.
    EXPECT_EQ(std::vector<db::Value>({ 3 }), testing::firstRow(host, "Sevrin№"));
    // Set 3's source tables end in the full-width digit ３, and 鉄筋初期設定３ is copied over the working
    // table 鉄筋基本値.
    EXPECT_EQ(testing::firstRow(host, "鉄筋初期設定３"), testing::firstRow(host, "鉄筋基本値"));
}

TEST_F(SevrinWindowTest, ClosingTheWindowEndsWithoutWriting)
{
    // The bytes are read before start(), so the comparison also covers anything that loading the
    // window might write.
    const QByteArray before = tree.readFile(TakeoffDb);
    start();
    QSignalSpy ended(window.get(), &SevrinWindow::ended);
    window->close();
    EXPECT_EQ(1, ended.count());
    EXPECT_EQ(before, tree.readFile(TakeoffDb));
}

TEST_F(SevrinWindowTest, ALoadThatFailsShowsNoWindow)
{
    // Characters 6 to 8 of GENBAORG.MDB are not digits, so loading fails. The box is queued before
    // the window is built, and the window is never shown.
    ASSERT_TRUE(profile::writeString("データ", "選択ＤＢ名", "GENBAORG.MDB", "\\KRM\\DATA\\STEEL.INI").ok());
    boxes.expect(QStringLiteral("STEEL.INI の選択ＤＢ名が正しくありません。\r選択ＤＢ名＝GENBAORG.MDB"));
    SevrinWindow failing(testing::windowServices(boxes));
    EXPECT_FALSE(failing.startUp());
    EXPECT_FALSE(failing.isVisible());
}

} // namespace
} // namespace krm::takeoffdb
