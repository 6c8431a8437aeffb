#include "restore/MediaScan.h"

#include "backupset/KeptSets.h"
#include "backupset/ProjectRecordFile.h"
#include "db/Database.h"
#include "fixtures/RegistryBuilder.h"
#include "restore/SourceList.h"
#include "tests/support/TempDriveTree.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace krm::restore {
namespace {

using testing::TempDriveTree;

class MediaScanTest : public ::testing::Test {
protected:
    void registry(std::vector<fixtures::ProjectSpec> projects)
    {
        const QString path = tree.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB"));
        fixtures::buildRegistry(path, { .projects = std::move(projects) });
        db.emplace(db::Database::open(path));
    }

    // The record file of a set in the folder of that site folder name on d:.
    void set(const QString& folder, int number, const QString& name)
    {
        ProjectRow row;
        row.setValue(field::Number, db::Value(number));
        row.setValue(field::Name, db::Value(name));
        tree.writeFile(QStringLiteral("d:\\krmback\\%1\\kojfile.dat").arg(folder), *encodeProjectRecord(row));
    }

    std::vector<std::pair<QString, QString>> listed() const
    {
        std::vector<std::pair<QString, QString>> rows;
        for (int row = 0; row < list.listedCount(); ++row)
            rows.emplace_back(list.numberText(row), list.store().nameAt(row));
        return rows;
    }

