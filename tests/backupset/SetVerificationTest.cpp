// A set as the reset writes it passes its check; each way a set can be spoilt after writing (a volume gone,
// cut, lengthened, linked, damaged, replaced; an information file of another count) fails it, naming the file,
// and the check leaves no work file behind.

#include "backupset/SetVerification.h"

#include "backupset/BackupSetFormat.h"
#include "backupset/KindCollectors.h"
#include "backupset/VolumeWriter.h"
#include "db/Database.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "lha/Unlha.h"
#include "platform/WorkNames.h"
#include "tests/backupset/BackupSetTestSupport.h"
#include "tests/support/CheckedNames.h"
#include "tests/support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

namespace krm {
namespace {

using testing::ActingMessageBoxes;
using testing::CountingPump;
using testing::filesIn;
using testing::TempDriveTree;

// The project's database names, checked once and shared by every case; the set folder below is
// named after this database.
const SiteNames Names = testing::checkedNames(QStringLiteral("GENBA001.MDB"));
const QString SiteDb = QStringLiteral("c:\\krm\\data\\GENBA001.MDB");
// The set folder in drive form. Host paths come from drives.host, and verifyWrittenKind is given
// the drive form.
const QString Set = QStringLiteral("c:\\krmback\\GENBA001");

// Gives the same bytes for a given seed, so every run writes the same set. Each byte is drawn from
// 0 to 255, so the data barely shrinks when packed and keeps the archive's packed member large.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    // Left uninitialized because the loop below overwrites every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

// SetUp writes one complete set with the reset writer and records each file's bytes in written.
// restoreSet can then rebuild the set byte for byte before each spoilt case.
class SetVerificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The project record file. It reaches the set as kojfile.dat, which the listing at the end
        // of SetUp expects.
        drives.writeFile(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT"), "record\r\n");
        // A site database of three floppy volumes.
        fixtures::buildSiteDatabase(drives.host(SiteDb), { .rows = { { .rowNo = 1 }, { .rowNo = 2 } } });
        {
            // Scoped so the database is closed before the writer reads the file.
            db::Database database = db::Database::open(drives.host(SiteDb));
            database.execute(QStringLiteral("CREATE TABLE 添付 (data BLOB)"));
            // 2,600,000 random bytes push the file past two floppy volumes of 1,200,000 bytes,
            // which gives the three volumes that Write_VovizVolumes is asserted to write.
            database.execute(QStringLiteral("INSERT INTO 添付 VALUES (randomblob(2600000))"));
        }
        // A floor plan whose archive has data enough that its middle lies in a member's packed bytes.
        drives.writeFile(QStringLiteral("\\HEIMEN\\data\\HEIMEN2DataFile00101"), randomBytes(200'000, 1));
        // A file of one repeated byte packs small. With the random file it makes up the 300 KB of
        // members that the room test relies on.
        drives.writeFile(QStringLiteral("\\HEIMEN\\data\\HEIMEN2DataFile00102"), QByteArray(100'000, 'x'));

        // The reset's writer with floppy volumes, so that a small database takes several.
        BackupProfile profile = BackupProfile::resetProgram(QStringLiteral("c:"), QStringLiteral("ON"));
        // Floppy volumes make a database of a few megabytes span several volume files.
        profile.floppy = true;
        VolumeWriter writer(profile, boxes, pump);
        // The set folder must exist before any kind writes its volumes into it.
        ASSERT_TRUE(writer.Make_BackupFolder(Names).ok());
        ASSERT_EQ(
            KindOutcome::written(3, QStringLiteral("\\krm\\data\\GENBA001.MDB")), writer.Write_VovizVolumes(Names));
        // The reset program prompts only for kinds other than processing, so the first prompt
        // scripted is for the floor-plan archive's single volume.
        boxes.script.expectContaining(QStringLiteral("1個中1"));
        KindCollectors collectors(writer, lha::Run_Unlha, boxes, CollectorOptions::resetProgram());
        ASSERT_EQ(KindOutcome::written(1, QStringLiteral("\\krmlha\\heimen.lzh")), collectors.Backup_HeimenData(Names));
        // The archive path is kept because the floor-plan check compares the written volume
        // against it.
        floorPlanArchive = collectors.floorPlanArchive();

        setHost = drives.host(Set);
        // std::map keys give restoreSet a stable name order. The bytes are read back through the
        // drive form so they are exactly what a check would see.
        for (const QString& name : filesIn(setHost))
            written[name] = drives.readFile(inSet(name));
        // A set of any other shape aborts the fixture, because every case below depends on these
        // exact files.
        ASSERT_EQ(QStringList({ "Heibackup.001", "Heibackup.inf", "kbackup.001", "kbackup.002", "kbackup.003",
                      "kbackup.inf", "kojfile.dat" }),
            filesIn(setHost));
    }

    // Puts the set back as it was written.
    void restoreSet() const
    {
        // Removing the whole folder clears whatever an earlier case added, such as a link or a
        // moved volume, before the snapshot is rewritten.
        QDir(setHost).removeRecursively();
        QDir().mkpath(setHost);
        for (const auto& [name, bytes] : written)
            drives.writeFile(inSet(name), bytes);
    }
    // The drive form, with a backslash, is for TempDriveTree. The host form below, with a slash,
    // is for QFile calls made directly.
    static QString inSet(const QString& name) { return Set + QLatin1Char('\\') + name; }
    QString volume(const char* name) const { return setHost + QLatin1Char('/') + QLatin1String(name); }

    TempDriveTree drives;
    ActingMessageBoxes boxes;
    CountingPump pump;
    QString floorPlanArchive;
    QString setHost;
    // Filled once in SetUp and read by restoreSet before every case.
    std::map<QString, QByteArray> written;
};

TEST_F(SetVerificationTest, ASpoiltSetFailsNamingTheFileAndLeavesNoWorkFile)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        BackupKind kind;
        QString expected; // a fragment of the message; empty: the kind passes
    };
    // XOR with a nonzero value always changes the byte and leaves the size unchanged. Only a check
    // of the content, not of the lengths, can find this damage.
    const auto flipMiddle = [this](const char* name) {
        QByteArray bytes = drives.readFile(inSet(QLatin1String(name)));
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
        drives.writeFile(inSet(QLatin1String(name)), bytes);
    };
    // A file of the same length with a different schema gets past every size check, so only
    // opening the joined database can fail it.
    const auto otherSchema = [this] {
        // The same database with its processing table under another name: as long as the source, no table.
        const QString other = drives.root() + QStringLiteral("/other.mdb");
        ASSERT_TRUE(QFile::copy(drives.host(SiteDb), other));
        {
            db::Database database = db::Database::open(other);
            database.execute(QStringLiteral("ALTER TABLE 加工テーブル RENAME TO 別のテーブル"));
        }
        QFile copy(other);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        const QByteArray bytes = copy.readAll();
        // If the lengths differed, the volume totals would be what fails, not the missing table.
        ASSERT_EQ(QFileInfo(drives.host(SiteDb)).size(), bytes.size());
        // Writes the other database in volume-sized slices. With k = 2 the slice starts at 2 ×
        // FloppyVolumeSize and holds only the remainder.
        for (int k = 0; k < 3; ++k)
            drives.writeFile(inSet(backupset::volumeFileName(BackupKind::Processing, k)),
                bytes.mid(k * backupset::FloppyVolumeSize, backupset::FloppyVolumeSize));
    };
    // With the separator, a fragment names a file inside the set. A total-size failure names the
    // set itself, followed by ": ".
    const QString set = Set + QLatin1Char('\\');
    const Case cases[] = {
        { "the database as written", [] {}, BackupKind::Processing, {} },
        { "the archive as written", [] {}, BackupKind::FloorPlan, {} },
        { "a volume missing", [this] { QFile::remove(volume("kbackup.002")); }, BackupKind::Processing,
            set + QStringLiteral("kbackup.002") },
        { "a volume cut short",
            [this] {
                QFile file(volume("kbackup.003"));
                // One byte less makes the volumes' total short of what the information file
                // implies.
                ASSERT_TRUE(file.resize(file.size() - 1));
            },
            BackupKind::Processing, Set + QStringLiteral(": ボリュームの合計") },
        { "an archive volume with trailing bytes",
            [this] {
                QFile file(volume("Heibackup.001"));
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write("x");
            },
            BackupKind::FloorPlan, Set + QStringLiteral(": ボリュームの合計") },
        { "a volume that links to its bytes elsewhere",
            [this] {
                const QString elsewhere = drives.root() + QStringLiteral("/kbackup.001");
                // The bytes move outside the set and a link takes their place under the same name.
                // The content is unchanged, so only the link itself can be refused.
                ASSERT_TRUE(QFile::rename(volume("kbackup.001"), elsewhere));
                ASSERT_TRUE(QFile::link(elsewhere, volume("kbackup.001")));
            },
            BackupKind::Processing, set + QStringLiteral("kbackup.001 はリンクです。") },
        { "an information file of another count",
            [this] {
                // An information file claiming two volumes while three lie beside it.
                drives.writeFile(
                    inSet(QStringLiteral("kbackup.inf")), backupset::informationFileBytes(BackupKind::Processing, 2));
            },
            BackupKind::Processing, set + QStringLiteral("kbackup.inf") },
        { "an archive damaged in its middle", [&] { flipMiddle("Heibackup.001"); }, BackupKind::FloorPlan,
            set + QStringLiteral("Heibackup.001") },
        { "a database of another schema", otherSchema, BackupKind::Processing,
            set + QStringLiteral("kbackup.001: テーブル「加工テーブル」がありません。") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restoreSet();
        c.spoil();
        // The database kind is checked as three volumes against the site database. The floor plan
        // is checked as one volume against its archive.
        const bool database = c.kind == BackupKind::Processing;
        const Status verified = verifyWrittenKind(Set, c.kind, database ? 3 : 1, database ? SiteDb : floorPlanArchive);
        if (c.expected.isEmpty())
            EXPECT_TRUE(verified.ok()) << verified.message().toStdString();
        else
            EXPECT_TRUE(!verified.ok() && verified.message().contains(c.expected)) << verified.message().toStdString();
        // Hidden entries are listed so a dot-named work file is caught too. This runs after
        // passing cases as well as failing ones.
        for (const QString& name : QDir(setHost).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            EXPECT_FALSE(worknames::isWorkName(name)) << name.toStdString();
    }
}

// An archive of one volume is tested where it lies: a disk with less room than its members' bytes passes it. A
// database is joined first: a disk without that room fails the check, saying how much it needs.
TEST_F(SetVerificationTest, AnArchiveNeedsNoRoomAndADatabaseSaysHowMuchItNeeds)
{
    struct Case {
        const char* name;
        BackupKind kind;
        QStringList files;
        int volumes;
        QString source;
        bool passes;
    };
    const Case cases[] = {
        { "floor-plan archive", BackupKind::FloorPlan, { "Heibackup.001", "Heibackup.inf" }, 1, floorPlanArchive,
            true },
        { "site database", BackupKind::Processing, { "kbackup.001", "kbackup.002", "kbackup.003", "kbackup.inf" }, 3,
            SiteDb, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate folder per kind, named from the enum's value, so each case mounts its own
        // small disk.
        const QString small = QStringLiteral("c:\\small%1").arg(static_cast<int>(c.kind));
        drives.makeFolder(small);
        // The kind's files as written, information file included. This sum sizes the disk below.
        qint64 bytes = 0;
        for (const QString& name : c.files)
            bytes += written.at(name).size();
        // The set and 100 KB: less than the archive's 300 KB of members, less than a second copy of the database.
        testing::SmallFileSystem disk;
        // For the archive, the spare 100,000 bytes are less than its 300,000 bytes of members. For
        // the database, they are less than a second copy of its volumes.
        if (!disk.mount(drives.host(small), bytes + 100'000))
            GTEST_SKIP() << "no small file system can be mounted here";
        for (const QString& name : c.files)
            drives.writeFile(small + QLatin1Char('\\') + name, written.at(name));
        const Status verified = verifyWrittenKind(small, c.kind, c.volumes, c.source);
        if (c.passes) {
            EXPECT_TRUE(verified.ok()) << verified.message().toStdString();
        } else {
            // The room asked for is the volumes' bytes, rounded up to whole KB. Volumes of
            // 2,600,000 bytes would need (2,600,000 + 1,023) / 1,024 = 2,540 KB.
            EXPECT_TRUE(verified.message().startsWith(small
                + QStringLiteral(": 確認には %1 KB の空きが要りますが")
                      .arg((bytes - written.at("kbackup.inf").size() + 1023) / 1024)))
                << verified.message().toStdString();
        }
    }
}

} // namespace
} // namespace krm
