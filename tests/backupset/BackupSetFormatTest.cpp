/*
 * Tests the backup-set naming and information-file functions: volume counts rounded up, the folder
 * and file paths built for each kind, the three-line information file, and the set mark written
 * after it and read back. The functions are pure, so each test calls them directly with fixed
 * inputs.
 */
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
    // Rounding up: 0 bytes need no volume, and 2,400,100 bytes at 1,200,000 per volume is just
    // over 2, so 3 volumes.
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
    // A volume's extension is its index plus one in three digits: index 9 gives .010 and index 998
    // gives .999.
    EXPECT_EQ(QStringLiteral("Mokbackup.010"), backupset::volumeFileName(BackupKind::Wooden, 9));
    EXPECT_EQ(QStringLiteral("KBbackup.999"), backupset::volumeFileName(BackupKind::HandDrawn, 998));
    EXPECT_EQ(QStringLiteral("d:\\krmback\\GENBA001\\Heibackup.inf"),
        backupset::informationFilePath(folder, BackupKind::FloorPlan));
    EXPECT_EQ(QStringLiteral("d:\\krmback\\GENBA001\\kojfile.dat"), backupset::projectRecordCopyPath(folder));
    EXPECT_TRUE(backupset::isFloppyDrive(QStringLiteral("a:")));
    // The check is case-sensitive; only the small letter counts.
    EXPECT_FALSE(backupset::isFloppyDrive(QStringLiteral("A:"))); // the drive list gives small letters
}

TEST(BackupSetFormat, InformationFileIsTitleCountAndAnEmptyText)
{
    // Three CRLF lines: the quoted title, the volume count and an empty quoted text.
    EXPECT_EQ(QByteArray("\"hiroibackup Information File\"\r\n12\r\n\"\"\r\n"),
        backupset::informationFileBytes(BackupKind::Takeoff, 12));
}

// The set's mark follows the three lines: a reader of three values reads what it always read, and the mark
// reads back as written; a file without one, or with a damaged one, has none.
TEST(BackupSetFormat, TheSetsMarkFollowsTheThreeLines)
{
    const QString identity = backupset::newSetIdentity();
    EXPECT_NE(identity, backupset::newSetIdentity());
    const QByteArray marked
        = backupset::informationFileBytes(BackupKind::Takeoff, 12, { identity, { 1, 2, 3, 5, 7, 8 } });
    EXPECT_TRUE(marked.startsWith(backupset::informationFileBytes(BackupKind::Takeoff, 12)));
    // The volume list is written as ranges: 1,2,3,5,7,8 becomes "1-3 5 7-8".
    EXPECT_TRUE(marked.endsWith("\"" + identity.toLatin1() + "\"\r\n\"1-3 5 7-8\"\r\n")) << marked.toStdString();

    const auto read = backupset::parseInformationFile(marked);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(12, read->volumeCount);
    EXPECT_EQ(QString(), read->text);
    ASSERT_TRUE(read->mark.has_value());
    EXPECT_EQ(identity, read->mark->identity);
    EXPECT_EQ((std::vector<int> { 1, 2, 3, 5, 7, 8 }), read->mark->volumes);
    EXPECT_TRUE(read->mark->holds(7));
    EXPECT_FALSE(read->mark->holds(4));

    const QByteArray lines = backupset::informationFileBytes(BackupKind::Takeoff, 12);
    // No mark, an identity with no list, a bad identity, a reversed range and a range reaching
    // 1000 must each still parse with a count of 12, but with no mark.
    const QByteArray unmarked[] = {
        lines,
        lines + "\"" + identity.toLatin1() + "\"\r\n",
        lines + "\"not an identity\"\r\n\"1\"\r\n",
        lines + "\"" + identity.toLatin1() + "\"\r\n\"3-1\"\r\n",
        lines + "\"" + identity.toLatin1() + "\"\r\n\"1-1000\"\r\n",
    };
    for (const QByteArray& bytes : unmarked) {
        SCOPED_TRACE(bytes.toStdString());
        const auto information = backupset::parseInformationFile(bytes);
        ASSERT_TRUE(information.has_value());
        EXPECT_EQ(12, information->volumeCount);
        EXPECT_FALSE(information->mark.has_value());
    }
}

} // namespace
} // namespace krm
