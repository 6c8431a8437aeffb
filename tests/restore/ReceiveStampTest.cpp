#include "restore/ReceiveStamp.h"

#include "db/Database.h"
#include "db/Transaction.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "office/OfficePaths.h"
#include "tests/db/DbTestSupport.h"
#include "tests/support/CheckedNames.h"
#include "tests/support/DatabaseContents.h"
#include "tests/support/TempDriveTree.h"

#include <QFile>

#include <gtest/gtest.h>

namespace krm::restore {
namespace {

using testing::DatabaseContents;
using testing::TempDriveTree;

const QString SitePath = QStringLiteral("\\KRM\\DATA\\GENBA001.MDB");
const QString TakeoffPath = QStringLiteral("\\KRM\\DATA\\Hiroi001.mdb");
// The names of a data path as the restore run hands them down.
SiteNames names(const char* dataPath)
{
    return testing::checkedNames(QString::fromLatin1(dataPath));
}
const SourceProject Source { 7, QStringLiteral("東町ビル") };
// Both databases stamped where they lie, as the restore stamps its staged copies.
const StagedDatabases Both { SitePath, TakeoffPath };

const QStringList ProcessingStampColumns = { "受信日付", "受信No", "受信工事番号", "受信工事名", "送信時行No" };
const QStringList RegistrationStampColumns = { "受信No", "受信日", "受信工事番号", "受信工事名", "送信AN" };

// Rows out of 行NO order, one never sent.
const std::vector<fixtures::ProcessingRow> SentRows = {
    { .rowNo = 3, .addNo = 1, .sentNo = 41, .sentDate = "20240105" },
    { .rowNo = 1, .addNo = 2, .sentNo = 40, .sentDate = "20240104" },
    { .rowNo = 1, .addNo = 1, .sentNo = db::Value(), .sentDate = db::Value() },
};
const std::vector<fixtures::Registration> SentRegistrations = {
    { .part = 2, .an = 5, .sentNo = 40, .sentDate = "20240104" },
    { .part = 3, .an = 9, .sentNo = db::Value(), .sentDate = db::Value() },
};

class ReceiveStampTest : public ::testing::Test {
protected:
    void SetUp() override { tree.makeFolder(QStringLiteral("\\KRM\\DATA")); }

    void buildSite(const fixtures::SiteSpec& wanted) { fixtures::buildSiteDatabase(tree.host(SitePath), wanted); }
    void buildTakeoff(const fixtures::TakeoffSpec& wanted)
    {
        fixtures::buildTakeoffDatabase(tree.host(TakeoffPath), wanted);
    }
    DatabaseContents contents(const QString& winPath) const { return testing::contentsOf(tree.host(winPath)); }

    // Every row of 加工テーブル carries the stamp of its own sending columns and the source project.
    void expectProcessingStamped(
        const DatabaseContents& before, const DatabaseContents& after, const SourceProject& source) const
    {
        const db::QueryResult& was = before.at("加工テーブル");
        const db::QueryResult& is = after.at("加工テーブル");
        for (int row = 0; row < is.rowCount(); ++row) {
            SCOPED_TRACE("加工テーブル row " + std::to_string(row));
            EXPECT_EQ(was.at(row, "送信日付"), is.at(row, "受信日付"));
            EXPECT_EQ(was.at(row, "送信No"), is.at(row, "受信No"));
            EXPECT_EQ(db::Value(source.number), is.at(row, "受信工事番号"));
            EXPECT_EQ(db::Value(source.name), is.at(row, "受信工事名"));
            EXPECT_EQ(was.at(row, "行NO"), is.at(row, "送信時行No"));
        }
    }

    void expectRegistrationsStamped(
        const DatabaseContents& before, const DatabaseContents& after, const SourceProject& source) const
    {
        const db::QueryResult& was = before.at("登録名");
        const db::QueryResult& is = after.at("登録名");
        for (int row = 0; row < is.rowCount(); ++row) {
            SCOPED_TRACE("登録名 row " + std::to_string(row));
            // A column added by the stamp is empty on the sending side.
            EXPECT_EQ(was.columnIndex("送信No") >= 0 ? was.at(row, "送信No") : db::Value(), is.at(row, "受信No"));
            EXPECT_EQ(was.columnIndex("送信日") >= 0 ? was.at(row, "送信日") : db::Value(), is.at(row, "受信日"));
            EXPECT_EQ(db::Value(source.number), is.at(row, "受信工事番号"));
            EXPECT_EQ(db::Value(source.name), is.at(row, "受信工事名"));
            EXPECT_EQ(was.at(row, "登録AN"), is.at(row, "送信AN"));
        }
    }

