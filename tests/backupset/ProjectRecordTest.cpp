/*
 * Tests the path between the project registry BEXLIN.MDB and the CP932 project record file
 * kojfile.dat. probeSchema reads the schema level and whether the name-split column exists.
 * readProjectRow uses that schema to fetch one project's row, and writeProjectRecord writes the
 * row as a single line. parseProjectRecord and readProjectRecord read such a line back and choose
 * the longest layout that reads, out of 44, 42, 18 or 17 values. recordOf chains probe, read and
 * write in that order against a registry built by the fixture.
 */
#include "backupset/ProjectRecordFile.h"
#include "office/ProjectTable.h"
#include "db/Database.h"
#include "platform/Cp932.h"
#include "tests/support/TempDriveTree.h"
#include "fixtures/RegistryBuilder.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace krm {
namespace {

using testing::TempDriveTree;

QByteArray sjis(const QString& text)
{
    // The result is dereferenced without a check, so it is used only on texts CP932 can hold.
    return *cp932::encode(text);
}

// For example, zeros(3) gives "0,0,0", and zeros(0) gives an empty string.
QString zeros(int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QStringLiteral("0");
    return values.join(QLatin1Char(','));
}

class ProjectRecordTest : public ::testing::Test {
protected:
    // The folder is made before the builder writes the registry into it.
    db::Database registry(const fixtures::RegistrySpec& wanted)
    {
        const QString path = tree.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB"));
        tree.makeFolder(QStringLiteral("\\KRM\\DATA"));
        fixtures::buildRegistry(path, wanted);
        return db::Database::open(path);
    }

    // The record file that the backup writes for one project of a registry.
    QByteArray recordOf(const fixtures::RegistrySpec& wanted, int number)
    {
        db::Database database = registry(wanted);
        const SchemaInfo schema = probeSchema(database);
        const std::optional<ProjectRow> row = readProjectRow(database, number, schema);
        // On a missing row the test fails and returns empty bytes rather than dereferencing.
        EXPECT_TRUE(row.has_value());
        if (!row)
            return {};
        const Status written = writeProjectRecord(*row);
        EXPECT_TRUE(written.ok()) << written.message().toStdString();
        // writeProjectRecord takes no path, so the file is read where the writer puts it.
        return tree.readFile(QStringLiteral("\\krm\\data\\kojfile.dat"));
    }

