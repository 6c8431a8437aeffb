#include "backupset/BackupSetFormat.h"
#include "backupset/SiteNames.h"

#include "tests/support/CheckedNames.h"

#include <gtest/gtest.h>

namespace krm {
namespace {

TEST(BackupSetFormat, CountsVolumesByRoundingUp)
{
    struct Case {
        qint64 length;
        qint64 volumeSize;
        int count;
    };
    const Case cases[] = {
        { 0, 100'000'000, 0 },
        { 1, 100'000'000, 1 },
        { 100'000'000, 100'000'000, 1 },
        { 100'000'001, 100'000'000, 2 },
        { 2'400'100, 1'200'000, 3 },
        { 2'400'000, 1'200'000, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(c.count, backupset::volumeCount(c.length, c.volumeSize));
    }
}

TEST(BackupSetFormat, NamesTheSetAndItsFiles)
{
    const QString folder
        = backupset::backupFolder(QStringLiteral("d:"), testing::checkedNames(QStringLiteral("GENBA001.MDB")));
    EXPECT_EQ(QStringLiteral("d:\\krmback\\GENBA001"), folder);
    EXPECT_EQ(
        QStringLiteral("d:\\krmback\\GENBA001\\kbackup.001"), backupset::volumePath(folder, BackupKind::Processing, 0));
    EXPECT_EQ(QStringLiteral("Mokbackup.010"), backupset::volumeFileName(BackupKind::Wooden, 9));
    EXPECT_EQ(QStringLiteral("KBbackup.999"), backupset::volumeFileName(BackupKind::HandDrawn, 998));
    EXPECT_EQ(QStringLiteral("d:\\krmback\\GENBA001\\Heibackup.inf"),
        backupset::informationFilePath(folder, BackupKind::FloorPlan));
    EXPECT_EQ(QStringLiteral("d:\\krmback\\GENBA001\\kojfile.dat"), backupset::projectRecordCopyPath(folder));
    EXPECT_TRUE(backupset::isFloppyDrive(QStringLiteral("a:")));
    EXPECT_FALSE(backupset::isFloppyDrive(QStringLiteral("A:"))); // the drive list gives small letters
}

TEST(BackupSetFormat, InformationFileIsTitleCountAndAnEmptyText)
{
    EXPECT_EQ(QByteArray("\"hiroibackup Information File\"\r\n12\r\n\"\"\r\n"),
        backupset::informationFileBytes(BackupKind::Takeoff, 12));
}

} // namespace
} // namespace krm