    TempDriveTree tree;
    std::optional<db::Database> db;
    SourceList list;
};

using Rows = std::vector<std::pair<QString, QString>>;

TEST_F(MediaScanTest, ListsTheSetsOfLocalProjectsWithTheirRecordsNumbersAndNames)
{
    registry({ fixtures::project(1, QStringLiteral("一")), fixtures::project(3, QStringLiteral("三")),
        fixtures::project(5, QStringLiteral("五")), fixtures::project(12, QStringLiteral("十二")),
        fixtures::project(13, QStringLiteral("十三"), { { "データパス", QStringLiteral("genba012.mdb") } }),
        fixtures::project(20) });
    set(QStringLiteral("GENBA001"), 1, QStringLiteral("本町ビル"));
    set(QStringLiteral("GENBA003"), 3, QStringLiteral("東町ビル"));
    // A set whose record names another project shows what the record says.
    set(QStringLiteral("GENBA005"), 7, QStringLiteral("七番の工事"));
    set(QStringLiteral("genba012"), 12, QStringLiteral("西町倉庫"));
    // A set of a project this computer does not have is never listed.
    set(QStringLiteral("GENBA099"), 99, QStringLiteral("他所の工事"));

    const auto found = scanBackupMedia(*db, QStringLiteral("d:"), list);
    ASSERT_TRUE(found.ok()) << found.message().toStdString();
    // Project 13's data path shares its first eight characters with 12's: the same set is listed twice.
    const Rows expected { { "1", "本町ビル" }, { "3", "東町ビル" }, { "7", "七番の工事" }, { "12", "西町倉庫" },
        { "12", "西町倉庫" } };
    EXPECT_EQ(expected, listed());
    EXPECT_EQ(5, *found);
    EXPECT_EQ(4, list.lastListedRow());
}

// The sets a reset kept come after every project's current set, project by project, the most recently kept
// first, the time they were kept before the name; a project with kept sets only lists them.
TEST_F(MediaScanTest, KeptSetsComeAfterEveryProjectsCurrentSet)
{
    registry({ fixtures::project(1), fixtures::project(2), fixtures::project(3) });
    set(QStringLiteral("GENBA001"), 1, QStringLiteral("本町ビル"));
    set(QStringLiteral("GENBA001.20261216-171844"), 1, QStringLiteral("本町ビル旧"));
    set(QStringLiteral("GENBA001.20261216-171844-2"), 1, QStringLiteral("本町ビル旧2"));
    set(QStringLiteral("GENBA001.20250101-080000"), 1, QStringLiteral("本町ビル旧旧"));
    set(QStringLiteral("GENBA002.20261201-120000"), 2, QStringLiteral("東町"));
    set(QStringLiteral("GENBA003"), 3, QStringLiteral("西町"));
    // Not kept sets: another name after the point, a work folder.
    set(QStringLiteral("GENBA003.old"), 3, QStringLiteral("ほか"));
    set(QStringLiteral(".GENBA003~1-0123456789abcdef.new"), 3, QStringLiteral("書き込み中"));

    ASSERT_EQ(6, *scanBackupMedia(*db, QStringLiteral("d:"), list));
    const Rows expected { { "1", "本町ビル" }, { "3", "西町" }, { "1", "〔26/12/16 17:18:44〕本町ビル旧2" },
        { "1", "〔26/12/16 17:18:44〕本町ビル旧" }, { "1", "〔25/01/01 08:00:00〕本町ビル旧旧" },
        { "2", "〔26/12/01 12:00:00〕東町" } };
    EXPECT_EQ(expected, listed());
    const QStringList folders { list.keptFolder(0), list.keptFolder(2), list.keptFolder(4), list.keptFolder(5) };
    EXPECT_EQ((QStringList {
                  QString(), "GENBA001.20261216-171844-2", "GENBA001.20250101-080000", "GENBA002.20261201-120000" }),
        folders);
    // The row the box's number came from names the set; a number without it, the project's first.
    EXPECT_EQ(2, list.sourceRow(1, 2));
    EXPECT_EQ(0, list.sourceRow(1, 5));
    EXPECT_EQ(-1, list.sourceRow(7, 0));
    // Enter keeps a kept set the keys moved to while the box holds its number.
    EXPECT_EQ(2, list.rowForEnter(QStringLiteral("1"), 2));
    EXPECT_EQ(0, list.rowForEnter(QStringLiteral("1"), 5));
    EXPECT_EQ(5, list.rowForEnter(QStringLiteral("2")));
}

TEST_F(MediaScanTest, BadProjectsAndRecordsAreSkippedAndTheScanGoesOn)
{
    registry({ fixtures::project(1), fixtures::project(2, {}, { { "データパス", db::Value() } }),
        fixtures::project(3, {}, { { "データパス", QStringLiteral("..\\GENBA001.MDB") } }), fixtures::project(4),
        fixtures::project(5), fixtures::project(6), fixtures::project(7), fixtures::project(8) });
    set(QStringLiteral("GENBA001"), 1, QStringLiteral("一"));
    tree.writeFile(QStringLiteral("d:\\krmback\\GENBA004\\kojfile.dat"), "4,\"short\",\"GENBA004.MDB\",\"\",0,0\r\n");
    tree.writeFile(QStringLiteral("d:\\krmback\\GENBA005\\kojfile.dat"), QByteArray("\x81", 1)); // not CP932
    tree.makeFolder(QStringLiteral("d:\\krmback\\GENBA006\\kojfile.dat")); // a folder
    tree.writeFile(
        QStringLiteral("d:\\krmback\\GENBA007\\kojfile.dat"), "70000,\"big\"" + QByteArray(",0").repeated(15) + "\r\n");
    set(QStringLiteral("GENBA008"), 8, QStringLiteral("八"));

    const auto found = scanBackupMedia(*db, QStringLiteral("d:"), list);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ((Rows { { "1", "一" }, { "8", "八" } }), listed());
}

TEST_F(MediaScanTest, ANewScanEmptiesTheRowsOfTheLastOne)
{
    registry({ fixtures::project(1), fixtures::project(2), fixtures::project(3) });
    for (int n = 1; n <= 3; ++n)
        set(QStringLiteral("GENBA00%1").arg(n), n, QStringLiteral("工事%1").arg(n));
    ASSERT_EQ(3, *scanBackupMedia(*db, QStringLiteral("d:"), list));
    tree.writeFile(QStringLiteral("a:\\krmback\\GENBA002\\KOJFILE.DAT"), *encodeProjectRecord(ProjectRow()));
    ASSERT_EQ(1, *scanBackupMedia(*db, QStringLiteral("a:"), list));
    EXPECT_EQ(QStringLiteral("0"), list.numberText(0));
    EXPECT_EQ(QString(), list.numberText(1));
    EXPECT_EQ(QString(), list.store().nameAt(2));
    EXPECT_EQ(0, list.lastListedRow());
}

TEST_F(MediaScanTest, AMediumWithMoreThanFiveHundredSetsListsTheFirstFiveHundred)
{
    std::vector<fixtures::ProjectSpec> projects;
    for (int n = 1; n <= 502; ++n) {
        projects.push_back(fixtures::project(n));
        // Written by host path: resolving 500 new names one by one would list the folder each time.
        ProjectRow row;
        row.setValue(field::Number, db::Value(n));
        const QString folder = tree.driveRoot('d') + QStringLiteral("/krmback/GENBA%1").arg(n, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/kojfile.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(*encodeProjectRecord(row)) > 0);
    }
    registry(std::move(projects));
    EXPECT_EQ(500, *scanBackupMedia(*db, QStringLiteral("d:"), list));
    EXPECT_EQ(QStringLiteral("500"), list.numberText(499));
    EXPECT_EQ(499, list.lastListedRow());
}

// 520 sets the reset kept of project 1 beside the current sets of projects 2 to 15: every current set is listed
// before any kept set, the sets the full list has no row for are counted, and a kept set whose record is of
// another project than its folder's name is not listed.
TEST_F(MediaScanTest, EveryCurrentSetIsListedBeforeTheKeptSetsAndTheSetsLeftOutAreCounted)
{
    std::vector<fixtures::ProjectSpec> projects;
    for (int n = 1; n <= 15; ++n)
        projects.push_back(fixtures::project(n));
    registry(std::move(projects));
    // Written by host path: resolving hundreds of new names one by one would list the folder each time.
    const auto write = [&](const QString& folder, int number, const QString& name) {
        ProjectRow row;
        row.setValue(field::Number, db::Value(number));
        row.setValue(field::Name, db::Value(name));
        const QString host = tree.driveRoot('d') + QStringLiteral("/krmback/") + folder;
        QDir().mkpath(host);
        QFile file(host + QStringLiteral("/kojfile.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(*encodeProjectRecord(row)) > 0);
    };
    const QDateTime first(QDate(2026, 1, 1), QTime(8, 0));
    for (int n = 1; n <= 15; ++n)
        write(QStringLiteral("GENBA%1").arg(n, 3, 10, QLatin1Char('0')), n, QStringLiteral("工事%1").arg(n));
    constexpr int Kept = 520;
    for (int i = 0; i < Kept; ++i)
        write(keptSetName(QStringLiteral("GENBA001"), first.addSecs(60 * i)), 1, QStringLiteral("旧%1").arg(i));
    // A kept set of project 3 whose record names project 12.
    write(keptSetName(QStringLiteral("GENBA003"), first), 12, QStringLiteral("別の工事"));

    ASSERT_EQ(500, *scanBackupMedia(*db, QStringLiteral("d:"), list));
    for (int n = 1; n <= 15; ++n) {
        EXPECT_EQ(QString::number(n), list.numberText(n - 1));
        EXPECT_EQ(QString(), list.keptFolder(n - 1));
    }
    // Then project 1's kept sets, the most recent first, as many as there are rows.
    EXPECT_EQ(QStringLiteral("1"), list.numberText(15));
    EXPECT_EQ(keptSetName(QStringLiteral("GENBA001"), first.addSecs(60 * (Kept - 1))), list.keptFolder(15));
    EXPECT_EQ(QStringLiteral("1"), list.numberText(499));
    // The sets the full list has no row for are counted by their folders, unread: 35 of project 1's kept sets,
    // and project 3's.
    EXPECT_EQ(15 + Kept - 500 + 1, list.leftOutCount());
    // Typing 12 and Enter keeps 12.
    EXPECT_EQ(11, list.rowForEnter(QStringLiteral("12")));
    EXPECT_EQ(11, list.sourceRow(12, -1));

    // Without the full list the kept set of another project's record is not listed, and nothing is left out.
    for (int i = 0; i < Kept; ++i)
        QDir(tree.driveRoot('d') + QStringLiteral("/krmback/")
            + keptSetName(QStringLiteral("GENBA001"), first.addSecs(60 * i)))
            .removeRecursively();
    ASSERT_EQ(15, *scanBackupMedia(*db, QStringLiteral("d:"), list));
    EXPECT_EQ(0, list.leftOutCount());
    EXPECT_EQ(QStringLiteral("12"), list.numberText(11));
    EXPECT_EQ(QString(), list.numberText(15));
}

TEST_F(MediaScanTest, DriveWithoutSetsOrNotReadyFindsNothing)
{
    registry({ fixtures::project(1) });
    EXPECT_EQ(0, *scanBackupMedia(*db, QStringLiteral("d:"), list));
    set(QStringLiteral("GENBA001"), 1, QString());
    tree.setDriveReady('d', false);
    EXPECT_EQ(0, *scanBackupMedia(*db, QStringLiteral("d:"), list));
    EXPECT_EQ(0, *scanBackupMedia(*db, QStringLiteral("q:"), list)); // not mapped
}

TEST_F(MediaScanTest, RegistryThatCannotBeQueriedFailsTheScanWithAnEmptyList)
{
    registry({ fixtures::project(1) });
    set(QStringLiteral("GENBA001"), 1, QStringLiteral("一"));
    ASSERT_EQ(1, *scanBackupMedia(*db, QStringLiteral("d:"), list));
    db->execute(QStringLiteral("ALTER TABLE 工事テーブル DROP COLUMN 支給形態"));
    EXPECT_FALSE(scanBackupMedia(*db, QStringLiteral("d:"), list).ok());
    EXPECT_EQ(0, list.listedCount());
    EXPECT_EQ(QString(), list.numberText(0));
}

} // namespace
} // namespace krm::restore