    TempDriveTree tree;
};

// The round trip's property: both databases come through unchanged apart from the receiving columns, which
// hold the stamp; a second stamp changes nothing.
TEST_F(ReceiveStampTest, StampsEveryRowAndChangesNothingElse)
{
    buildSite({ .rows = SentRows, .scheduleDates = { "20240101", "20240102" } });
    buildTakeoff({ .registrations = SentRegistrations,
        .rows
        = { { "柱", { { "登録AN", 5 }, { "データ30", "自動" } } }, { "梁", { { "登録AN", 9 }, { "入力38", "" } } } } });
    const DatabaseContents site = contents(SitePath);
    const DatabaseContents takeoff = contents(TakeoffPath);

    const StampReport report = stampStagedCopies(names("GENBA001.MDB"), Source, Both);
    EXPECT_TRUE(report.transferColumnsFound);
    EXPECT_EQ(3, report.processingRows);
    EXPECT_EQ(2, report.registrations);
    EXPECT_TRUE(report.addedColumns.isEmpty());
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join("\n").toStdString();

    const DatabaseContents stampedSite = contents(SitePath);
    const DatabaseContents stampedTakeoff = contents(TakeoffPath);
    testing::expectSameApartFrom(site, stampedSite, { { "加工テーブル", ProcessingStampColumns } });
    testing::expectSameApartFrom(takeoff, stampedTakeoff, { { "登録名", RegistrationStampColumns } });
    expectProcessingStamped(site, stampedSite, Source);
    expectRegistrationsStamped(takeoff, stampedTakeoff, Source);

    stampStagedCopies(names("GENBA001.MDB"), Source, Both);
    testing::expectSameApartFrom(stampedSite, contents(SitePath));
    testing::expectSameApartFrom(stampedTakeoff, contents(TakeoffPath));
}

// A backup from before the transfer columns: neither file is written at all, 登録名 keeps its old layout.
TEST_F(ReceiveStampTest, SiteWithoutTransferColumnsLeavesBothFilesAlone)
{
    buildSite({ .transferColumns = false, .rows = { {}, {} } });
    buildTakeoff({ .transferColumns = false, .registrations = { { .an = 5 } } });
    const QByteArray site = tree.readFile(SitePath);
    const QByteArray takeoff = tree.readFile(TakeoffPath);

    const StampReport report = stampStagedCopies(names("GENBA001.MDB"), Source, Both);
    EXPECT_FALSE(report.transferColumnsFound);
    EXPECT_EQ(site, tree.readFile(SitePath));
    EXPECT_EQ(takeoff, tree.readFile(TakeoffPath));
}

TEST_F(ReceiveStampTest, OlderRegistrationLayoutGetsTheSevenColumnsAndIsStamped)
{
    buildSite({ .rows = SentRows });
    buildTakeoff({ .transferColumns = false, .registrations = { { .part = 2, .an = 5 }, { .part = 3, .an = 9 } } });
    const DatabaseContents takeoff = contents(TakeoffPath);

    const StampReport report = stampStagedCopies(names("GENBA001.MDB"), Source, Both);
    const QStringList added = { "送信No", "送信日", "受信No", "受信日", "受信工事番号", "受信工事名", "送信AN" };
    EXPECT_EQ(added, report.addedColumns);
    EXPECT_EQ(2, report.registrations);

    const DatabaseContents stamped = contents(TakeoffPath);
    EXPECT_EQ((QStringList { "部位番号", "形状番号", "登録AN" } + added), stamped.at("登録名").columnNames());
    testing::expectSameApartFrom(takeoff, stamped, { { "登録名", added } });
    expectRegistrationsStamped(takeoff, stamped, Source);
    EXPECT_EQ(db::Value(), stamped.at("登録名").at(0, "送信No"));
}

// Columns that exist already are skipped one by one; the others are still added.
TEST_F(ReceiveStampTest, RegistrationLayoutWithSomeTransferColumnsButNotSentDateGetsTheRest)
{
    buildSite({ .rows = SentRows });
    buildTakeoff({ .transferColumns = false, .registrations = { { .an = 5 } } });
    db::Database::open(tree.host(TakeoffPath)).addColumn("登録名", { "受信No", db::ColumnType::longInteger() });

    const StampReport report = stampStagedCopies(names("GENBA001.MDB"), Source, Both);
    EXPECT_EQ(
        (QStringList { "送信No", "送信日", "受信日", "受信工事番号", "受信工事名", "送信AN" }), report.addedColumns);
    EXPECT_EQ(1, report.registrations);
    EXPECT_EQ(db::Value(5), contents(TakeoffPath).at("登録名").at(0, "送信AN"));
}

// 送信日 stands for all seven: nothing is added, and the walk ends at its first row for want of 受信No.
TEST_F(ReceiveStampTest, RegistrationLayoutWithSentDateButMissingColumnsIsNotStamped)
{
    buildSite({ .rows = SentRows });
    buildTakeoff({ .transferColumns = false, .registrations = { { .an = 5 }, { .an = 9 } } });
    db::Database::open(tree.host(TakeoffPath)).addColumn("登録名", { "送信日", db::ColumnType::text(8) });
    const DatabaseContents site = contents(SitePath);
    const QByteArray takeoff = tree.readFile(TakeoffPath);

    const StampReport report = stampStagedCopies(names("GENBA001.MDB"), Source, Both);
    EXPECT_TRUE(report.addedColumns.isEmpty());
    EXPECT_EQ(0, report.registrations);
    EXPECT_EQ(3, report.processingRows);
    EXPECT_EQ(takeoff, tree.readFile(TakeoffPath));
    expectProcessingStamped(site, contents(SitePath), Source);
    // An older layout's missing columns lose nothing: no problem for the restore to report.
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(u'\n').toStdString();
}

// A value the column refuses: in 加工テーブル only that column of each row stays as it was; in 登録名 the
// walk ends at the first row that fails, keeping the rows stamped before it.
TEST_F(ReceiveStampTest, RefusedValuesSkipOneProcessingColumnButEndTheRegistrationWalk)
{
    buildSite({ .rows = SentRows });
    // 送信AN narrower than 登録AN, so that the second registration's 40000 cannot be copied.
    {
        db::Database takeoff = db::Database::create(tree.host(TakeoffPath));
        fixtures::createTables(takeoff,
            { { "登録名",
                { { "登録AN", db::ColumnType::longInteger() }, { "送信No", db::ColumnType::longInteger() },
                    { "送信日", db::ColumnType::text(8) }, { "受信No", db::ColumnType::longInteger() },
                    { "受信日", db::ColumnType::text(8) }, { "受信工事番号", db::ColumnType::longInteger() },
                    { "受信工事名", db::ColumnType::text(40) }, { "送信AN", db::ColumnType::integer() } },
                {} } });
        for (const int an : { 5, 40000, 6 })
            fixtures::insertRow(takeoff, "登録名", { { "登録AN", an }, { "送信No", an } });
    }
    const DatabaseContents site = contents(SitePath);
    const DatabaseContents takeoff = contents(TakeoffPath);

    const StampReport report = stampStagedCopies(names("GENBA001.MDB"), Source, Both);
    EXPECT_EQ(3, report.processingRows);
    EXPECT_EQ(1, report.registrations);
    ASSERT_EQ(1, report.problems.size());
    EXPECT_TRUE(report.problems.front().startsWith(QStringLiteral("登録名: ")))
        << report.problems.front().toStdString();
    const DatabaseContents stamped = contents(TakeoffPath);
    const db::QueryResult& registrations = stamped.at("登録名");
    EXPECT_EQ(db::Value(5), registrations.at(0, "送信AN"));
    EXPECT_EQ(db::Value(5), registrations.at(0, "受信No"));
    // The failing row keeps none of its assignments; the row after it is not reached.
    for (int row : { 1, 2 }) {
        for (const QString& column : RegistrationStampColumns)
            EXPECT_EQ(takeoff.at("登録名").at(row, column), registrations.at(row, column))
                << row << column.toStdString();
    }

    // A source name longer than 受信工事名: every processing row gets the other four columns.
    const SourceProject longName { 8, QString(41, QChar(u'名')) };
    const StampReport second = stampStagedCopies(names("GENBA001.MDB"), longName, { SitePath, {} });
    EXPECT_EQ(3, second.processingRows);
    EXPECT_FALSE(second.failures.isEmpty());
    // The name dropped from the stamp is a problem, said once for all rows.
    ASSERT_EQ(1, second.problems.size());
    EXPECT_TRUE(second.problems.front().startsWith(QStringLiteral("加工テーブル: ")))
        << second.problems.front().toStdString();
    const DatabaseContents restamped = contents(SitePath);
    testing::expectSameApartFrom(site, restamped, { { "加工テーブル", ProcessingStampColumns } });
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(db::Value(8), restamped.at("加工テーブル").at(row, "受信工事番号"));
        EXPECT_EQ(db::Value(Source.name), restamped.at("加工テーブル").at(row, "受信工事名"));
    }
}

TEST_F(ReceiveStampTest, AnEmptyTableIsSkippedAndTheOtherStillStamped)
{
    struct Case {
        const char* name;
        bool processingRows;
        bool registrations;
    };
    for (const Case c : { Case { "empty 加工テーブル", false, true }, Case { "empty 登録名", true, false } }) {
        SCOPED_TRACE(c.name);
        TempDriveTree own;
        own.makeFolder(QStringLiteral("\\KRM\\DATA"));
        fixtures::buildSiteDatabase(
            own.host(SitePath), { .rows = c.processingRows ? SentRows : std::vector<fixtures::ProcessingRow> {} });
        fixtures::buildTakeoffDatabase(own.host(TakeoffPath),
            { .registrations = c.registrations ? SentRegistrations : std::vector<fixtures::Registration> {} });
        const StampReport report = stampStagedCopies(names("GENBA001.MDB"), Source, Both);
        EXPECT_EQ(c.processingRows ? 3 : 0, report.processingRows);
        EXPECT_EQ(c.registrations ? 2 : 0, report.registrations);
        EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join("\n").toStdString();
    }
}

// Opening never creates: a project without takeoff data still has none afterwards.
TEST_F(ReceiveStampTest, NoTakeoffDatabaseStampsTheProcessingRowsAndCreatesNothing)
{
    buildSite({ .rows = SentRows });
    const DatabaseContents site = contents(SitePath);

    const StampReport report = stampStagedCopies(names("GENBA001.MDB"), Source, Both);
    EXPECT_EQ(3, report.processingRows);
    EXPECT_FALSE(report.failures.isEmpty());
    EXPECT_FALSE(tree.exists(TakeoffPath));
    expectProcessingStamped(site, contents(SitePath), Source);
}

// The takeoff database is the one the restore placed: Hiroi + the site suffix (characters 6 to 12 of the data
// path), also for a data path that does not end in .MDB.
TEST_F(ReceiveStampTest, TakeoffDatabaseIsTheOneTheTakeoffNameNames)
{
    fixtures::buildSiteDatabase(tree.host("\\KRM\\DATA\\GENBA001X.MDB"), { .rows = SentRows });
    fixtures::buildTakeoffDatabase(tree.host("\\KRM\\DATA\\Hiroi001X.MD"), { .registrations = SentRegistrations });
    buildTakeoff({ .registrations = SentRegistrations });
    const QByteArray other = tree.readFile(TakeoffPath);
    const StampReport report = stampStagedCopies(names("GENBA001X.MDB"), Source,
        { dataFile(names("GENBA001X.MDB").dataPath()), dataFile(names("GENBA001X.MDB").takeoffName()) });
    EXPECT_EQ(3, report.processingRows);
    EXPECT_EQ(2, report.registrations);
    EXPECT_EQ(other, tree.readFile(TakeoffPath));
}

TEST_F(ReceiveStampTest, AStagedCopyAloneTouchesOnlyItsOwnDatabase)
{
    buildSite({ .rows = SentRows });
    buildTakeoff({ .transferColumns = false, .registrations = SentRegistrations });
    const QByteArray site = tree.readFile(SitePath);
    const QByteArray takeoff = tree.readFile(TakeoffPath);

    const StampReport registrations = stampStagedCopies(names("GENBA001.MDB"), Source, { {}, TakeoffPath });
    EXPECT_EQ(2, registrations.registrations);
    EXPECT_EQ(7, registrations.addedColumns.size());
    EXPECT_EQ(site, tree.readFile(SitePath));

    const QByteArray stampedTakeoff = tree.readFile(TakeoffPath);
    const StampReport processing = stampStagedCopies(names("GENBA001.MDB"), Source, { SitePath, {} });
    EXPECT_EQ(3, processing.processingRows);
    EXPECT_TRUE(processing.addedColumns.isEmpty());
    EXPECT_EQ(stampedTakeoff, tree.readFile(TakeoffPath));
    EXPECT_NE(takeoff, stampedTakeoff);
}

// The copies staged beside the target are stamped; the target's own databases are left as they are.
TEST_F(ReceiveStampTest, TheStagedCopiesAreStampedAndTheTargetsLeftAlone)
{
    buildSite({ .rows = SentRows });
    buildTakeoff({ .registrations = SentRegistrations });
    const StagedDatabases staged { QStringLiteral("\\KRM\\DATA\\kbackup.mdb"),
        QStringLiteral("\\KRM\\DATA\\Hbackup.mdb") };
    ASSERT_TRUE(QFile::copy(tree.host(SitePath), tree.host(staged.site)));
    ASSERT_TRUE(QFile::copy(tree.host(TakeoffPath), tree.host(staged.takeoff)));
    const QByteArray site = tree.readFile(SitePath);
    const QByteArray takeoff = tree.readFile(TakeoffPath);
    const DatabaseContents stagedSite = contents(staged.site);
    const DatabaseContents stagedTakeoff = contents(staged.takeoff);

    const StampReport report = stampStagedCopies(names("GENBA001.MDB"), Source, staged);
    EXPECT_EQ(3, report.processingRows);
    EXPECT_EQ(2, report.registrations);
    expectProcessingStamped(stagedSite, contents(staged.site), Source);
    expectRegistrationsStamped(stagedTakeoff, contents(staged.takeoff), Source);
    EXPECT_EQ(site, tree.readFile(SitePath));
    EXPECT_EQ(takeoff, tree.readFile(TakeoffPath));
}

// A missing site database stamps nothing and creates nothing.
TEST_F(ReceiveStampTest, AMissingSiteDatabaseStampsNothing)
{
    buildTakeoff({ .registrations = SentRegistrations });
    const QByteArray takeoff = tree.readFile(TakeoffPath);
    const StampReport report = stampStagedCopies(names("GENBA001.MDB"), Source, Both);
    EXPECT_FALSE(report.transferColumnsFound);
    EXPECT_FALSE(report.failures.isEmpty());
    EXPECT_EQ(takeoff, tree.readFile(TakeoffPath));
    EXPECT_FALSE(tree.exists(SitePath));
}

// Another program holding the site database: its walk waits once, gives up whole, and the registrations
// are stamped all the same.
TEST_F(ReceiveStampTest, LockedSiteDatabaseLeavesItsRowsWholeAndStampsTheRegistrations)
{
    buildSite({ .rows = SentRows });
    buildTakeoff({ .registrations = SentRegistrations });
    const DatabaseContents site = contents(SitePath);
    db::Database holder = db::Database::open(tree.host(SitePath));
    db::Transaction lock(holder);
    holder.execute("UPDATE 加工テーブル SET 階 = 2");

    const StampReport report = stampStagedCopies(names("GENBA001.MDB"), Source, Both);
    lock.rollback();
    EXPECT_EQ(0, report.processingRows);
    EXPECT_EQ(2, report.registrations);
    testing::expectSameApartFrom(site, contents(SitePath));
}

} // namespace
} // namespace krm::restore
