// Saved tallies without their dialogs: save, load, rename and delete round trips, names that repeat, and the
// cases in which an old tally used to be lost.

#include "tests/weldtally/TallyGridText.h"
#include "tests/weldtally/TallyTestOffice.h"

#include "weldtally/LoadTallyFlow.h"
#include "weldtally/PartNameTable.h"
#include "weldtally/SaveTallyFlow.h"
#include "weldtally/SavedTallies.h"
#include "weldtally/TallyManagerFlow.h"
#include "weldtally/TallySession.h"
#include "weldtally/TallyStartUp.h"

#include "db/DbError.h"
#include "platform/SettingsStore.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <limits>

namespace krm::weldtally {
namespace {

using testing::gridText;
using testing::weld;

// A wait indicator that does nothing, so the start-up flow can run without a window.
class NoWaitView final : public TallyStartUpView {
public:
    void showWait() override { }
    void closeWait() override { }
};

// The name box and the other controls of the save dialog, as plain values.
class FakeSaveView final : public SaveTallyView {
public:
    QString nameText() const override { return name; }
    void setNameText(const QString& text) override { name = text; }
    // all records whether the whole name was selected; one test expects this only after the
    // overwrite question is answered No.
    void focusName(bool all) override
    {
        focused = true;
        selectAll = all;
    }
    void clearListSelection() override { listCleared = true; }
    bool memosChecked() const override { return memos; }

    QString name;
    // Starts ticked, like the memo box of the dialog, so saves keep their memos unless a test
    // clears it.
    bool memos = true;
    bool focused = false;
    bool selectAll = false;
    bool listCleared = false;
};

// A clock that moves on one second with every reading.
class SteppingClock final : public Clock {
public:
    explicit SteppingClock(QDateTime start)
        : m_next(start)
    {
    }
    // now() is const yet moves the clock on, which is why m_next is mutable; from 23:59:58 the
    // first reading gives 23:59:58 and the second 23:59:59.
    QDateTime now() const override
    {
        const QDateTime moment = m_next;
        m_next = m_next.addSecs(1);
        return moment;
    }

private:
    mutable QDateTime m_next;
};

// Each test starts from a session whose start-up has run to Ready over an office of four welds.
class SavedTalliesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Later checks that a saved tally has four rows in 圧接 rest on this grid.
        office.build({ weld(0, 1, 19, 3), weld(1, 3, 22, 4), weld(1, 4, 25, 5, 29), weld(2, 3, 19, 1) });
        // The boxes object gets no scripted answers, so start-up runs with no message box
        // expected.
        testing::ScriptedMessageBoxes none;
        NoWaitView view;
        ASSERT_EQ(StartUpEnd::Ready, runTallyStartUp(session, none, store, clock, view));
    }

    // Saves the session's grid under a name at a moment, answering the final question Yes.
    SavedTallyKey saveAs(const QString& name, QTime time, const QString& memo1 = {})
    {
        // The clock decides the key of the save: date and time of this moment, so a time of
        // 10:00:00 gives the key time "100000", which the return below rebuilds.
        clock.set(QDateTime(QDate(2024, 5, 7), time));
        SaveTallyFlow flow(session, boxes, clock);
        FakeSaveView view;
        view.name = name;
        // One overwrite question is expected for each saved entry whose name equals the trimmed
        // name, so two older tallies of a name give two questions.
        for (const SavedTallyEntry& entry : flow.entries()) {
            if (entry.name == trimHalfWidthBlanks(name))
                boxes.expectContaining(QStringLiteral("同じ名前があります"), MsgAnswer::Yes);
        }
        // The final question shows the name after half-width blanks are trimmed.
        boxes.expect(QStringLiteral("[ %1 ] を保存しますか？").arg(trimHalfWidthBlanks(name)), MsgAnswer::Yes);
        boxes.expectContaining(QStringLiteral("で登録しました"));
        EXPECT_TRUE(flow.save(view, { memo1, QString() }));
        return { QStringLiteral("20240507"), time.toString(QStringLiteral("HHmmss")) };
    }

    QStringList savedNames() { return QStringList(names(listSavedTallies(session.site()))); }
    static QStringList names(const std::vector<SavedTallyEntry>& entries)
    {
        QStringList list;
        for (const SavedTallyEntry& entry : entries)
            list << entry.name;
        return list;
    }
    int savedRows(const SavedTallyKey& key)
    {
        // Counts the rows of 圧接 that carry this tally's date and time.
        return session.site()
            .query("SELECT * FROM 圧接 WHERE 作成日 = ? AND 作成時間 = ?", { key.date, key.time })
            .rowCount();
    }

