/*
 * Exercises refillProjectRow, which parses a CP932 comma-separated project record from a backup
 * folder and writes its values into one existing row of the registry's 工事テーブル. Each test builds a
 * registry at a chosen schema level that holds only the target project, with every number column
 * set to 7. It then writes a record of 16 to 44 values, calls the refill, and checks the outcome's
 * layout, skipped columns, dropped values and save result. The checks compare the row, and a
 * snapshot of the whole database taken beforehand, with what the layout and schema level allow.
 */
#include "restore/ProjectRowRefill.h"

#include "db/Database.h"
#include "db/Transaction.h"
#include "fixtures/RegistryBuilder.h"
#include "office/ProjectRow.h"
#include "platform/Cp932.h"
#include "tests/db/DbTestSupport.h"
#include "tests/support/DatabaseContents.h"
#include "tests/support/TempDriveTree.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace krm::restore {
namespace {

using testing::TempDriveTree;

const QString RegistryPath = QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB");
const QString RecordPath = QStringLiteral("a:\\krmback\\GENBA099\\KOJFILE.DAT");
// The row refilled is project 12 while the record speaks for project 99, so a number column that
// keeps 12 shows that the refill did not copy the record's number.
constexpr int Target = 12;

// Looks the field index up in the record's field table and gives that field's column name in the
// project table.
QString column(int index)
{
    return QString::fromUtf16(recordFields().at(static_cast<size_t>(index)).column);
}

// The 44 values of project 99 as a record writes them: SD values 101.., grade values 219.., split count 8,
// maker 4; the first `count` of them make the record.
QStringList recordValues()
{
    // Number, name, data path, then 取引先コード quoted as text. With the first SD field at index 4, the
    // first SD value is 100 + 4 - 3 = 101, which the refused-value test reads back from SD10.
    QStringList values = { "99", "\"北町倉庫\"", "\"GENBA099.MDB\"", "\"12\"" };
    for (int index = field::FirstSd; index < field::SupplyForm; ++index)
        values << QString::number(100 + index - 3);
    values << "2"
           << "\"北町倉庫新築工事\"";
    for (int index = field::FirstMk; index <= field::LastUmk; ++index)
        values << QString::number(200 + index + 1);
    values << "8"
           << "4";
    return values;
}

// Joins the values with commas and ends the line with CR LF as one record line. The encoded result
// is dereferenced, so every value passed here must be encodable in CP932.
QByteArray record(const QStringList& values)
{
    return *cp932::encode(values.join(',') + "\r\n");
}

// A prefix of the full record. For example, 17 values stop before the long name, 18 include it,
// and 42 end before the split count and the maker.
QByteArray record(int count)
{
    return record(recordValues().mid(0, count));
}

// The target row before the refill: 7 in every number column, texts and numbers unlike the record's.
fixtures::Values targetValues(int schemaLevel, bool nameSplitColumn)
{
    // Every whole-number column but 番号 gets 7. Any column still holding 7 afterwards was left
    // alone, while the record's 101.., 219.., 8 and 4 show where the refill wrote.
    fixtures::Values values;
    for (const db::ColumnDefinition& definition : fixtures::projectTableColumns(schemaLevel, nameSplitColumn)) {
        if (definition.type.isWholeNumber() && definition.name != u"番号")
            values.emplace_back(definition.name, 7);
    }
    values.emplace_back("取引先コード", 3);
    // The long-name column exists only from schema level 1, matching the Absent long name at level
    // 0 in the matrix.
    if (schemaLevel >= 1)
        values.emplace_back("長い工事名", "旧い長い名");
    return values;
}

class ProjectRowRefillTest : public ::testing::Test {
protected:
    db::Database registry(int schemaLevel, bool nameSplitColumn = true)
    {
        tree.makeFolder(QStringLiteral("\\KRM\\DATA"));
        fixtures::buildRegistry(tree.host(RegistryPath),
            { .schemaLevel = schemaLevel,
                .nameSplitColumn = nameSplitColumn,
                .projects = { fixtures::project(Target, "旧名", targetValues(schemaLevel, nameSplitColumn)) } });
        // The 50 ms busy timeout makes a write blocked by another connection's open transaction
        // give up quickly instead of stalling the locked-target test.
        return db::Database::open(tree.host(RegistryPath), { .busyTimeoutMs = 50 });
    }

