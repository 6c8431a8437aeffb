// The reset window's start-up: the hand-over of NEXTPRG.INI taken once, the side, the floor-plan switch, the
// steel grades, the flags cleared, and the starts that end before the window shows.

#include "family/NumberBox.h"
#include "family/ProjectPicker.h"
#include "platform/Cp932.h"
#include "platform/PrivateProfile.h"
#include "platform/SingleInstance.h"
#include "tests/reset/ResetWindowTestSupport.h"
#include "tests/support/ReadOnlyFile.h"

#include <QGroupBox>
#include <QSignalSpy>
#include <QTableView>

namespace krm::reset {
namespace {

using testing::child;

// Written in the drive tree's own notation; tree.host maps it to the host file that is removed or
// made read-only.
const QString NextProgramIni = QStringLiteral("\\KRM\\DATA\\NEXTPRG.INI");
// The exact bytes NEXTPRG.INI holds once the window has taken the hand-over: CP932, CRLF lines,
// KOJNO=0 and the side hiroi. The whole-file comparisons against it fail on any change of key
// order, spacing or line ending.
const QByteArray ResetHandOver
    = *cp932::encode(QStringLiteral("[データ]\r\nKOJNO=0\r\nひろい・加工スイッチ=hiroi\r\n"));

class ResetStartUpTest : public testing::ResetWindowTest {
protected:
    // Encodes the lines as CP932 before writing; the dereference assumes every character in the
    // lines has a CP932 form.
    void handOver(const QString& lines) { tree.writeFile(NextProgramIni, *cp932::encode(lines)); }
    QByteArray handOverFile() const { return tree.readFile(NextProgramIni); }
    // Reads one key of the データ section through the private-profile reader. "(none)" comes back
    // when the key is absent and "(unreadable)" when the read itself fails, so the two cannot be
    // mistaken for each other.
    QString handedOver(const QString& key) const
    {
        return profile::readString(QStringLiteral("データ"), key, QStringLiteral("(none)"), 80, NextProgramIni)
            .valueOr(QStringLiteral("(unreadable)"));
    }
};

TEST_F(ResetStartUpTest, HandOverIsTakenOnceAndTheFileReset)
{
    // Twenty projects, so a handed-over 12 has a row but 1000 has none.
    office(projects(20));
    struct Case {
        const char* what;
        const char* lines; // nullptr: no NEXTPRG.INI
        qint64 number; // the handed-over number: not 0 is an unattended start
        const char* side;
        bool marked; // the no-confirmation mark ticked, its frame hidden
    };
    // 12abc reads as 12 and also asks. 1000 ends without asking. Lowercase jyuryo ticks the mark
    // and leaves the side hiroi, while uppercase JYURYO is taken as the side itself.
    const Case cases[] = {
        { "no file", nullptr, 0, "hiroi", false },
        { "a number", "[データ]\r\nKOJNO=12\r\nひろい・加工スイッチ=hiroi\r\n", 12, "hiroi", false },
        { "number 0", "[データ]\r\nKOJNO=0\r\n", 0, "hiroi", false },
        { "no number", "[データ]\r\nKOJNO=abc\r\n", 0, "hiroi", false },
        { "leading digits", "[データ]\r\nKOJNO=12abc\r\n", 12, "hiroi", false },
        { "a number no project can have", "[データ]\r\nKOJNO=1000\r\n", 1000, "hiroi", false },
        { "jyuryo", "[データ]\r\nKOJNO=0\r\nひろい・加工スイッチ=jyuryo\r\n", 0, "hiroi", true },
        { "JYURYO is the processing side", "[データ]\r\nひろい・加工スイッチ=JYURYO\r\n", 0, "JYURYO", false },
        { "processing side", "[データ]\r\nひろい・加工スイッチ=kakou\r\n", 0, "kakou", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed first so the no-file case really has no file and no case inherits the file an
        // earlier case reset.
        QFile::remove(tree.host(NextProgramIni));
        if (c.lines)
            handOver(QString::fromUtf8(c.lines));
        // An unattended start asks before the reset of its project; a number without a row asks nothing.
        const size_t shownBefore = boxes.shown().size();
        // Holds for both the plain number and the leading-digits case, since both hand over 12.
        const bool asked = c.number == 12;
        // Answering No leaves project 12 untouched, yet the window still ends (checked below).
        if (asked)
            boxes.expect(QStringLiteral("( 12 ) 工事12 をごわさんします　よろしいですか？"), MsgAnswer::No);
        // Made but not started, so the spy is connected before startUp can emit ended.
        auto window = made();
        QSignalSpy ended(window.get(), &ResetWindow::ended);
        // startUp returns true even for the unattended starts that end at once.
        ASSERT_TRUE(window->startUp());
        window->show();
        // Lets pending events be handled before anything is checked.
        QApplication::processEvents();

        EXPECT_EQ(c.number, window->resetState().handedOverNumber);
        EXPECT_EQ(QString::fromUtf8(c.side), window->resetState().side);
        EXPECT_EQ(c.marked, window->isNoConfirmationMarked());
        // The chkFr frame is hidden exactly when the mark is ticked.
        EXPECT_EQ(c.marked, child<QGroupBox>(window.get(), QStringLiteral("chkFr"))->isHidden());
        // An existing file is checked key by key. With no file, the window writes the whole
        // hand-over file itself.
        if (c.lines) {
            EXPECT_EQ(QStringLiteral("0"), handedOver(QStringLiteral("KOJNO")));
            EXPECT_EQ(QStringLiteral("hiroi"), handedOver(QStringLiteral("ひろい・加工スイッチ")));
        } else {
            EXPECT_EQ(ResetHandOver, handOverFile());
        }
        // An unattended start runs the reset of its number and ends; the others wait.
        EXPECT_EQ(c.number != 0 ? 1 : 0, ended.count());
        // Only the one expected question, or none, may appear.
        EXPECT_EQ(asked ? 1u : 0u, boxes.shown().size() - shownBefore);
    }
}

TEST_F(ResetStartUpTest, WindowWaitsWithEveryFlagClearedOnItsFirstRow)
{
    // Index 1 is project 2, flagged 1. Index 3 is project 4, whose flag is null. Project 40 is
    // added so the last number differs from the row count of six.
    std::vector<fixtures::ProjectSpec> rows = projects(5);
    rows.at(1).values.emplace_back("予備", 1);
    rows.at(3).values.emplace_back("予備", db::Value());
    rows.push_back(fixtures::project(40));
    // Only steel grade codes 1 to 4 are registered, so codes 5 to 10 each bring one box: six in
    // all (checked below).
    office(std::move(rows), { 1, 2, 3, 4 });
    // STEEL.INI names GENBA003.MDB, and the number box later shows 3.
    ASSERT_TRUE(profile::writeString(QStringLiteral("データ"), QStringLiteral("選択ＤＢ名"),
        QStringLiteral("GENBA003.MDB"), QStringLiteral("\\KRM\\DATA\\STEEL.INI")));
    // The floor-plan setting "2" becomes floorPlanSwitch 2.
    ASSERT_TRUE(settings.save(QStringLiteral("Voviz"), QStringLiteral("平面"), QStringLiteral("平面"), "2"));
    for (int code = 5; code <= 10; ++code)
        boxes.expect(QStringLiteral("ＳＤ名が登録されていません。"));

    auto window = started();
    EXPECT_EQ(6u, boxes.shown().size());
    // Project 2's 1 is cleared, and project 4's null becomes 0 rather than staying null.
    EXPECT_EQ(std::vector<int>(), flagged());
    EXPECT_EQ(db::Value(0), flagOf(4));
    EXPECT_EQ(40, window->resetState().lastProjectNo);
    EXPECT_EQ(2, window->resetState().floorPlanSwitch);
    EXPECT_EQ(0, window->resetState().rangeMode);
    EXPECT_EQ(QStringLiteral("データごわさん"), window->windowTitle());
    // The current project's number goes into the box; the grid stays on its first row.
    auto* box = child<NumberBox>(window.get(), QStringLiteral("txtKojNo"));
    EXPECT_EQ(QStringLiteral("3"), box->text());
    EXPECT_EQ(QApplication::focusWidget(), box);
    // The grid stays on row 0 although the box shows 3.
    EXPECT_EQ(0, window->picker().currentRow());
    // Even a start with no NEXTPRG.INI leaves the reset hand-over file behind.
    EXPECT_EQ(ResetHandOver, handOverFile());

    // The grid: four columns, the long name in the second, the flag in 選 drawn by its text.
    const auto* grid = child<QTableView>(window.get(), QStringLiteral("dbgKoj"));
    const QAbstractItemModel* model = grid->model();
    ASSERT_EQ(4, model->columnCount());
    // The data path is held, not shown; 選 stays in view.
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_FALSE(grid->isColumnHidden(3));
    EXPECT_EQ((QStringList { "No", "工事名", "", "選" }),
        (QStringList { model->headerData(0, Qt::Horizontal).toString(), model->headerData(1, Qt::Horizontal).toString(),
            model->headerData(2, Qt::Horizontal).toString(), model->headerData(3, Qt::Horizontal).toString() }));
    EXPECT_EQ(QStringLiteral("長い工事2"), model->index(1, 1).data().toString());
    EXPECT_EQ(QStringLiteral("GENBA002.MDB"), model->index(1, 2).data().toString());
    // The cleared flag reads "0" and is drawn gray, while the name column has no background of its
    // own.
    EXPECT_EQ(QStringLiteral("0"), model->index(1, 3).data().toString());
    EXPECT_EQ(QColor(0x80, 0x80, 0x80), model->index(1, 3).data(Qt::BackgroundRole).value<QColor>());
    EXPECT_FALSE(model->index(1, 1).data(Qt::BackgroundRole).isValid());
}

TEST_F(ResetStartUpTest, StartsThatEndBeforeTheHandOverLeaveNextPrgIniAlone)
{
    office(projects(3));
    // An unattended number with the mark ticked; each case must leave these bytes exactly as
    // written.
    const QString lines = QStringLiteral("[データ]\r\nKOJNO=2\r\nひろい・加工スイッチ=jyuryo\r\n");
    struct Case {
        const char* what;
        std::function<std::shared_ptr<SingleInstance>()> arrange;
        QStringList texts;
    };
    // This case takes the single-instance lock itself, so the window finds a copy running and
    // shows no box.
    const Case cases[] = {
        { "a copy already running", [] { return *SingleInstance::acquire(QString::fromUtf16(ResetProgramName)); }, {} },
        { "no site database",
            [&] {
                // Removing the site database brings the box that asks for it to be made. This case
                // comes last, so the missing file affects no other case.
                QFile::remove(tree.host(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")));
                boxes.expect(QStringLiteral("データーベースファイルが存在しません。\r作成して下さい。"));
                return std::shared_ptr<SingleInstance>();
            },
            { QStringLiteral("データーベースファイルが存在しません。\r作成して下さい。") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handOver(lines);
        // Kept for the whole iteration so the lock stays held while the window starts, then
        // released before the next case.
        const std::shared_ptr<SingleInstance> running = c.arrange();
        // started(false) expects startUp to return false and never shows the window.
        auto window = started(false);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(c.texts, boxes.shownTexts());
        EXPECT_EQ(*cp932::encode(lines), handOverFile());
    }
    // Over both cases together, exactly one launch is recorded, and it is of DB.exe.
    EXPECT_EQ(QStringList { QStringLiteral("\\KRM\\DBTOOL\\DB.exe") }, launcher.detached);
}

TEST_F(ResetStartUpTest, AHandOverThatCannotBeResetIsRefused)
{
    std::vector<fixtures::ProjectSpec> rows = projects(3);
    // Project 2 is flagged, to show the refused start clears nothing.
    rows.at(1).values.emplace_back("予備", 1);
    office(std::move(rows));
    handOver(QStringLiteral("[データ]\r\nKOJNO=2\r\nひろい・加工スイッチ=hiroi\r\n"));
    const QByteArray before = handOverFile();
    {
        testing::ReadOnlyFile readOnly(tree.host(NextProgramIni));
        // Skipped where the read-only mark does not stop the test process from writing.
        if (!readOnly.effective())
            GTEST_SKIP() << "this file system lets the test process write any file";
        // The refusal is a box with no title (checked right after).
        boxes.expect(QStringLiteral("NEXTPRG.INI に書き込めません。"));
        auto window = started(false);
        EXPECT_FALSE(boxes.shown().back().title.has_value());
        // Nothing of any project is touched, the flags included.
        EXPECT_EQ(std::vector<int> { 2 }, flagged());
        EXPECT_EQ(before, handOverFile());
    }

    // Without a number to hand over, the same file lets the window start.
    handOver(QStringLiteral("[データ]\r\nKOJNO=0\r\n"));
    // This read-only guard lives to the end of the test, over the whole second start.
    testing::ReadOnlyFile readOnly(tree.host(NextProgramIni));
    auto window = started();
    EXPECT_FALSE(window->resetState().isUnattended());
    // Without a number to hand over, the read-only file does not stop the flags from being
    // cleared.
    EXPECT_EQ(std::vector<int>(), flagged());
}

TEST_F(ResetStartUpTest, EmptyProjectTableAndAFloorPlanSettingThatIsNoNumber)
{
    // No projects at all, so the last number is 0 and the box shows "0".
    office({});
    // "abc" is no number, so the switch is 0.
    ASSERT_TRUE(settings.save(QStringLiteral("Voviz"), QStringLiteral("平面"), QStringLiteral("平面"), "abc"));
    auto window = started();
    EXPECT_EQ(0, window->resetState().floorPlanSwitch);
    EXPECT_EQ(0, window->resetState().lastProjectNo);
    EXPECT_EQ(0, child<QTableView>(window.get(), QStringLiteral("dbgKoj"))->model()->rowCount());
    EXPECT_EQ(QStringLiteral("0"), child<NumberBox>(window.get(), QStringLiteral("txtKojNo"))->text());

    // Enter, the arrow keys, a click and range mode find no row and change nothing.
    testing::pressKey(Qt::Key_Down);
    testing::pressKey(Qt::Key_Return);
    auto* grid = child<QTableView>(window.get(), QStringLiteral("dbgKoj"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    // F3 enters range mode, which puts the focus in txtStaKojNo (checked below). Typing 1 and
    // Enter there still shows no box.
    testing::pressKey(Qt::Key_F3);
    testing::typeText(QStringLiteral("1"));
    testing::pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child<NumberBox>(window.get(), QStringLiteral("txtStaKojNo")));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(FloorPlanSwitchTest, ANumberRoundedAnythingElseZero)
{
    struct Case {
        const char* setting;
        qint32 value;
    };
    // The setting is trimmed and rounded half to even: 2.5 gives 2 and 3.5 gives 4. Trailing
    // letters or an empty text give 0, and 1e12 is clamped to the largest qint32.
    const Case cases[] = { { "1", 1 }, { " 3 ", 3 }, { "2.5", 2 }, { "3.5", 4 }, { "-1", -1 }, { "", 0 }, { "abc", 0 },
        { "1x", 0 }, { "1e12", 2147483647 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(c.value, floorPlanSwitchOf(QString::fromUtf8(c.setting)));
    }
}

} // namespace
} // namespace krm::reset
