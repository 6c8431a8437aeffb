// The sample office: what a new user's first start finds, and that it never writes over existing data.

#include "tools/SampleOffice.h"

#include "db/Database.h"
#include "db/TableRows.h"
#include "platform/PrivateProfile.h"
#include "tests/support/TempDriveTree.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace krm::sample {
namespace {

using Outcome = OfficeReport::Outcome;

TEST(SampleOfficeTest, AFreshDriveGetsAWorkingOffice)
{
    testing::TempDriveTree drives;
    const OfficeReport report = makeSampleOffice();
    ASSERT_EQ(Outcome::Made, report.outcome) << report.message.toStdString();
    EXPECT_TRUE(report.made.contains("c:\\KRM\\DATA\\BEXLIN.MDB"));
    for (const QString& path : report.made)
        EXPECT_TRUE(drives.exists(path)) << path.toStdString();

    // What every program's start-up looks for: the selected site database, its project row, the steel grades.
    const Result<QString> selected = profile::readString("データ", "選択ＤＢ名", "", 80, "c:\\KRM\\DATA\\STEEL.INI");
    ASSERT_TRUE(selected.ok());
    EXPECT_EQ(QString("GENBA001.MDB"), *selected);
    db::Database registry = db::Database::open(drives.host("c:\\KRM\\DATA\\BEXLIN.MDB"));
    const db::QueryResult project
        = registry.query("SELECT 番号, 取引先コード FROM 工事テーブル WHERE データパス = ?", { *selected });
    ASSERT_EQ(1, project.rowCount());
    EXPECT_EQ(db::Value(1), project.at(0, "番号"));
    EXPECT_EQ(10, registry.query("SELECT * FROM T_SD WHERE SDコード BETWEEN 1 AND 10").rowCount());
    EXPECT_EQ(1, registry.query("SELECT 会社名 FROM T_取引先 WHERE 会社コード = ?", { project.at(0, 1) }).rowCount());
    EXPECT_TRUE(registry.prepares("SELECT [UMK16] FROM 工事テーブル "));

    // Welds to tally, registrations to release, marks to reset, wooden data to renumber.
    db::Database site = db::Database::open(drives.host("c:\\KRM\\DATA\\GENBA001.MDB"));
    EXPECT_LT(0, site.query("SELECT 階,部位 FROM 加工テーブル WHERE 太さ>=19 AND 圧接>0 GROUP BY 階,部位 ").rowCount());
    db::Database takeoff = db::Database::open(drives.host("c:\\KRM\\DATA\\Hiroi002.mdb"));
    EXPECT_EQ(7, takeoff.query("SELECT * FROM 登録名").rowCount());
    db::Database floorPlan = db::Database::open(drives.host("c:\\HEIMEN\\DATA\\HEIMEN3D001.MDB"));
    EXPECT_EQ(3, floorPlan.query("SELECT * FROM 平面管理 WHERE 柱計算 = 1").rowCount());
    db::Database wooden = db::Database::open(drives.host("c:\\KRM\\Mokuzo\\MokuzoKoji002.mdb"));
    EXPECT_EQ(db::Value(2), wooden.query("SELECT 工事番号 FROM 木造基本").at(0, 0));
    EXPECT_TRUE(db::Database::open(drives.host("c:\\KRM\\DATA\\genbaORG.mdb")).hasTable("加工テーブル"));
    EXPECT_TRUE(db::Database::open(drives.host("c:\\KRM\\DATA\\Kyaku.mdb")).hasTable("T_取引先"));

    const QImage drawing(drives.host("c:\\KRM\\DATA\\GENBA001\\0001.bmp"), "BMP");
    EXPECT_FALSE(drawing.isNull());
    EXPECT_TRUE(drives.exists("c:\\HEIMEN\\DATA\\HEIMEN2DataFile001-1"));
    EXPECT_TRUE(drives.exists("c:\\HEIMEN\\DATA\\HEIMEN2DataFile00101.dat"));
}

TEST(SampleOfficeTest, ADataFolderThatHoldsAnythingIsLeftAlone)
{
    struct Case {
        const char* what;
        const char* existing;
    };
    const Case cases[] = {
        { "a second run", nullptr },
        { "a file of the user's", "c:\\KRM\\DATA\\MEMO.TXT" },
        { "an empty folder of the user's", "c:\\KRM\\DATA\\GENBA009\\" },
        { "a floor-plan file outside the data folder", "c:\\HEIMEN\\DATA\\HEIMEN3D001.MDB" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDriveTree drives;
        if (!c.existing) {
            ASSERT_EQ(Outcome::Made, makeSampleOffice().outcome);
        } else if (QString(c.existing).endsWith('\\')) {
            drives.makeFolder(c.existing);
        } else {
            drives.writeFile(c.existing, "user data");
        }
        const QStringList before = QDir(drives.driveRoot('c')).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const qint64 registrySize = QFileInfo(drives.driveRoot('c') + "/KRM/DATA/BEXLIN.MDB").size();

        const OfficeReport report = makeSampleOffice();
        EXPECT_EQ(Outcome::Refused, report.outcome);
        EXPECT_TRUE(report.made.isEmpty());
        EXPECT_FALSE(report.message.isEmpty());
        EXPECT_EQ(before, QDir(drives.driveRoot('c')).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
        EXPECT_EQ(registrySize, QFileInfo(drives.driveRoot('c') + "/KRM/DATA/BEXLIN.MDB").size());
        if (c.existing && !QString(c.existing).endsWith('\\')) {
            EXPECT_EQ(QByteArray("user data"), drives.readFile(c.existing));
        }
        if (QString(c.what).startsWith("a floor-plan")) {
            EXPECT_FALSE(drives.exists("c:\\KRM\\DATA\\BEXLIN.MDB"));
        }
    }
}

TEST(SampleOfficeTest, AMappedDriveWithoutItsFolderGetsIt)
{
    testing::TempDriveTree drives;
    drives.setDriveReady('c', false);
    const OfficeReport report = makeSampleOffice();
    EXPECT_EQ(Outcome::Made, report.outcome) << report.message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(drives.driveRoot('c') + "/KRM/DATA/BEXLIN.MDB"));
}

} // namespace
} // namespace krm::sample