    db::QueryResult targetRow(db::Database& database)
    {
        return database.query("SELECT * FROM 工事テーブル WHERE 番号 = ?", { Target });
    }

    TempDriveTree tree;
};

// What a column holds after the refill.
// Default: the empty long name the matrix passes.
enum class Expect { Record, Default, Fifty, Zero, Old, Absent };

// Old falls through to the value the row held before. Absent never reaches this function, because
// the caller checks for the missing column and moves on first.
db::Value expected(Expect expect, int index, const db::QueryResult& before, const ProjectRecord& full)
{
    switch (expect) {
    case Expect::Record:
        // The record carries 取引先コード as the quoted text "12", while the column holds the number 12.
        return index == field::CustomerCode ? db::Value(12) : full.row.value(index);
    case Expect::Default:
        return db::Value(QString());
    case Expect::Fifty:
        return db::Value(50);
    case Expect::Zero:
        return db::Value(0);
    case Expect::Old:
    case Expect::Absent:
        break;
    }
    return before.at(0, column(index));
}

// The matrix of record layout against schema level: which columns come from the record, which get 50, 0 or
// the long-name default, which are left alone, and which writes the table refuses for want of the column.
TEST_F(ProjectRowRefillTest, WritesTheColumnsOfTheLayoutAndSchemaLevel)
{
    struct Case {
        int values;
        int level;
        Expect longName, split, maker, grades;
        QStringList skipped;
    };
    using E = Expect;
    // For example, at level 0 a 44-value record still carries メーカーNo, but the table has no such
    // column, so that one write is refused and reported as skipped. A 42-value record never tries
    // to write it, so nothing is skipped.
    const Case cases[] = {
        { 44, 2, E::Record, E::Record, E::Record, E::Record, {} },
        { 42, 2, E::Record, E::Fifty, E::Old, E::Record, {} },
        { 18, 2, E::Record, E::Fifty, E::Old, E::Zero, {} },
        { 17, 2, E::Default, E::Fifty, E::Old, E::Zero, {} },
        { 44, 1, E::Record, E::Record, E::Record, E::Absent, {} },
        { 42, 1, E::Record, E::Fifty, E::Old, E::Absent, {} },
        { 18, 1, E::Record, E::Fifty, E::Old, E::Absent, {} },
        { 17, 1, E::Default, E::Fifty, E::Old, E::Absent, {} },
        { 44, 0, E::Absent, E::Record, E::Absent, E::Absent, { "メーカーNo" } },
        { 42, 0, E::Absent, E::Fifty, E::Absent, E::Absent, {} },
        { 18, 0, E::Absent, E::Fifty, E::Absent, E::Absent, {} },
        { 17, 0, E::Absent, E::Fifty, E::Absent, E::Absent, {} },
    };
    // Shorter records are prefixes of the same 44 values, so the full parse supplies the expected
    // record value for every layout.
    const ProjectRecord full = *parseProjectRecord(record(44));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.values) + " values at level " + std::to_string(c.level));
        // Each case gets its own tree, so neither the record nor the registry carries over from
        // the case before.
        TempDriveTree own;
        own.writeFile(RecordPath, record(c.values));
        own.makeFolder(QStringLiteral("\\KRM\\DATA"));
        fixtures::buildRegistry(own.host(RegistryPath),
            { .schemaLevel = c.level, .projects = { fixtures::project(Target, "旧名", targetValues(c.level, true)) } });
        db::Database database = db::Database::open(own.host(RegistryPath));
        const testing::DatabaseContents before = testing::contentsOf(own.host(RegistryPath));

        const Result<RefillOutcome> outcome
            = refillProjectRow(database, Target, RecordPath, c.level, LongNameDefault::Empty);
        ASSERT_TRUE(outcome.ok()) << outcome.message().toStdString();
        // The reader picks the layout whose value count matches the record, so 17, 18, 42 and 44
        // values each come back as their own layout.
        EXPECT_EQ(c.values, valueCount(outcome->record.layout));
        EXPECT_EQ(c.skipped, outcome->skippedColumns);
        EXPECT_TRUE(outcome->saved.ok()) << outcome->saved.message().toStdString();

        const db::QueryResult& was = before.at("工事テーブル");
        const db::QueryResult row = targetRow(database);
        for (int index = 0; index < ProjectRow::FieldCount; ++index) {
            Expect expect = Expect::Record;
            // 番号 and the data path keep the target's own values instead of the record's 99 and
            // GENBA099.MDB.
            if (index == field::Number || index == field::DataPath)
                expect = Expect::Old;
            else if (index == field::LongName)
                expect = c.longName;
            else if (index == field::NameSplitCount)
                expect = c.split;
            else if (index == field::MakerNo)
                expect = c.maker;
            else if (index >= field::FirstMk && index <= field::LastUmk)
                expect = c.grades;
            if (expect == Expect::Absent) {
                // A negative column index means the table at this schema level has no such column.
                EXPECT_LT(row.columnIndex(column(index)), 0) << column(index).toStdString();
                continue;
            }
            EXPECT_EQ(expected(expect, index, was, full), row.at(0, column(index))) << column(index).toStdString();
        }
        // Columns the record does not carry, and every other row and table, are left alone.
        QStringList written;
        for (int index = 0; index < ProjectRow::FieldCount; ++index)
            written << column(index);
        // Only the project-table columns that a record can carry are exempt from the comparison,
        // so a write to any other column, row or table would fail here.
        testing::expectSameApartFrom(
            before, testing::contentsOf(own.host(RegistryPath)), { { "工事テーブル", written } });
    }
}

