/*
 * Checks the 500-row store behind the restore lists and the source list built on it. RowStore is
 * addressed by text bookmarks that hold a row number, and row indexes come from a bookmark plus an
 * offset. SourceList appends numbered, named sets into the store's rows. It maps typed text and
 * cursor moves to rows, capping them at the last listed row.
 */
#include "restore/RowStore.h"
#include "restore/SourceList.h"

#include <gtest/gtest.h>

namespace krm::restore {
namespace {

// Without a bookmark, a positive offset counts from before row 0 and a negative one from after row
// 499. With a bookmark, its number plus the offset must land in 0 to 499, so "480" plus 15 gives
// 495, while "x" reads as 0 and gives 2.
TEST(RowStoreTest, RowIndexOfBookmarkAndOffset)
{
    const RowStore store;
    struct Case {
        Bookmark bookmark;
        int offset;
        int row;
    };
    const Case cases[] = {
        { std::nullopt, 0, RowStore::NoRow }, // before the first row
        { std::nullopt, 1, 0 },
        { std::nullopt, 500, 499 },
        { std::nullopt, 501, RowStore::NoRow },
        { std::nullopt, -1, 499 },
        { std::nullopt, -500, 0 },
        { std::nullopt, -501, RowStore::NoRow },
        { QStringLiteral("0"), 0, 0 },
        { QStringLiteral(" 12"), 3, 15 }, // a leading blank is allowed
        { QStringLiteral("499"), 1, RowStore::NoRow },
        { QStringLiteral("0"), -1, RowStore::NoRow },
        { QStringLiteral("480"), 15, 495 },
        { QStringLiteral("x"), 2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bookmark.value_or(QStringLiteral("<none>")).toStdString() + " " + std::to_string(c.offset));
        EXPECT_EQ(c.row, store.rowIndex(c.bookmark, c.offset));
        // The relative bookmark is the row's decimal text, and it is absent exactly where rowIndex
        // gives NoRow.
        const Bookmark relative = store.relativeBookmark(c.bookmark, c.offset);
        if (c.row == RowStore::NoRow)
            EXPECT_FALSE(relative.has_value());
        else
            EXPECT_EQ(QString::number(c.row), relative.value_or(QString()));
    }
}

TEST(RowStoreTest, CellsOutsideTheStoreAreRefused)
{
    RowStore store;
    // Row 7 exists in a fresh store, so reading it succeeds, and its number column reads as 0 with
    // empty text.
    EXPECT_TRUE(store.readCell(QStringLiteral("7"), 1).has_value());
    EXPECT_TRUE(store.readCell(QStringLiteral("7"), 1)->isNull()); // never filled: empty
    EXPECT_EQ(0, store.numberAt(7));
    EXPECT_EQ(QString(), store.numberText(7));

    EXPECT_TRUE(store.storeCell(QStringLiteral("7"), 0, db::Value(12)));
    EXPECT_EQ(QStringLiteral("12"), store.numberText(7));
    // A row past the last one, a negative row, column 2 and a missing bookmark are each refused by
    // both reading and storing.
    for (const auto& [bookmark, column] : { std::pair<Bookmark, int> { QStringLiteral("500"), 0 },
             { QStringLiteral("-1"), 0 }, { QStringLiteral("3"), 2 }, { std::nullopt, 0 } }) {
        EXPECT_FALSE(store.readCell(bookmark, column).has_value());
        EXPECT_FALSE(store.storeCell(bookmark, column, db::Value(1)));
    }
}

TEST(RowStoreTest, AddedAndDeletedRowsKeepTheOthers)
{
    RowStore store;
    store.setCell(0, 0, db::Value(1));
    store.setCell(1, 0, db::Value(2));
    store.setCell(499, 1, db::Value(QStringLiteral("末尾")));
    // Adding grows the store past 500 rows and returns the new row's bookmark.
    EXPECT_EQ(QStringLiteral("500"), store.addRow().value_or(QString()));
    EXPECT_EQ(501, store.rowCount());
    EXPECT_EQ(QStringLiteral("末尾"), store.nameAt(499));
    EXPECT_TRUE(store.storeCell(QStringLiteral("500"), 0, db::Value(9)));

    // Deleting row 0 shifts every later row down by one: the 2 moves to row 0, the name to row 498
    // and the 9 from row 500 to row 499.
    EXPECT_TRUE(store.deleteRow(QStringLiteral("0")));
    EXPECT_EQ(500, store.rowCount());
    EXPECT_EQ(2, store.numberAt(0));
    EXPECT_EQ(QStringLiteral("末尾"), store.nameAt(498));
    EXPECT_EQ(9, store.numberAt(499));
    // After the deletion the rows run from 0 to 499, so "500" no longer names a row.
    EXPECT_FALSE(store.deleteRow(QStringLiteral("500")));
    EXPECT_FALSE(store.deleteRow(std::nullopt));
    while (store.rowCount() > 0)
        ASSERT_TRUE(store.deleteRow(QStringLiteral("0")));
    // An emptied store refuses row 0 until addRow makes that row again, with empty cells.
    EXPECT_FALSE(store.readCell(QStringLiteral("0"), 0).has_value());
    EXPECT_EQ(QStringLiteral("0"), store.addRow().value_or(QString()));
    EXPECT_TRUE(store.readCell(QStringLiteral("0"), 0)->isNull());
}

// Three sets listed: 3, 12 and 40 in rows 0 to 2.
SourceList threeSets()
{
    SourceList list;
    list.clear();
    list.append(3, QStringLiteral("本町ビル"));
    list.append(12, QStringLiteral("東町ビル"));
    list.append(40, QStringLiteral("西町倉庫"));
    return list;
}

// Enter looks for the set whose number equals the text's leading digits, so "012" and "40x" match,
// and it gives 0 when none does. Left reads the text as a row index clamped between 0 and the last
// listed row.
TEST(SourceListTest, RowsPickedByEnterAndLeft)
{
    const SourceList listed = threeSets();
    SourceList empty;
    struct Case {
        const SourceList* list;
        const char* text;
        int enterRow;
        int leftRow;
    };
    const Case cases[] = {
        { &listed, "12", 1, 2 }, // Left takes the text as a row index, capped at the last listed row
        { &listed, "012", 1, 2 },
        { &listed, "2", 0, 2 }, // Enter: not listed
        { &listed, "1", 0, 1 },
        { &listed, "40x", 2, 2 },
        { &listed, "0", 0, 0 }, // 0 equals the first empty row, which is not listed
        { &listed, "", 0, 0 },
        { &listed, "abc", 0, 0 },
        { &listed, "-5", 0, 0 }, // a negative index stays in the store
        { &empty, "3", 0, 0 },
        { &empty, "", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.enterRow, c.list->rowForEnter(QString::fromUtf8(c.text)));
        EXPECT_EQ(c.leftRow, c.list->rowForLeft(QString::fromUtf8(c.text)));
    }
    EXPECT_EQ(2, listed.lastListedRow());
    EXPECT_EQ(0, empty.lastListedRow());
}

TEST(SourceListTest, MovesStopAtTheEndsOfTheStoreAndNumbersAreCapped)
{
    const SourceList list = threeSets();
    struct Case {
        int from;
        int delta;
        int to;
        int capped;
    };
    // Moves are clamped to rows 0 to 499, so 490 plus 15 stops at 499. cappedRow then limits the
    // row to the last listed row, which is 2 here.
    const Case cases[] = { { 1, 1, 2, 2 }, { 2, 1, 3, 2 }, { 0, -1, 0, 0 }, { 5, -15, 0, 0 }, { 490, 15, 499, 2 },
        { 499, 1, 499, 2 }, { 20, -15, 5, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.delta));
        const int row = list.movedRow(c.from, c.delta);
        EXPECT_EQ(c.to, row);
        EXPECT_EQ(c.capped, list.cappedRow(row));
    }
}

TEST(SourceListTest, ClearEmptiesEveryRowAndAFullStoreTakesNoMore)
{
    SourceList list = threeSets();
    list.clear();
    EXPECT_EQ(QString(), list.numberText(0));
    EXPECT_EQ(0, list.lastListedRow());
    // Appending fills the store's existing 500 rows rather than adding rows, so the 501st set is
    // refused and rowCount stays at 500.
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(list.append(static_cast<qint16>(i + 1), QString()));
    EXPECT_TRUE(list.isFull());
    EXPECT_FALSE(list.append(501, QString()));
    EXPECT_EQ(499, list.lastListedRow());
    EXPECT_EQ(500, list.store().rowCount());
}

} // namespace
} // namespace krm::restore
