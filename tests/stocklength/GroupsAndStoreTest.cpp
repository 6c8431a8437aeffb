/*
 * Checks that the screen's diameter groups follow the stored combination table, that
 * DiameterGroups sizes and places one button and band per group, and that
 * CombinationStore::registerRows either writes a whole group or leaves the file byte for byte as
 * it was. The group cases rebuild the database file from fixture rows, read the stored groups
 * through CombinationStore, turn them into borders with bordersBetween and build DiameterGroups
 * from those. The store cases build a fixed table, with optional refusals of an insert or delete
 * for one diameter, and compare the stored rows and file bytes before and after the call.
 */
#include "db/DbError.h"
#include "fixtures/CombinationDatabaseBuilder.h"
#include "platform/EventPump.h"
#include "stocklength/CombinationStore.h"
#include "stocklength/DiameterGroups.h"
#include "tests/stocklength/StockLengthTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace krm::stocklength {
namespace {

using fixtures::CombinationRow;
using test::StoredTuple;

// One row of every listed diameter in that group.
std::vector<CombinationRow> rowsOf(const QString& group, std::initializer_list<int> diameters)
{
    // Every row spans lengths 1 to 300 with stock 4500, so only the group and diameter differ
    // between rows.
    std::vector<CombinationRow> rows;
    for (const int diameter : diameters)
        rows.push_back({ group, diameter, 1, 300, 4500 });
    return rows;
}

// Concatenates row lists so a case can mix several groups in one expression.
std::vector<CombinationRow> operator+(std::vector<CombinationRow> a, const std::vector<CombinationRow>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class GroupsTest : public test::StockLengthTest { };

TEST_F(GroupsTest, GroupsAreDerivedFromTheStoredTable)
{
    struct Case {
        const char* what;
        std::vector<CombinationRow> rows;
        // Index 0 is D10 and index 11 is D51; the value is the consecutive screen group number,
        // not the stored group text.
        std::array<int, 12> shown; // screen group of D10 .. D51
    };
    // Worked cases: stored groups "1", "3" and "7" show as 1, 2 and 3; diameters without rows form
    // a group of their own between numbered ones; D11 is not among the twelve diameters and is
    // ignored, so D10 to D41 (no rows) make group 1 and D51 group 2.
    const Case cases[] = {
        { "no rows", {}, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
        { "one group D10-D19", rowsOf("1", { 10, 13, 16, 19 }), { 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2 } },
        { "rows only below", rowsOf("2", { 22, 25, 29, 32, 35, 38, 41, 51 }), { 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2 } },
        { "gaps in group numbers",
            rowsOf("1", { 10, 13 }) + rowsOf("3", { 16, 19, 22, 25 }) + rowsOf("7", { 29, 32, 35, 38, 41, 51 }),
            { 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3 } },
        // Ordered as text, "10" comes before "2": D10 keeps group 10.
        { "a diameter in two groups",
            rowsOf("2", { 10, 13 }) + std::vector<CombinationRow> { { "10", 10, 301, 400, 3500 } },
            { 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3 } },
        { "same number split by a diameter without rows", rowsOf("1", { 10, 16 }),
            { 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4 } },
        { "a diameter outside the list", rowsOf("1", { 11, 51 }), { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2 } },
        { "every diameter its own group",
            rowsOf("1", { 10 }) + rowsOf("2", { 13 }) + rowsOf("1", { 16 }) + rowsOf("2", { 19 }) + rowsOf("1", { 22 })
                + rowsOf("2", { 25 }) + rowsOf("1", { 29 }) + rowsOf("2", { 32 }) + rowsOf("1", { 35 })
                + rowsOf("2", { 38 }) + rowsOf("1", { 41 }) + rowsOf("2", { 51 }),
            { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is rebuilt for every case so no rows from an earlier case remain.
        QFile::remove(dbHost());
        fixtures::buildCombinationDatabase(dbHost(), { .rows = c.rows });
        db::Database database = db::Database::open(dbHost());
        const DiameterGroups groups(bordersBetween(storedGroupsOf(CombinationStore(database).storedGroups())));
        std::array<int, 12> shown {};
        // Diameter indexes run from 1 to DiameterCount, one past the array's indexes.
        for (int index = 1; index <= DiameterCount; ++index)
            shown[index - 1] = groups.groupOf(index);
        EXPECT_EQ(c.shown, shown);
        // The last diameter is always in the last group, so its number is also the group count.
        EXPECT_EQ(c.shown.back(), groups.groupCount());
    }
}

TEST(DiameterGroups, ButtonsAndBandsAreAsHighAsTheirDiameters)
{
    Borders borders {};
    // A border at index 4 closes a group after the fourth diameter, giving groups of 4 and 8
    // diameters.
    borders[4] = true;
    const DiameterGroups two(borders);
    ASSERT_EQ(2, two.groupCount());
    EXPECT_EQ(std::vector<int>({ 1, 2, 3, 4 }), two.diametersOf(1));
    // A group number above the count yields no diameters rather than failing.
    EXPECT_EQ(std::vector<int>({}), two.diametersOf(3));
    const GroupPlace& first = two.place(1);
    const GroupPlace& second = two.place(2);
    // Each diameter adds 500 to a button's height (4 × 500 = 2000, 8 × 500 = 4000); buttons start
    // at 480, and bands start 10 above their button.
    EXPECT_EQ(std::make_tuple(480, 2000, 470, 2000),
        std::make_tuple(first.buttonTop, first.height, first.bandTop, first.bandHeight));
    // Only the last group's band is 40 taller than its button: 4040 here, 540 for the twelfth of
    // twelve.
    EXPECT_EQ(std::make_tuple(2480, 4000, 2470, 4040),
        std::make_tuple(second.buttonTop, second.height, second.bandTop, second.bandHeight));
    EXPECT_EQ(QColor(255, 255, 224), first.colour);
    EXPECT_EQ(QColor(192, 255, 255), second.colour);

    const DiameterGroups one(Borders {});
    ASSERT_EQ(1, one.groupCount());
    EXPECT_EQ(6000, one.place(1).height);

    Borders all {};
    // Setting indexes 1 to 11 gives every diameter its own group.
    for (int k = 1; k < DiameterCount; ++k)
        all[k] = true;
    const DiameterGroups twelve(all);
    ASSERT_EQ(12, twelve.groupCount());
    for (int group = 1; group <= 12; ++group) {
        SCOPED_TRACE(group);
        // Buttons follow each other without gaps: group 12 starts at 480 + 11 × 500 = 5980.
        EXPECT_EQ(480 + (group - 1) * 500, twelve.place(group).buttonTop);
        EXPECT_EQ(500, twelve.place(group).height);
    }
    EXPECT_EQ(QColor(128, 255, 128), twelve.place(12).colour);
    EXPECT_EQ(540, twelve.place(12).bandHeight);
}

class StoreTest : public test::StockLengthTest {
protected:
    // D10 and D13 with two rows of group "1", D22 with one of group "2".
    void build(std::optional<int> refuseInsertFor = {}, std::optional<int> refuseDeleteFor = {})
    {
        // D16 and D19 start without rows, so a register to them shows whether new diameters are
        // filled.
        fixtures::buildCombinationDatabase(dbHost(),
            { .rows = { { "1", 10, 1, 300, 4500 }, { "1", 10, 301, 0, 0 }, { "1", 13, 1, 300, 4500 },
                  { "1", 13, 301, 0, 0 }, { "2", 22, 1, 0, 5000 } },
                .refuseInsertFor = refuseInsertFor,
                .refuseDeleteFor = refuseDeleteFor });
        // Held in an optional so a test can close the database before removing or reading its
        // file.
        database.emplace(db::Database::open(dbHost()));
    }

    static StoredRow row(qint64 from, qint64 to, qint64 stock)
    {
        return { DecimalNumber::fromInteger(from), DecimalNumber::fromInteger(to), stock };
    }

    std::optional<db::Database> database;
    NullEventPump pump;
};

TEST_F(StoreTest, RegisterOfAGroupIsReadBackEqual)
{
    build();
    const std::vector<StoredRow> rows = { row(1, 500, 3500), row(501, 2000, 12000), row(2001, 0, 0) };
    // Rows go to D10, D13 and D16 of group "1"; D16 had none before.
    const RegisterOutcome outcome = CombinationStore(*database).registerRows({ 10, 13, 16 }, "1", rows, pump);
    ASSERT_TRUE(outcome.ok()) << outcome.description.toStdString();
    // inserted counts the rows of the list (3), not the 9 rows written over three diameters.
    EXPECT_EQ(3, outcome.inserted);

    std::vector<StoredTuple> expected;
    for (const int diameter : { 10, 13, 16 }) {
        expected.emplace_back(1, "1", diameter, 1, 500, 3500);
        expected.emplace_back(1, "1", diameter, 501, 2000, 12000);
        expected.emplace_back(1, "1", diameter, 2001, 0, 0);
    }
    expected.emplace_back(1, "2", 22, 1, 0, 5000); // another group stays
    EXPECT_EQ(expected, storedRows());

    const LoadedRows loaded = LoadedRows::fromRecords(CombinationStore(*database).diameterRecords(16));
    ASSERT_EQ(3, loaded.count());
    // A stored stock of 12000 loads back as 12.
    EXPECT_EQ((LoadedRow {
                  DecimalNumber::fromInteger(501), DecimalNumber::fromInteger(2000), DecimalNumber::fromInteger(12) }),
        loaded.rows()[1]);
}

TEST_F(StoreTest, AFailingStatementLeavesTheStoredRowsAsTheyWere)
{
    const db::FaultFixtureTriggers faults;
    struct Case {
        const char* what;
        std::optional<int> refuseInsertFor;
        std::optional<int> refuseDeleteFor;
        std::vector<StoredRow> rows;
        RegisterOutcome::Failed failed;
        int description;
    };
    // Each case fails at a different point: the third diameter's insert, the second diameter's
    // delete, a lower bound repeated in the list, 2147483648 (one past the largest signed 32-bit
    // value) and a 30-digit bound past 64 bits.
    const Case cases[] = {
        { "an insert of the third diameter", 16, {}, { row(1, 500, 3500) }, RegisterOutcome::Failed::Insert,
            db::jet::RuleViolation },
        { "the delete of the second diameter", {}, 13, { row(1, 500, 3500) }, RegisterOutcome::Failed::Delete,
            db::jet::RuleViolation },
        { "a lower bound given twice", {}, {}, { row(1, 300, 4500), row(301, 0, 0), row(1, 400, 4500) },
            RegisterOutcome::Failed::Insert, db::jet::DuplicateKey },
        { "an upper bound beyond 32 bits", {}, {},
            { row(1, 300, 4500), { DecimalNumber::fromInteger(301), DecimalNumber::fromInteger(2147483648LL), 4500 } },
            RegisterOutcome::Failed::Insert, db::jet::Overflow },
        { "a bound beyond 64 bits", {}, {},
            { { DecimalNumber::fromInteger(1), *DecimalNumber::parse(u"123456789012345678901234567890"), 4500 } },
            RegisterOutcome::Failed::Insert, db::jet::Overflow },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The open database is dropped before its file is removed and rebuilt.
        database.reset();
        QFile::remove(dbHost());
        build(c.refuseInsertFor, c.refuseDeleteFor);
        const std::vector<StoredTuple> before = storedRows();
        const QByteArray bytesBefore = tree.readFile(QStringLiteral("\\KRM\\DATA\\ZRTeijyaku.mdb"));

        const RegisterOutcome outcome = CombinationStore(*database).registerRows({ 10, 13, 16 }, "1", c.rows, pump);
        EXPECT_EQ(c.failed, outcome.failed);
        // The outcome's text is the standard text of the error number, not a message of its own.
        EXPECT_EQ(db::DbError::standardText(c.description).toStdString(), outcome.description.toStdString());
        // Nothing counts as inserted even when earlier diameters were written before the failure.
        EXPECT_EQ(0, outcome.inserted);
        EXPECT_EQ(before, storedRows());
        // The database is closed first so the file bytes read next are those left on disk.
        database.reset();
        EXPECT_EQ(bytesBefore, tree.readFile(QStringLiteral("\\KRM\\DATA\\ZRTeijyaku.mdb")));
    }
}

} // namespace
} // namespace krm::stocklength