// A value the column refuses is skipped by itself and the other columns still go in; a record value that does
// not fit its own type makes that layout unreadable, and the reader falls back to a shorter one.
TEST_F(ProjectRowRefillTest, ARefusedValueLeavesItsColumnAndTheOthersAreWritten)
{
    struct Case {
        const char* name;
        // Also an index into recordValues(), since the record's values are in field order.
        int position; // 0-based, into the 44 values
        QString value;
        RecordLayout layout;
        QStringList skipped;
        bool dropped = false; // a value of the record lost, for the restore to report
    };
    // The first three values fit their record types, so the 44-value layout holds, and only their
    // columns refuse them, each reported once as a dropped value. A 40000 メーカーNo does not fit the
    // record's own 16-bit field, so the reader falls back to the 42-value layout, where nothing is
    // skipped or dropped.
    const Case cases[] = {
        { "取引先コード beyond 32 bits", field::CustomerCode, "\"3000000000\"", RecordLayout::Values44,
            { "取引先コード" }, true },
        { "取引先コード not a number", field::CustomerCode, "\"A12\"", RecordLayout::Values44, { "取引先コード" },
            true },
        { "工事名 longer than its column", field::Name, "\"" + QString(41, QChar(u'名')) + "\"", RecordLayout::Values44,
            { "工事名" }, true },
        { "メーカーNo beyond 16 bits", field::MakerNo, "40000", RecordLayout::Values42, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDriveTree own;
        own.makeFolder(QStringLiteral("\\KRM\\DATA"));
        fixtures::buildRegistry(
            own.host(RegistryPath), { .projects = { fixtures::project(Target, "旧名", targetValues(2, true)) } });
        db::Database database = db::Database::open(own.host(RegistryPath));
        const db::QueryResult before = targetRow(database);
        QStringList values = recordValues();
        values[c.position] = c.value;
        own.writeFile(RecordPath, record(values));

        const Result<RefillOutcome> outcome
            = refillProjectRow(database, Target, RecordPath, 2, LongNameDefault::ProjectName);
        ASSERT_TRUE(outcome.ok()) << outcome.message().toStdString();
        EXPECT_EQ(c.layout, outcome->record.layout);
        EXPECT_EQ(c.skipped, outcome->skippedColumns);
        // Exactly one dropped value when a column refused a record value, and none when the layout
        // fell back.
        ASSERT_EQ(c.dropped ? 1 : 0, outcome->droppedValues.size());
        if (c.dropped) {
            EXPECT_TRUE(outcome->droppedValues.front().startsWith(c.skipped.front() + ": "));
        }
        const db::QueryResult row = targetRow(database);
        for (const QString& name : c.skipped)
            EXPECT_EQ(before.at(0, name), row.at(0, name)) << name.toStdString();
        // The name case keeps the old name; every other case writes the record's 北町倉庫.
        EXPECT_EQ(c.position == field::Name ? before.at(0, "工事名") : db::Value("北町倉庫"), row.at(0, "工事名"));
        EXPECT_EQ(db::Value(101), row.at(0, "SD10"));
        EXPECT_EQ(db::Value("北町倉庫新築工事"), row.at(0, "長い工事名"));
        // The split count comes from the record in the 44-value layout and defaults to 50 in the
        // 42-value layout.
        EXPECT_EQ(db::Value(c.layout == RecordLayout::Values44 ? 8 : 50), row.at(0, "工事名区切り文字数"));
        EXPECT_EQ(
            c.layout == RecordLayout::Values44 ? db::Value(4) : before.at(0, "メーカーNo"), row.at(0, "メーカーNo"));
    }
}

// A project whose 取引先コード was Null has an empty one in its record: it comes back as Null, not as the
// target's own value nor as 0.
TEST_F(ProjectRowRefillTest, AnEmptyCustomerCodeComesBackAsNull)
{
    tree.makeFolder(QStringLiteral("\\KRM\\DATA"));
    fixtures::buildRegistry(
        tree.host(RegistryPath), { .projects = { fixtures::project(Target, "旧名", targetValues(2, true)) } });
    db::Database database = db::Database::open(tree.host(RegistryPath));
    QStringList values = recordValues();
    // An empty quoted value in the 取引先コード position.
    values[field::CustomerCode] = QStringLiteral("\"\"");
    tree.writeFile(RecordPath, record(values));

    const Result<RefillOutcome> outcome
        = refillProjectRow(database, Target, RecordPath, 2, LongNameDefault::ProjectName);
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome->skippedColumns.isEmpty());
    // Null, not the target's 3 and not 0.
    EXPECT_TRUE(targetRow(database).at(0, "取引先コード").isNull());
}

