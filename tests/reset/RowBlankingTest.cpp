// The registry row of a wiped project blanked at each schema level, found by its number and data path only.

#include "reset/RowBlanking.h"
#include "db/DbError.h"
#include "fixtures/RegistryBuilder.h"
#include "tests/support/DatabaseContents.h"
#include "tests/support/TempDriveTree.h"

#include <gtest/gtest.h>

namespace krm::reset {
namespace {

// Also the path of the table built without a key in the second test.
const QString Registry = QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB");

// Every number column of the row filled, so that a column left alone shows.
fixtures::Values filled(int level, bool split)
{
    fixtures::Values values;
    // Every whole-number column except the key 番号 gets 7. A column the blanking resets then
    // differs from its fill, and one it skips keeps 7.
    for (const db::ColumnDefinition& column : fixtures::projectTableColumns(level, split)) {
        if (column.name == u"番号")
            continue;
        if (column.type.isWholeNumber())
            values.emplace_back(column.name, 7);
    }
    // The names are filled too, so blanked text columns also show a change.
    values.emplace_back("工事名", "本町ビル");
    // Added only from level 1 on.
    if (level >= 1)
        values.emplace_back("長い工事名", "本町ビル新築工事");
    return values;
}

class RowBlankingTest : public ::testing::Test {
protected:
    testing::TempDriveTree tree;
};

TEST_F(RowBlankingTest, EachLevelSetsItsColumnsAndKeepsNumberPathAndFlag)
{
    // Three schema levels, each with and without the split column: six registries in all.
    for (int level = 0; level <= 2; ++level) {
        for (bool split : { false, true }) {
            SCOPED_TRACE(QStringLiteral("level %1, split column %2").arg(level).arg(split).toStdString());
            // Removed so each registry is built from nothing.
            QFile::remove(tree.host(Registry));
            fixtures::buildRegistry(tree.host(Registry),
                { .schemaLevel = level,
                    .nameSplitColumn = split,
                    .projects = { fixtures::project(1, "本町ビル", filled(level, split)),
                        fixtures::project(2, "東町ビル", filled(level, split)) } });
            // A snapshot of the whole file, compared after the blanking against every table.
            const testing::DatabaseContents before = testing::contentsOf(tree.host(Registry));
            db::Database registry = db::Database::open(tree.host(Registry));
            // The data path is given padded and in lowercase, yet project 1's row is still found.
            blankProjectRow(registry, 1, QStringLiteral(" genba001.mdb "), level);

            const db::QueryResult row = registry.query("SELECT * FROM 工事テーブル WHERE 番号 = 1");
            QStringList changed;
            // blankedColumns lists each column with its blank value for the level. Columns this
            // table lacks are skipped, so changed holds only those present.
            for (const auto& [column, blank] : blankedColumns(level)) {
                const int index = row.columnIndex(column);
                if (index < 0)
                    continue;
                changed << column;
                // Compared through debugText so that a value of another type also shows as a
                // difference.
                EXPECT_EQ(db::debugText(blank).toStdString(), db::debugText(row.at(0, index)).toStdString())
                    << column.toStdString();
            }
            // 工事名区切り文字数 only from level 1 on, and only where the table has it.
            EXPECT_EQ(split && level >= 1, changed.contains("工事名区切り文字数"));
            EXPECT_EQ(level == 2, changed.contains("MK10"));
            EXPECT_EQ(level >= 1, changed.contains("Efu色右"));
            // Every other column, the other project's row and the other tables as they were.
            testing::expectSameApartFrom(
                before, testing::contentsOf(tree.host(Registry)), { { "工事テーブル", changed } });
            // The flag 予備 is never among the blanked columns.
            EXPECT_FALSE(changed.contains("予備"));
            // Project 2 still has its name and its 7s.
            const db::QueryResult other = registry.query("SELECT 工事名, SD10 FROM 工事テーブル WHERE 番号 = 2");
            EXPECT_EQ(db::Value("本町ビル"), other.at(0, 0));
            EXPECT_EQ(db::Value(7), other.at(0, 1));
        }
    }
}

TEST_F(RowBlankingTest, ARowThatIsNotExactlyTheProjectsIsLeftAndReported)
{
    struct Case {
        const char* what;
        qint64 number;
        const char* dataPath;
        int error;
    };
    // A number whose path differs, or no row at all, is refused as RecordDeleted. Two matching
    // rows are refused as DuplicateKey.
    const Case cases[] = {
        { "number of another path", 1, "GENBA002.MDB", db::jet::RecordDeleted },
        { "no such number", 9, "GENBA009.MDB", db::jet::RecordDeleted },
        { "two rows of the number and path", 3, "GENBA003.MDB", db::jet::DuplicateKey },
    };
    // A table without its key, as a damaged registry may be: project 3 twice.
    db::Database registry = fixtures::createDatabaseFile(tree.host(Registry));
    // Level-2 columns with the split column, but the table starts with no rows; inserting unkeyed
    // rows lets project 3 appear twice.
    fixtures::createTables(registry, { { "工事テーブル", fixtures::projectTableColumns(2, true), {} } });
    for (int number : { 1, 2, 3, 3 })
        fixtures::insertRow(registry, "工事テーブル",
            { { "番号", number }, { "工事名", "工事" },
                { "データパス", QStringLiteral("GENBA00%1.MDB").arg(number) } });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays 0 when nothing is thrown, so a call that wrongly succeeds fails the check below.
        int error = 0;
        try {
            blankProjectRow(registry, c.number, QString::fromUtf8(c.dataPath), 2);
        } catch (const db::DbError& refused) {
            error = refused.number();
        }
        EXPECT_EQ(c.error, error);
        // All four rows keep 工事 as their name: no refused call blanked any of them.
        EXPECT_EQ(4, registry.query("SELECT * FROM 工事テーブル WHERE 工事名 = '工事'").rowCount());
    }
}

} // namespace
} // namespace krm::reset