    TempDriveTree tree;
};

TEST_F(ProjectRecordTest, ProbesTheSchemaLevelByTryingColumns)
{
    struct Case {
        int level;
        bool split;
    };
    for (const Case c : { Case { 0, false }, Case { 0, true }, Case { 1, false }, Case { 1, true }, Case { 2, false },
             Case { 2, true } }) {
        SCOPED_TRACE(::testing::PrintToString(c.level) + (c.split ? " with split" : ""));
        // Each case gets its own tree, so the six registries do not overwrite each other.
        TempDriveTree own;
        own.makeFolder(QStringLiteral("\\KRM\\DATA"));
        const QString path = own.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB"));
        fixtures::buildRegistry(path, { .schemaLevel = c.level, .nameSplitColumn = c.split, .projects = {} });
        const SchemaInfo schema = probeSchema(db::Database::open(path));
        EXPECT_EQ(c.level, schema.level);
        EXPECT_EQ(c.split, schema.hasNameSplitColumn);
    }
}

// The example of a level-1 project: its texts quoted, 取引先コード as a quoted text, 50 for the missing
// split column, 0 for the columns the level lacks.
TEST_F(ProjectRecordTest, LevelOneRecordIsOneCp932LineOf44Values)
{
    const QByteArray record = recordOf({ .schemaLevel = 1,
                                           .nameSplitColumn = false,
                                           .projects = { fixtures::project(7, QStringLiteral("東町ビル"),
                                               { { QStringLiteral("取引先コード"), 12 } }) } },
        7);
    // Counted: number, name, path and code make 4; 13 zeros make 17; the empty long name makes 18;
    // 24 zeros make 42; 50 makes 43; maker 0 makes 44.
    EXPECT_EQ(sjis(QStringLiteral("7,\"東町ビル\",\"GENBA007.MDB\",\"12\",") + zeros(13) + QStringLiteral(",\"\",")
                  + zeros(24) + QStringLiteral(",50,0\r\n")),
        record);
}

TEST_F(ProjectRecordTest, LevelZeroHasNoLongNameAndTakesTheSplitColumnWhenThere)
{
    const QByteArray record = recordOf({ .schemaLevel = 0,
                                           .nameSplitColumn = true,
                                           .projects = { fixtures::project(3, QStringLiteral("西町"),
                                               { { QStringLiteral("SD10"), -1 }, { QStringLiteral("支給形態"), 2 },
                                                   { QStringLiteral("工事名区切り文字数"), 12 },
                                                   { QStringLiteral("取引先コード"), db::Value() } }) } },
        3);
    // A negative number as -1, a Null 取引先コード as two double quotes.
    EXPECT_EQ(sjis(QStringLiteral("3,\"西町\",\"GENBA003.MDB\",\"\",-1,") + zeros(11) + QStringLiteral(",2,\"\",")
                  + zeros(24) + QStringLiteral(",12,0\r\n")),
        record);
}

TEST_F(ProjectRecordTest, LevelTwoCarriesTheMakerAndSpecialGradeColumnsInOrder)
{
    fixtures::Values values { { QStringLiteral("長い工事名"), QStringLiteral("東町ビル新築工事") },
        { QStringLiteral("工事名"), db::Value() }, { QStringLiteral("メーカーNo"), 4 },
        { QStringLiteral("工事名区切り文字数"), db::Value() } };
    QStringList expectedMiddle;
    const QStringList columns
        = { "MK10", "MK13", "MK16", "MK19", "MK22", "MK25", "MK29", "MK32", "MK35", "MK38", "MK41", "MK51", "USD6",
              "USD7", "USD9", "USD11", "USD12", "USD16", "UMK6", "UMK7", "UMK9", "UMK11", "UMK12", "UMK16" };
    // The 24 columns get 1 to 24 in the listed order, filling values 19 to 42.
    for (int i = 0; i < columns.size(); ++i) {
        values.emplace_back(columns.at(i), i + 1);
        expectedMiddle << QString::number(i + 1);
    }
    const QByteArray record = recordOf(
        { .schemaLevel = 2, .nameSplitColumn = true, .projects = { fixtures::project(12, QString(), values) } }, 12);
    // A Null 工事名 is two double quotes; a Null split count is written as 50, as for a missing column.
    EXPECT_EQ(
        sjis(QStringLiteral("12,\"\",\"GENBA012.MDB\",\"0\",") + zeros(13) + QStringLiteral(",\"東町ビル新築工事\",")
            + expectedMiddle.join(QLatin1Char(',')) + QStringLiteral(",50,4\r\n")),
        record);
}

TEST_F(ProjectRecordTest, NoRowForTheNumber)
{
    db::Database database = registry({ .projects = { fixtures::project(1, QStringLiteral("本町")) } });
    // Only project 1 exists, so asking for 2 gives no row rather than an error.
    EXPECT_FALSE(readProjectRow(database, 2, probeSchema(database)).has_value());
}

TEST_F(ProjectRecordTest, QuotesInsideTextsAreDoubledAndReadBack)
{
    // The row is built in memory, so no registry is needed; the folder gives the writer somewhere
    // to write.
    ProjectRow row;
    row.setValue(field::Number, db::Value(5));
    row.setValue(field::Name, db::Value(QStringLiteral("\"A\"棟, 南")));
    row.setValue(field::DataPath, db::Value(QStringLiteral("GENBA005.MDB")));
    tree.makeFolder(QStringLiteral("\\KRM\\DATA"));
    ASSERT_TRUE(writeProjectRecord(row).ok());
    const QByteArray bytes = tree.readFile(setnames::projectRecordPath());
    // The quotes in "A" are doubled inside the quoted field, and the comma stays inside the
    // quotes.
    EXPECT_TRUE(bytes.startsWith(sjis(QStringLiteral("5,\"\"\"A\"\"棟, 南\",\"GENBA005.MDB\","))));
    const auto record = parseProjectRecord(bytes);
    ASSERT_TRUE(record.ok()) << record.message().toStdString();
    EXPECT_EQ(RecordLayout::Values44, record->layout);
    EXPECT_EQ(QStringLiteral("\"A\"棟, 南"), record->row.name());
}

TEST_F(ProjectRecordTest, TextThatCp932CannotHoldIsNotWritten)
{
    // Another project's record is already present; a failed write must leave it unchanged.
    tree.writeFile(setnames::projectRecordPath(), "another project's record\r\n");
    ProjectRow row;
    row.setValue(field::Name, db::Value(QStringLiteral("ビル🏢")));
    const Status status = writeProjectRecord(row);
    EXPECT_FALSE(status.ok());
    // The refusal names the character that CP932 cannot hold.
    EXPECT_TRUE(status.message().contains(QStringLiteral("🏢")));
    EXPECT_EQ(QByteArray("another project's record\r\n"), tree.readFile(setnames::projectRecordPath()));
}

TEST_F(ProjectRecordTest, ReaderTakesTheLongestLayoutThatReads)
{
    // head is 4 values, 12 zeros and 3, so 17 values. mid is the long name, 23 zeros and 9, so 25
    // more; together they make 42. Adding ",30" gives 43, and ",30,4" gives 44.
    const QString head = QStringLiteral("7,\"東町ビル\",\"GENBA007.MDB\",\"12\",") + zeros(12) + QStringLiteral(",3");
    const QString mid = QStringLiteral(",\"東町ビル新築\",") + zeros(23) + QStringLiteral(",9");
    struct Case {
        const char* what;
        QString line;
        bool ok;
        RecordLayout layout;
    };
    const Case cases[] = {
        { "44 values", head + mid + QStringLiteral(",30,4\r\n"), true, RecordLayout::Values44 },
        { "45 values read as 44", head + mid + QStringLiteral(",30,4,99\r\n"), true, RecordLayout::Values44 },
        { "43 values read as 42", head + mid + QStringLiteral(",30\r\n"), true, RecordLayout::Values42 },
        { "42 values", head + mid + QStringLiteral("\r\n"), true, RecordLayout::Values42 },
        { "44 values with an out-of-range maker", head + mid + QStringLiteral(",30,40000\r\n"), true,
            RecordLayout::Values42 },
        { "18 values", head + QStringLiteral(",\"東町ビル新築\"\r\n"), true, RecordLayout::Values18 },
        { "17 values", head + QStringLiteral("\r\n"), true, RecordLayout::Values17 },
        { "17 values without line end", head, true, RecordLayout::Values17 },
        { "16 values", QStringLiteral("7,\"a\",\"b\",\"c\",") + zeros(12), false, RecordLayout::Values17 },
        { "a number field that is text", QStringLiteral("x,\"a\",\"b\",\"c\",") + zeros(13), false,
            RecordLayout::Values17 },
        { "empty file", QString(), false, RecordLayout::Values17 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto record = parseProjectRecord(sjis(c.line));
        ASSERT_EQ(c.ok, record.ok()) << record.message().toStdString();
        if (!c.ok)
            continue;
        EXPECT_EQ(c.layout, record->layout);
        EXPECT_EQ(7, record->row.number());
        EXPECT_EQ(QStringLiteral("東町ビル"), record->row.name());
        EXPECT_EQ(QStringLiteral("12"), record->row.customerCode());
        EXPECT_EQ(3, record->row.value(field::SupplyForm).integer());
        // Only the 17-value layout has no long name, and only the 44-value layout carries a maker
        // number.
        const bool hasLongName = c.layout != RecordLayout::Values17;
        EXPECT_EQ(hasLongName ? QStringLiteral("東町ビル新築") : QString(), record->row.value(field::LongName).text());
        EXPECT_EQ(c.layout == RecordLayout::Values44 ? 4 : 0, record->row.value(field::MakerNo).integer());
    }
}

TEST_F(ProjectRecordTest, ReaderRefusesBytesThatAreNotCp932)
{
    // A byte pair that is not CP932 is refused, and so is a file that does not exist.
    EXPECT_FALSE(parseProjectRecord(QByteArray("7,\"") + QByteArray::fromHex("8320") + "\"").ok());
    EXPECT_FALSE(readProjectRecord(QStringLiteral("\\KRM\\DATA\\missing.dat")).ok());
}

} // namespace
} // namespace krm