// A write the database itself refuses on saving (here a unique 工事名 held by another project) takes no other
// column with it.
TEST_F(ProjectRowRefillTest, AColumnRefusedOnSavingTakesNothingElseWithIt)
{
    tree.makeFolder(QStringLiteral("\\KRM\\DATA"));
    fixtures::buildRegistry(tree.host(RegistryPath),
        { .projects
            = { fixtures::project(Target, "旧名", targetValues(2, true)), fixtures::project(13, "北町倉庫") } });
    db::Database database = db::Database::open(tree.host(RegistryPath));
    // Project 13 already holds 北町倉庫, so the record's name breaks this unique index only when the
    // row is saved.
    database.execute("CREATE UNIQUE INDEX 工事名順 ON 工事テーブル (工事名)");
    tree.writeFile(RecordPath, record(44));

    const Result<RefillOutcome> outcome
        = refillProjectRow(database, Target, RecordPath, 2, LongNameDefault::ProjectName);
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome->saved.ok());
    EXPECT_EQ(QStringList { "工事名" }, outcome->skippedColumns);
    const db::QueryResult row = targetRow(database);
    // The name refused on saving stays 旧名, while the record's 12 and 4 still go into their
    // columns.
    EXPECT_EQ(db::Value("旧名"), row.at(0, "工事名"));
    EXPECT_EQ(db::Value(12), row.at(0, "取引先コード"));
    EXPECT_EQ(db::Value(4), row.at(0, "メーカーNo"));
}