    testing::TallyTestOffice office;
    testing::ScriptedMessageBoxes boxes;
    testing::FixedClock clock { QDateTime(QDate(2024, 5, 7), QTime(9, 5, 3)) };
    IniSettingsStore store;
    TallySession session;
};

TEST_F(SavedTalliesTest, SaveThenLoadGivesTheSameTally)
{
    // One count is changed first, so the session has unsaved changes that the save must clear.
    session.commitCount(1, 6, QStringLiteral("40"));
    const TallyGrid saved = session.grid;
    // Blanks around the name and the memo are trimmed before storing, giving "一回目" and "メモ" below.
    const SavedTallyKey key = saveAs(QStringLiteral("  一回目  "), QTime(10, 0, 0), QStringLiteral("  メモ  "));
    EXPECT_FALSE(session.valuesChanged);

    const db::QueryResult name
        = session.site().query("SELECT 作成日, 作成時間, 圧接集計名称, メモ１, メモ２ FROM 圧接名称");
    ASSERT_EQ(1, name.rowCount());
    EXPECT_EQ(db::Value("20240507"), name.at(0, 0));
    EXPECT_EQ(db::Value("100000"), name.at(0, 1));
    EXPECT_EQ(db::Value("一回目"), name.at(0, 2));
    EXPECT_EQ(db::Value("メモ"), name.at(0, 3));
    // The second memo line was empty and is stored as NULL.
    EXPECT_TRUE(name.at(0, 4).isNull());
    EXPECT_EQ(saved.dataRowCount(), savedRows(key));
    // The totals row, floor 99 in the grid, is never written to 圧接.
    EXPECT_EQ(0, session.site().query("SELECT * FROM 圧接 WHERE 階 = 99").rowCount());

    session.recount();
    LoadTallyFlow load(session, boxes);
    ASSERT_TRUE(load.fill());
    EXPECT_EQ((QStringList { "一回目" }), names(load.list().entries()));
    ASSERT_EQ(LoadTallyFlow::Outcome::Loaded, load.load(0));
    // The expected grid is the saved one with the size-pair code cleared in every row.
    TallyGrid expected = saved;
    for (int row = 0; row < expected.rowCount(); ++row)
        expected.setNumber(row, tallycol::SizeCode, 0); // the size-pair code is not saved back
    EXPECT_EQ(gridText(expected), gridText(session.grid));
    EXPECT_EQ(expected, session.grid);
    EXPECT_EQ(QStringLiteral("メモ"), load.memos().memo1);
    EXPECT_EQ(QString(), load.memos().memo2);
    // The changed flag was cleared by the save above, so false here only shows that the load did
    // not set it.
    EXPECT_FALSE(session.valuesChanged); // a load neither sets nor clears the flag
}

TEST_F(SavedTalliesTest, LoadOrdersFloorZeroFirstAndMakesTheTotalsAgain)
{
    // A tally written by hand, with its rows out of order and some stored totals wrong, to show
    // what the load rebuilds.
    session.site().execute(
        "INSERT INTO 圧接名称 (作成日, 作成時間, 圧接集計名称) VALUES ('20240101', '080000', '手入力')");
    // Each row gives floor, part, D19 and a stored total; D22 is written as D19 plus one, so {1,
    // 4, 2, 5} becomes D19 2, D22 3, total 5.
    const int rows[][4] = { { 1, 4, 2, 5 }, { 0, 1, 1, 0 }, { -9, 2, 3, 0 }, { 1, 3, 0, 0 }, { 76, 9, 4, 0 } };
    for (const auto& row : rows)
        session.site().execute(
            "INSERT INTO 圧接 (階, 部位, 太さ, D19, D22, 合計, 作成日, 作成時間) VALUES (?, ?, 0, ?, "
            "?, ?, '20240101', '080000')",
            { row[0], row[1], row[2], row[2] + 1, row[3] });
    LoadTallyFlow load(session, boxes);
    ASSERT_TRUE(load.fill());
    ASSERT_EQ(LoadTallyFlow::Outcome::Loaded, load.load(0));
    // Floor 0 comes first, then -9, 1 and 76; row totals are recounted (0/1 shows 1+2=3 although 0
    // was stored), each floor's last row carries its subtotal (floor 1: 1+5=6), and row 99 sums
    // D19 1+3+0+2+4=10 and D22 2+4+1+3+5=15.
    EXPECT_EQ((QStringList { "0/1|基礎階|基礎|D19:1|D22:2|=3|階3", "-9/2|-9階|基礎梁|D19:3|D22:4|=7|階7",
                  "1/3|1階|柱|D22:1|=1", "1/4|   |大梁|D19:2|D22:3|=5|階6", "76/9|Ｒ階|雑|D19:4|D22:5|=9|階9",
                  "99/0|合計|  |D19:10|D22:15|=25|階25" }),
        gridText(session.grid));
}