// A 17-value record has no long name: empty after the floor-plan and wooden steps, the project name after
// the takeoff and processing steps.
TEST_F(ProjectRowRefillTest, LongNameOfA17ValueRecordFollowsTheDefaultOfEachCall)
{
    db::Database database = registry(1);
    tree.writeFile(RecordPath, record(17));
    // The second call overwrites the first one's empty long name, so the order of the two checks
    // matters.
    ASSERT_TRUE(refillProjectRow(database, Target, RecordPath, 1, LongNameDefault::Empty).ok());
    EXPECT_EQ(db::Value(""), targetRow(database).at(0, "長い工事名"));
    ASSERT_TRUE(refillProjectRow(database, Target, RecordPath, 1, LongNameDefault::ProjectName).ok());
    // The ProjectName default takes the record's own project name, its second value.
    EXPECT_EQ(db::Value("北町倉庫"), targetRow(database).at(0, "長い工事名"));
}

TEST_F(ProjectRowRefillTest, TableWithoutTheSplitColumnSkipsOnlyThatWrite)
{
    // Level 1 with the name-split column left out of the table.
    db::Database database = registry(1, false);
    tree.writeFile(RecordPath, record(44));
    const Result<RefillOutcome> outcome
        = refillProjectRow(database, Target, RecordPath, 1, LongNameDefault::ProjectName);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(QStringList { "工事名区切り文字数" }, outcome->skippedColumns);
    EXPECT_EQ(db::Value(4), targetRow(database).at(0, "メーカーNo"));
}

// Without 17 readable values there is nothing to refill from: the row stays as it was.
TEST_F(ProjectRowRefillTest, MissingOrShortRecordWritesNothing)
{
    db::Database database = registry(2);
    const testing::DatabaseContents before = testing::contentsOf(tree.host(RegistryPath));
    QStringList outOfRangeSd = recordValues();
    // A first SD value beyond 16 bits fits no layout, since even the 17-value layout carries the
    // SD fields.
    outOfRangeSd[field::FirstSd] = "40000";
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;
    };
    const Case cases[] = {
        { "no record file", std::nullopt },
        { "16 values", record(16) },
        { "empty file", QByteArray() },
        { "SD10 beyond 16 bits", record(outOfRangeSd) },
        { "not CP932", QByteArray("99,\"\x81\",\"GENBA099.MDB\"\r\n") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No record file exists only while nothing has been written to the tree, so "no record
        // file" has to stay the first case.
        if (c.bytes)
            tree.writeFile(RecordPath, *c.bytes);
        const Result<RefillOutcome> outcome
            = refillProjectRow(database, Target, RecordPath, 2, LongNameDefault::ProjectName);
        EXPECT_FALSE(outcome.ok());
        // Every failed read leaves the whole registry exactly as it was before any case ran.
        testing::expectSameApartFrom(before, testing::contentsOf(tree.host(RegistryPath)));
    }
}

// The record is still given back for the receive stamp when the row cannot be written.
TEST_F(ProjectRowRefillTest, UnwritableTargetGivesTheRecordAndLeavesTheRegistryAlone)
{
    db::Database database = registry(2);
    tree.writeFile(RecordPath, record(44));
    const testing::DatabaseContents before = testing::contentsOf(tree.host(RegistryPath));

    // No project 13 exists, so the save fails, but the record is still parsed and returned, with
    // number 99 and name 北町倉庫.
    const Result<RefillOutcome> noRow = refillProjectRow(database, 13, RecordPath, 2, LongNameDefault::ProjectName);
    ASSERT_TRUE(noRow.ok());
    EXPECT_FALSE(noRow->saved.ok());
    EXPECT_EQ(99, noRow->record.row.number());
    EXPECT_EQ(QStringLiteral("北町倉庫"), noRow->record.row.name());

    db::Database holder = db::Database::open(tree.host(RegistryPath));
    // A second connection holds an open transaction, so the refill's save fails once the 50 ms
    // busy timeout runs out.
    db::Transaction lock(holder);
    const Result<RefillOutcome> locked
        = refillProjectRow(database, Target, RecordPath, 2, LongNameDefault::ProjectName);
    // The lock is released before the registry is read back for the comparison below.
    lock.rollback();
    ASSERT_TRUE(locked.ok());
    EXPECT_FALSE(locked->saved.ok());
    EXPECT_EQ(99, locked->record.row.number());
    testing::expectSameApartFrom(before, testing::contentsOf(tree.host(RegistryPath)));
}

} // namespace
} // namespace krm::restore