// Two rows of one floor each holding the largest qint64 cannot be added up, so the load shows
// error 6 and leaves the grid as it was.
TEST_F(SavedTalliesTest, AStoredCountBeyondALongIsRefusedAndTheGridKept)
{
    // Two counts near the 64-bit limit would overflow the totals made anew.
    session.site().execute(
        "INSERT INTO 圧接名称 (作成日, 作成時間, 圧接集計名称) VALUES ('20240101', '080000', '大きすぎる')");
    for (const int part : { 1, 2 })
        session.site().execute("INSERT INTO 圧接 (階, 部位, 太さ, D19, 作成日, 作成時間) VALUES (1, ?, 0, ?, "
                               "'20240101', '080000')",
            { part, std::numeric_limits<qint64>::max() });
    // The grid is copied before the load to prove the refusal changed nothing.
    const TallyGrid before = session.grid;
    LoadTallyFlow load(session, boxes);
    ASSERT_TRUE(load.fill());
    boxes.expect(QStringLiteral("エラー番号＝6\r圧接の数が大きすぎて集計できません。"));
    EXPECT_EQ(LoadTallyFlow::Outcome::Kept, load.load(0));
    EXPECT_EQ(before, session.grid);
}

TEST_F(SavedTalliesTest, ACountCellOfADamagedTallyIsReadOrRefusedNeverTakenAsZero)
{
    struct Case {
        const char* what;
        db::Value cell; // D19 of the one saved row
        const char* loaded; // the row as the grid shows it; nullptr: refused with the message
        const char* message;
    };
    // NULL loads as an empty cell, text with blanks around a number is read, and any other text or
    // bytes are refused; 1 shifted left by 40 is refused as too large although it fits in 64 bits.
    const Case cases[] = {
        { "a count", db::Value(7), "1/1|1階|基礎|D19:7|=7|階7", nullptr },
        { "Null", db::Value(), "1/1|1階|基礎|=0", nullptr },
        { "a number as text", db::Value(QStringLiteral(" 12 ")), "1/1|1階|基礎|D19:12|=12|階12", nullptr },
        { "text", db::Value(QStringLiteral("abc")), nullptr, "エラー番号＝3421\r圧接の数が数値ではありません。" },
        { "a number followed by text", db::Value(QStringLiteral("12本")), nullptr,
            "エラー番号＝3421\r圧接の数が数値ではありません。" },
        { "bytes", db::Value::blob(QByteArray("\x01\x02", 2)), nullptr,
            "エラー番号＝3421\r圧接の数が数値ではありません。" },
        { "a real beyond 64 bits", db::Value(1e30), nullptr, "エラー番号＝6\r圧接の数が大きすぎて集計できません。" },
        { "a whole number beyond a Long", db::Value(qint64(1) << 40), nullptr,
            "エラー番号＝6\r圧接の数が大きすぎて集計できません。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied for each case, so entry 0 is always the single tally of that
        // case.
        session.site().execute("DELETE FROM 圧接");
        session.site().execute("DELETE FROM 圧接名称");
        session.site().execute(
            "INSERT INTO 圧接名称 (作成日, 作成時間, 圧接集計名称) VALUES ('20240101', '080000', '壊れた集計')");
        session.site().execute("INSERT INTO 圧接 (階, 部位, 太さ, D19, 作成日, 作成時間) VALUES (1, 1, 0, ?, "
                               "'20240101', '080000')",
            { c.cell });
        const TallyGrid before = session.grid;
        LoadTallyFlow load(session, boxes);
        ASSERT_TRUE(load.fill());
        // For a refused case the message must be shown, the outcome is Kept and the grid stays as
        // it was before.
        if (!c.loaded) {
            boxes.expect(QString::fromUtf8(c.message));
            EXPECT_EQ(LoadTallyFlow::Outcome::Kept, load.load(0));
            EXPECT_EQ(before, session.grid);
            continue;
        }
        ASSERT_EQ(LoadTallyFlow::Outcome::Loaded, load.load(0));
        // Only the first grid row, the one the saved row fills, is compared.
        EXPECT_EQ(QString::fromUtf8(c.loaded), gridText(session.grid).value(0));
    }
}

TEST_F(SavedTalliesTest, TheNameChecksOfTheSave)
{
    struct Case {
        const char* what;
        QString typed;
        QString message; // empty: the name is taken
        QString boxAfter;
    };
    // 41 half-width and 41 full-width characters are both refused while 40 full-width pass, so the
    // limit counts characters and not width.
    const Case cases[] = {
        { "41 half-width characters", QString(41, 'a'), "名前が長すぎます\r全角４０文字までとしてください", "" },
        { "41 full-width characters", QString(41, QChar(0x3042)), "名前が長すぎます\r全角４０文字までとしてください",
            "" },
        { "40 full-width characters", QString(40, QChar(0x3042)), "", "" },
        { "an empty box", "", "何も入力されていません\r名前を入力してください", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveTallyFlow flow(session, boxes, clock);
        FakeSaveView view;
        view.name = c.typed;
        if (c.message.isEmpty()) {
            // A name that passes reaches the final question, which is answered No, so nothing is
            // written.
            boxes.expect(QStringLiteral("[ %1 ] を保存しますか？").arg(c.typed), MsgAnswer::No);
        } else {
            boxes.expect(c.message);
        }
        // Every case returns false and leaves the focus in the name box, and in each case the box
        // ends empty.
        EXPECT_FALSE(flow.save(view, {}));
        EXPECT_TRUE(view.focused);
        EXPECT_EQ(c.boxAfter, view.name);
    }
    // The shown boxes are in order: the two too-long messages, the final question of the
    // 40-character case and then the empty-box message.
    EXPECT_EQ(QStringLiteral("名前が長すぎます"), boxes.shown().at(0).title.value_or(""));
    EXPECT_EQ(MsgIcon::Critical, boxes.shown().at(0).icon);
    EXPECT_EQ(1, boxes.shown().at(2).defaultButton); // No is the default of the final question
    EXPECT_EQ(QStringLiteral("入力確認"), boxes.shown().at(3).title.value_or(""));
    EXPECT_TRUE(savedNames().isEmpty());

    // Half-width blanks alone pass the empty test and give an empty name.
    saveAs(QStringLiteral("   "), QTime(11, 0, 0));
    EXPECT_EQ((QStringList { "" }), savedNames());
}

TEST_F(SavedTalliesTest, OverwritingReplacesEveryTallyOfTheNameAndNothingElse)
{
    const SavedTallyKey first = saveAs(QStringLiteral("A"), QTime(10, 0, 0));
    const SavedTallyKey other = saveAs(QStringLiteral("B"), QTime(10, 0, 1));
    // A third tally whose stored name is A with blanks around it, which the save counts as the
    // same name after trimming.
    session.site().execute(
        "INSERT INTO 圧接名称 (作成日, 作成時間, 圧接集計名称) VALUES ('20240507', '100002', ' A ')");
    // Both tallies named A are asked about, then replaced by the new one.
    const SavedTallyKey replaced = saveAs(QStringLiteral("A"), QTime(10, 5, 0));
    // Both older tallies named A, the first save and the padded one, were asked about.
    EXPECT_EQ(2, boxes.shownTexts().filter(QStringLiteral("同じ名前があります")).size());
    EXPECT_EQ((QStringList { "B", "A" }), savedNames());
    // The first A's rows are gone, while B and the new A keep four rows each.
    EXPECT_EQ(0, savedRows(first));
    EXPECT_EQ(4, savedRows(other));
    EXPECT_EQ(4, savedRows(replaced));
}

TEST_F(SavedTalliesTest, AnOldTallyStaysWholeUntilTheNewOneIsWritten)
{
    const SavedTallyKey old = saveAs(QStringLiteral("A"), QTime(10, 0, 0));
    struct Case {
        const char* what;
        MsgAnswer overwrite;
        MsgAnswer final;
        QString boxAfter;
    };
    // No puts a prompt for another name in the box, Cancel empties the box, and Yes followed by No
    // at the final question also empties it.
    const Case cases[] = {
        { "overwrite answered No", MsgAnswer::No, MsgAnswer::No, "違う名前を入力してください" },
        { "overwrite cancelled", MsgAnswer::Cancel, MsgAnswer::No, "" },
        { "overwrite Yes, final question No", MsgAnswer::Yes, MsgAnswer::No, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.set(QDateTime(QDate(2024, 5, 7), QTime(11, 0, 0)));
        SaveTallyFlow flow(session, boxes, clock);
        FakeSaveView view;
        view.name = QStringLiteral("A");
        boxes.expect(QStringLiteral("同じ名前があります\r前のデータを削除して上書きしますか?"), c.overwrite);
        if (c.overwrite == MsgAnswer::Yes)
            boxes.expect(QStringLiteral("[ A ] を保存しますか？"), c.final);
        EXPECT_FALSE(flow.save(view, {}));
        EXPECT_EQ(c.boxAfter, view.name);
        EXPECT_EQ(c.overwrite == MsgAnswer::No, view.selectAll);
        // The old tally keeps its four rows whatever was answered.
        EXPECT_EQ(4, savedRows(old));
        EXPECT_EQ((QStringList { "A" }), savedNames());
    }
    // Box 4 is the overwrite question of the third case, after the two boxes of the first save and
    // one per earlier case; it offers Yes, No and Cancel.
    EXPECT_EQ(MsgButtons::YesNoCancel, boxes.shown().at(4).buttons);
}

TEST_F(SavedTalliesTest, AFailingSaveLeavesNothingWrittenAndTheOldTallyWhole)
{
    const SavedTallyKey old = saveAs(QStringLiteral("A"), QTime(10, 0, 0));
    // A count is changed so the session holds unsaved changes, and it must still do so after the
    // failed save.
    session.commitCount(0, 3, QStringLiteral("7"));
    // The fault fixture runs only on a connection opened while triggers are let run.
    const db::FaultFixtureTriggers faults;
    const QString site = session.site().path();
    // The site database is opened again inside the scope of the triggers object, so the trigger
    // below takes effect on this connection.
    session.siteDb.emplace(db::Database::open(site));
    // Any insert of a floor-2 row is aborted; the grid has a floor-2 row, so the new tally fails
    // partway through after the old one's deletion has been asked for.
    session.site().execute("CREATE TRIGGER refuse BEFORE INSERT ON 圧接 WHEN NEW.階 = 2 BEGIN SELECT RAISE(ABORT, "
                           "'refused'); END");
    clock.set(QDateTime(QDate(2024, 5, 7), QTime(11, 0, 0)));
    SaveTallyFlow flow(session, boxes, clock);
    FakeSaveView view;
    view.name = QStringLiteral("A");
    boxes.expect(QStringLiteral("同じ名前があります\r前のデータを削除して上書きしますか?"), MsgAnswer::Yes);
    boxes.expect(QStringLiteral("[ A ] を保存しますか？"), MsgAnswer::Yes);
    boxes.expectContaining(QStringLiteral("エラー番号＝"));
    EXPECT_FALSE(flow.save(view, {}));
    EXPECT_TRUE(session.valuesChanged);
    // The old A is still whole and no row of the new key is left, so the deletion and the inserts
    // are undone together.
    EXPECT_EQ(4, savedRows(old));
    EXPECT_EQ(0, savedRows({ "20240507", "110000" }));
    EXPECT_EQ((QStringList { "A" }), savedNames());

    // A second save within the same second repeats the key and is refused whole as well.
    session.site().execute("DROP TRIGGER refuse");
    // The clock goes back to the old A's own second, so the new key repeats an existing one and
    // the save is refused with error 3022.
    clock.set(QDateTime(QDate(2024, 5, 7), QTime(10, 0, 0)));
    SaveTallyFlow again(session, boxes, clock);
    view.name = QStringLiteral("B");
    boxes.expect(QStringLiteral("[ B ] を保存しますか？"), MsgAnswer::Yes);
    boxes.expectContaining(QStringLiteral("エラー番号＝3022"));
    EXPECT_FALSE(again.save(view, {}));
    EXPECT_EQ((QStringList { "A" }), savedNames());
    EXPECT_EQ(4, savedRows(old));
}

// When 圧接 lacks D19, the save names the table and column, the load names the column, and a missing
// 圧接名称 makes the list fill fail naming the table.
TEST_F(SavedTalliesTest, ADatabaseErrorNamesTheTableAndColumn)
{
    // A 圧接 table of another program's making, without the count columns.
    saveAs(QStringLiteral("A"), QTime(10, 0, 0));
    session.site().execute("DROP TABLE 圧接");
    session.site().execute("CREATE TABLE 圧接 (階 INTEGER, 部位 INTEGER, 太さ INTEGER, 合計 INTEGER, 作成日 CHAR(8), "
                           "作成時間 CHAR(6))");
    clock.set(QDateTime(QDate(2024, 5, 7), QTime(11, 0, 0)));
    SaveTallyFlow save(session, boxes, clock);
    FakeSaveView view;
    view.name = QStringLiteral("B");
    boxes.expect(QStringLiteral("[ B ] を保存しますか？"), MsgAnswer::Yes);
    boxes.expect(QStringLiteral("エラー番号＝3000\rデータベースのエラーです。（圧接.D19）"));
    EXPECT_FALSE(save.save(view, {}));

    LoadTallyFlow load(session, boxes);
    ASSERT_TRUE(load.fill());
    boxes.expect(QStringLiteral("エラー番号＝3061\rフィールド名が見つかりません。（D19）"));
    EXPECT_EQ(LoadTallyFlow::Outcome::Kept, load.load(0));

    session.site().execute("DROP TABLE 圧接名称");
    boxes.expect(QStringLiteral("エラー番号＝3078\rテーブルが見つかりません。（圧接名称）"));
    EXPECT_FALSE(load.fill());
}

// A view named 圧接名称 is refused when the save flow is constructed, so the constructor already reads
// the list and throws DbError.
TEST_F(SavedTalliesTest, AViewInPlaceOfASavedTallyTableIsRefusedBeforeItIsRead)
{
    session.site().execute("DROP TABLE 圧接名称");
    session.site().execute(
        "CREATE VIEW 圧接名称 AS SELECT '20240101' AS 作成日, '080000' AS 作成時間, 'x' AS 圧接集計名称, "
        "NULL AS メモ１, NULL AS メモ２");
    // The window shows the refusal of the list the dialog starts from.
    try {
        SaveTallyFlow flow(session, boxes, clock);
        FAIL() << "the view was read";
    } catch (const db::DbError& error) {
        EXPECT_EQ(QStringLiteral("エラー番号＝3343\r事務所のデータベースにはないビュー「圧接名称」があります。"),
            error.numberedTextNaming());
    }
}

// With the box ticked, the first memo line loses only its half-width blanks and keeps the
// full-width one, and the line of blanks becomes NULL; unticked, both lines are NULL.
TEST_F(SavedTalliesTest, MemoLinesAreTrimmedAndEmptyOnesNull)
{
    for (bool ticked : { true, false }) {
        SCOPED_TRACE(ticked);
        clock.set(QDateTime(QDate(2024, 5, 7), QTime(ticked ? 12 : 13, 0, 0)));
        SaveTallyFlow flow(session, boxes, clock);
        FakeSaveView view;
        view.name = ticked ? QStringLiteral("メモつき") : QStringLiteral("メモなし");
        view.memos = ticked;
        boxes.expect(QStringLiteral("[ %1 ] を保存しますか？").arg(view.name), MsgAnswer::Yes);
        boxes.expectContaining(QStringLiteral("で登録しました"));
        ASSERT_TRUE(flow.save(view, { QStringLiteral("  一行目　 "), QStringLiteral("   ") }));
        const db::QueryResult memos = session.site().query(
            "SELECT メモ１, メモ２ FROM 圧接名称 WHERE 作成時間 = ?", { ticked ? "120000" : "130000" });
        EXPECT_EQ(ticked ? db::Value("一行目　") : db::Value(), memos.at(0, 0));
        EXPECT_TRUE(memos.at(0, 1).isNull());
    }
}

// The flow's constructor reads 23:59:58 for the proposed name; the save then reads the clock once,
// 23:59:59, and takes both the date and the time from that reading, so the two can never come from
// different seconds.
TEST_F(SavedTalliesTest, BothStampsOfASaveComeFromOneReadingOfTheClock)
{
    SteppingClock midnight(QDateTime(QDate(2024, 5, 7), QTime(23, 59, 58)));
    SaveTallyFlow flow(session, boxes, midnight); // the proposed name takes 23:59:58
    EXPECT_EQ(QStringLiteral("2024年05月07日　  23時59分58秒"), flow.proposedName());
    FakeSaveView view;
    view.name = QStringLiteral("夜");
    boxes.expect(QStringLiteral("[ 夜 ] を保存しますか？"), MsgAnswer::Yes);
    boxes.expectContaining(QStringLiteral("で登録しました"));
    ASSERT_TRUE(flow.save(view, {}));
    const db::QueryResult key = session.site().query("SELECT 作成日, 作成時間 FROM 圧接名称");
    EXPECT_EQ(db::Value("20240507"), key.at(0, 0));
    EXPECT_EQ(db::Value("235959"), key.at(0, 1));
}

TEST_F(SavedTalliesTest, LoadingANameWithoutRowsOffersToRemoveIt)
{
    saveAs(QStringLiteral("A"), QTime(10, 0, 0));
    saveAs(QStringLiteral("B"), QTime(10, 0, 1));
    // The third save replaces the first A, and B's rows are then deleted, so B is left as a name
    // without rows.
    const SavedTallyKey third = saveAs(QStringLiteral("A"), QTime(10, 0, 2)); // replaces the first A
    session.site().execute("DELETE FROM 圧接 WHERE 作成時間 = '100001'");
    // The tallies left: B (without rows) and A.
    LoadTallyFlow load(session, boxes);
    ASSERT_TRUE(load.fill());
    // savedTallyCount counts names, so B and the second A give two.
    EXPECT_EQ(2, session.savedTallyCount);
    boxes.expect(
        QStringLiteral("保存された中に圧接データがありません｡\rこの名称データを削除しますか?"), MsgAnswer::Cancel);
    // Cancel on the offer keeps B in the list.
    EXPECT_EQ(LoadTallyFlow::Outcome::Kept, load.load(0));
    EXPECT_EQ(QStringLiteral("圧接データなし"), boxes.shown().back().title.value_or(""));
    EXPECT_EQ((QStringList { "B", "A" }), savedNames());
    boxes.expectContaining(QStringLiteral("保存された中に圧接データがありません"), MsgAnswer::Ok);
    // Ok removes B's name, so entry 1 no longer exists and the next load(1) gives NoEntry.
    EXPECT_EQ(LoadTallyFlow::Outcome::NameRemoved, load.load(0));
    EXPECT_EQ((QStringList { "A" }), names(load.list().entries()));
    EXPECT_EQ((QStringList { "A" }), savedNames());
    EXPECT_EQ(4, savedRows(third));
    EXPECT_EQ(LoadTallyFlow::Outcome::NoEntry, load.load(1));

    // With nothing saved the list fill warns.
    deleteTallies(session.site(), { third });
    boxes.expect(QStringLiteral("過去のデータがありません"));
    EXPECT_FALSE(load.fill());
    EXPECT_EQ(0, session.savedTallyCount);
}

TEST_F(SavedTalliesTest, TalliesOfOneNameAreLoadedRenamedAndDeletedByTheirEntry)
{
    const SavedTallyKey first = saveAs(QStringLiteral("A"), QTime(10, 0, 0));
    session.commitCount(0, 3, QStringLiteral("77"));
    // A second tally of the same name, written beside the first.
    const TallyToSave twin { { "20240507", "100001" }, QStringLiteral("A"), std::nullopt, std::nullopt, {} };
    // The twin is written directly, which skips the overwrite question, so two entries named A
    // exist side by side.
    saveTally(session.site(), twin, session.grid);
    const SavedTallyKey second { twin.stamps.date, twin.stamps.time };

    LoadTallyFlow load(session, boxes);
    ASSERT_TRUE(load.fill());
    // Entry 1 is the twin, with the 77 it was saved with, and entry 0 is the first save with 3, so
    // each entry loads its own tally.
    ASSERT_EQ(LoadTallyFlow::Outcome::Loaded, load.load(1));
    EXPECT_EQ(77, session.grid.number(0, 3));
    ASSERT_EQ(LoadTallyFlow::Outcome::Loaded, load.load(0));
    EXPECT_EQ(3, session.grid.number(0, 3));

    TallyManagerFlow manager(session, boxes);
    ASSERT_TRUE(manager.fill());
    boxes.expect(QStringLiteral(" [ A2 ]と言う名に変更しました"));
    // Renaming entry 1 trims the new name and renames only the twin.
    EXPECT_EQ(TallyManagerFlow::RenameOutcome::Renamed, manager.rename({}, 1, QStringLiteral("  A2 ")));
    EXPECT_EQ(QStringLiteral("名前の変更"), boxes.shown().back().title.value_or(""));
    EXPECT_EQ((QStringList { "A", "A2" }), names(manager.list().entries()));

    boxes.expect(QStringLiteral("[ A ] のファイルを削除しますか?"), MsgAnswer::Yes);
    // Deleting entry 0 removes only the first A; the twin, now A2, keeps its four rows.
    EXPECT_EQ(TallyManagerFlow::DeleteOutcome::Deleted, manager.remove({ 0 }));
    EXPECT_EQ(QStringLiteral("削除の確認"), boxes.shown().back().title.value_or(""));
    // The delete question's default is button 1, as in the save's final question.
    EXPECT_EQ(1, boxes.shown().back().defaultButton);
    EXPECT_EQ((QStringList { "A2" }), savedNames());
    EXPECT_EQ(0, savedRows(first));
    EXPECT_EQ(4, savedRows(second));
}

TEST_F(SavedTalliesTest, TheManagerDeletesTheSelectionAndClosesWhenNothingIsLeft)
{
    for (int i = 0; i < 4; ++i)
        saveAs(QStringLiteral("T%1").arg(i), QTime(10, 0, i));
    TallyManagerFlow manager(session, boxes);
    ASSERT_TRUE(manager.fill());
    // An empty selection returns NoEntry without any question.
    EXPECT_EQ(TallyManagerFlow::DeleteOutcome::NoEntry, manager.remove({}));
    boxes.expect(QStringLiteral("選択された複数のファイルを削除しますか?"), MsgAnswer::No);
    // Several selected entries get the plural question, and declining it deletes nothing.
    EXPECT_EQ(TallyManagerFlow::DeleteOutcome::Declined, manager.remove({ 0, 1, 3 }));
    EXPECT_EQ(4, savedNames().size());
    boxes.expect(QStringLiteral("選択された複数のファイルを削除しますか?"), MsgAnswer::Yes);
    EXPECT_EQ(TallyManagerFlow::DeleteOutcome::Deleted, manager.remove({ 0, 1, 3 }));
    EXPECT_EQ((QStringList { "T2" }), names(manager.list().entries()));
    EXPECT_EQ(1, session.savedTallyCount);
    // Only T2, saved at second 2, has rows left in 圧接.
    EXPECT_EQ(0, session.site().query("SELECT * FROM 圧接 WHERE 作成時間 <> '100002'").rowCount());
    boxes.expect(QStringLiteral("[ T2 ] のファイルを削除しますか?"), MsgAnswer::Yes);
    // Deleting the last entry gives NoneLeft rather than Deleted.
    EXPECT_EQ(TallyManagerFlow::DeleteOutcome::NoneLeft, manager.remove({ 0 }));
    EXPECT_EQ(0, session.savedTallyCount);
}

TEST_F(SavedTalliesTest, TheRenameChecks)
{
    saveAs(QStringLiteral("A"), QTime(10, 0, 0));
    saveAs(QStringLiteral("B"), QTime(10, 0, 1));
    TallyManagerFlow manager(session, boxes);
    ASSERT_TRUE(manager.fill());
    boxes.expect(QStringLiteral("名前の変更は一つしかできません"));
    // A rename with more than one selected entry is refused before the name is checked.
    EXPECT_EQ(TallyManagerFlow::RenameOutcome::MoreThanOne, manager.rename({ 0, 1 }, 1, QStringLiteral("C")));
    EXPECT_EQ(QStringLiteral("一つにしてください"), boxes.shown().back().title.value_or(""));
    boxes.expect(QStringLiteral("名前が入力されていません"));
    EXPECT_EQ(TallyManagerFlow::RenameOutcome::Refused, manager.rename({ 0 }, 0, QString()));
    EXPECT_EQ(QStringLiteral("名前未入力"), boxes.shown().back().title.value_or(""));
    boxes.expect(QStringLiteral("名前が長すぎます\r全角４０文字までとしてください"));
    EXPECT_EQ(TallyManagerFlow::RenameOutcome::TooLong, manager.rename({ 0 }, 0, QString(41, QChar(0x3042))));
    // Nothing selected and index -1 give NoEntry without any box, and none of the refused renames
    // changed a name.
    EXPECT_EQ(TallyManagerFlow::RenameOutcome::NoEntry, manager.rename({}, -1, QStringLiteral("C")));
    EXPECT_EQ((QStringList { "A", "B" }), savedNames());
}

} // namespace
} // namespace krm::weldtally
