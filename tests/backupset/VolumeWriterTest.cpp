/*
 * Tests for the volume writer, which splits a kind's source into numbered volume files beside an
 * information file, and for the pacer that sizes each piece it copies. Each test builds a
 * temporary drive tree, scripts the message boxes the writer must show with their answers, and
 * counts the event rounds it pumps. Make_BackupFolder prepares the set folder before a kind is
 * written. Failing, cancelled or empty kinds must leave no volume or information file of theirs
 * behind, only kojfile.dat. Floppy tests swap in a fresh medium at each prompt. Full-disk tests
 * pass a sink with a fixed capacity.
 */
#include "backupset/VolumeWriter.h"
#include "backupset/BackupSetFormat.h"
#include "backupset/CopyPacer.h"
#include "backupset/SiteNames.h"
#include "db/Database.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "platform/Drives.h"
#include "tests/backupset/BackupSetTestSupport.h"
#include "tests/support/CheckedNames.h"
#include "tests/support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace krm {
namespace {

using testing::ActingMessageBoxes;
using testing::CountingPump;
using testing::filesIn;
using testing::FloppyMedia;
using testing::FullDiskSink;
using testing::md5Of;
using testing::TempDriveTree;
using testing::writePatternFile;
using testing::writeSparseFile;

const SiteNames Names = testing::checkedNames(QStringLiteral("GENBA001.MDB"));
const QString SiteDb = QStringLiteral("\\krm\\data\\GENBA001.MDB");
const QString TakeoffDb = QStringLiteral("\\krm\\data\\Hiroi001.MDB");
// Kept as raw bytes so the comparison with kojfile.dat proves the record is copied unchanged.
const QByteArray Record = "1,\"\x93\x8c\x92\xac\",\"GENBA001.MDB\"\r\n"; // a project record in CP932
// A prompt reads "<count>個中<n>" followed by one of these tails. Which tail appears depends on the
// kind and the program, as the case table below shows.
const QString HardDiskTail = QStringLiteral("番目のメディアを入れて下さい（ハードディスクならそのままＯＫ）");
const QString PlainTail = QStringLiteral("番目のメディアを入れて下さい");
// The volume mechanics are the same for every kind; most tests cut the hand-drawn archive, which goes into
// its volumes as it stands (a database kind is cut only from a copy that passes the database check).
const QString Archive = QStringLiteral("\\krm\\data\\genbabmp.lzh");
const char* const ArchiveTitle = "TEGAKIKAKOU Information File";
const QString ArchiveDone = QStringLiteral("手書き加工帳のバックアップできました。");
const QString ArchiveFailed
    = QStringLiteral("★☆　手書き加工帳データ エラー　手書き加工帳データはバックアップされていません！！　☆★\r");

// For title "T" and count 3, this gives "T" in quotes, CRLF, 3, CRLF, an empty quoted string,
// CRLF.
QByteArray infBytes(const char* title, int count)
{
    return QByteArray("\"") + title + "\"\r\n" + QByteArray::number(count) + "\r\n\"\"\r\n";
}

// The three lines an information file has always had, then the set's mark: its identity (given back) and the
// volumes this set put beside it.
QString expectInformationFile(const QByteArray& bytes, const char* title, int count, const QString& volumes)
{
    const QByteArray lines = infBytes(title, count);
    EXPECT_TRUE(bytes.startsWith(lines)) << bytes.toStdString();
    // The anchors leave no room for any line after the volumes line. The volumes text, such as
    // "1-2", is matched literally.
    const QRegularExpression mark(
        QStringLiteral("^\"([0-9a-f]{32})\"\r\n\"") + QRegularExpression::escape(volumes) + QStringLiteral("\"\r\n$"));
    const QRegularExpressionMatch match = mark.match(QString::fromLatin1(bytes.mid(lines.size())));
    EXPECT_TRUE(match.hasMatch()) << bytes.toStdString();
    return match.captured(1);
}

// Returns empty when the file cannot be opened or seeked, so a missing volume fails the
// comparison. Reading past the end returns only what is there, so a length larger than the volume
// shows the volume's true length.
QByteArray slice(const QString& hostPath, qint64 offset, qint64 length)
{
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    return file.read(length);
}

TEST(CopyPacer, PiecesTakeAboutTwentyMillisecondsOfTheMediumsPace)
{
    // The floppy pace stays at one block of 10,000 bytes however fast the rounds are.
    CopyPacer floppy(true);
    floppy.finished(10'000, 1);
    floppy.finished(10'000, 1);
    EXPECT_EQ(10'000, floppy.nextPiece());

    CopyPacer disk(false);
    EXPECT_EQ(10'000, disk.nextPiece());
    // The second argument is in nanoseconds. 10,000 bytes in 1 µs would grow far more, but growth
    // is capped at 16 × 10,000 = 160,000.
    disk.finished(10'000, 1'000); // very fast: grows, sixteenfold at most
    EXPECT_EQ(160'000, disk.nextPiece());
    disk.finished(160'000, 1'000);
    EXPECT_EQ(2'560'000, disk.nextPiece());
    // 2,560,000 bytes is 256 blocks. Taking 10 ms for them means 512 blocks fit in a 20 ms round,
    // which is 5,120,000 bytes.
    disk.finished(2'560'000, 10'000'000); // 256 blocks in 10 ms: 512 blocks a round
    EXPECT_EQ(5'120'000, disk.nextPiece());
    // 512 blocks in 1 s means 20 ms holds 10.24 blocks. That rounds down to 10 blocks, or 100,000
    // bytes.
    disk.finished(5'120'000, 1'000'000'000); // a slow medium: down at once, to whole blocks
    EXPECT_EQ(100'000, disk.nextPiece());
    // 10 blocks in 10 s would allow 0.02 of a block in 20 ms. The piece is held at one block.
    disk.finished(100'000, 10'000'000'000);
    EXPECT_EQ(10'000, disk.nextPiece()); // never below one block
}

class VolumeWriterTest : public ::testing::Test {
protected:
    // Every test starts with the project record that the writer copies into the set as
    // kojfile.dat.
    void SetUp() override { drives.writeFile(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT"), Record); }

    // The host path of the set folder on the given drive.
    QString folder(QChar drive) const { return drives.driveRoot(drive) + QStringLiteral("/krmback/GENBA001"); }

    TempDriveTree drives;
    ActingMessageBoxes boxes;
    CountingPump pump;
};

TEST_F(VolumeWriterTest, HardDiskVolumesHoldOneHundredMillionBytes)
{
    struct Case {
        qint64 size;
        std::vector<qint64> volumes;
        int pumps; // one before every piece of 100 blocks
    };
    const Case cases[] = {
        { 100'000'000, { 100'000'000 }, 100 },
        { 100'000'001, { 100'000'000, 1 }, 101 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // A sparse file keeps a 100 MB source cheap. The offsets given are the first byte, the
        // last byte of a full volume and the file's last byte.
        writeSparseFile(drives.host(Archive), c.size, { 0, 99'999'999, c.size - 1 });
        const int count = static_cast<int>(c.volumes.size());
        // Only the two-volume case scripts its prompts; the single volume is written with none.
        if (count > 1) {
            boxes.script.expect(QStringLiteral("2個中1") + HardDiskTail)
                .expect(QStringLiteral("2個中2") + HardDiskTail);
        }
        // Reset for each case, since the same pump is shared across cases.
        pump.calls = 0;
        VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("d:")), boxes, pump);
        ASSERT_TRUE(writer.Make_BackupFolder(Names).ok());
        EXPECT_EQ(KindOutcome::written(count, Archive), writer.Write_TegakiVolumes(Names));

        QStringList expected { QStringLiteral("KBbackup.inf"), QStringLiteral("kojfile.dat") };
        QStringList volumes;
        for (int k = 0; k < count; ++k) {
            // Three zero-padded digits: k = 0 gives KBbackup.001.
            const QString name = QStringLiteral("KBbackup.%1").arg(k + 1, 3, 10, QLatin1Char('0'));
            volumes << folder('d') + QLatin1Char('/') + name;
            expected << name;
            EXPECT_EQ(c.volumes[k], QFileInfo(volumes.last()).size());
        }
        expected.sort();
        EXPECT_EQ(expected, filesIn(folder('d')));
        // The volumes read in order must hash to the same value as the source, so no byte is lost,
        // doubled or moved.
        EXPECT_EQ(md5Of({ drives.host(Archive) }), md5Of(volumes));
        expectInformationFile(drives.readFile(QStringLiteral("d:\\krmback\\GENBA001\\KBbackup.inf")), ArchiveTitle,
            count, count == 1 ? QStringLiteral("1") : QStringLiteral("1-2"));
        EXPECT_EQ(Record, drives.readFile(QStringLiteral("d:\\krmback\\GENBA001\\kojfile.dat")));
        // Event rounds before every piece: at least one per volume, at most one per block.
        EXPECT_GE(pump.calls, count);
        // For 100,000,001 bytes that is at most (100,000,001 + 9,999) / 10,000 = 10,001 rounds.
        EXPECT_LE(pump.calls, (c.size + 9'999) / 10'000);
        for (const MessageBox& box : boxes.script.shown()) {
            // Volume prompts can be cancelled and carry no title.
            EXPECT_EQ(MsgButtons::OkCancel, box.buttons);
            EXPECT_FALSE(box.title.has_value());
        }
    }
}

TEST_F(VolumeWriterTest, FloppyPutsEachVolumeOnItsOwnMediumBehindItsPromptAndInformationFile)
{
    // 2,400,100 bytes cut into floppy volumes of 1,200,000, 1,200,000 and 100 bytes.
    const qint64 size = 2 * 1'200'000 + 100;
    writePatternFile(drives.host(Archive), size);
    FloppyMedia media(drives);
    // Before each prompt is answered, the medium in a: is changed, so each volume is written to
    // its own medium.
    boxes.beforeAnswer = [&media](const MessageBox& box) { media.onBox(box); };
    boxes.script.expect(QStringLiteral("3個中1") + HardDiskTail)
        .expect(QStringLiteral("3個中2") + HardDiskTail)
        .expect(QStringLiteral("3個中3") + HardDiskTail)
        .expect(ArchiveDone);
    VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("a:")), boxes, pump);
    ASSERT_TRUE(writer.Make_BackupFolder(Names).ok());
    EXPECT_EQ(KindOutcome::written(3, Archive), writer.Write_TegakiVolumes(Names));

    ASSERT_EQ(3, media.inserted());
    QStringList identities;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QString set = media.medium(n) + QStringLiteral("/krmback/GENBA001/");
        const QString volume = QStringLiteral("KBbackup.00%1").arg(n);
        // Each medium carries the record and its own information file, not just its volume.
        EXPECT_EQ(QStringList({ volume, QStringLiteral("KBbackup.inf"), QStringLiteral("kojfile.dat") }), filesIn(set));
        // Reading up to 1,300,000 bytes shows the volume stops exactly at its slice. For n = 3,
        // the source slice is only the last 100 bytes.
        EXPECT_EQ(slice(drives.host(Archive), (n - 1) * 1'200'000, 1'200'000), slice(set + volume, 0, 1'300'000));
        QFile inf(set + QStringLiteral("KBbackup.inf"));
        ASSERT_TRUE(inf.open(QIODevice::ReadOnly));
        // Each medium names the set and the one volume it holds.
        identities << expectInformationFile(inf.readAll(), ArchiveTitle, 3, QString::number(n));
    }
    // All three media carry one identity, so they are known to form one set.
    EXPECT_EQ(identities.first(), identities.at(1));
    EXPECT_EQ(identities.first(), identities.at(2));
    // One event round before every block of 10,000 bytes: 120 + 120 + 1.
    EXPECT_EQ(241, pump.calls);
}

TEST_F(VolumeWriterTest, FloppyCancelAtTheSecondPromptKeepsTheFirstMedium)
{
    writePatternFile(drives.host(Archive), 2 * 1'200'000 + 100);
    FloppyMedia media(drives);
    boxes.beforeAnswer = [&media](const MessageBox& box) { media.onBox(box); };
    boxes.script.expect(QStringLiteral("3個中1") + HardDiskTail)
        .expect(QStringLiteral("3個中2") + HardDiskTail, MsgAnswer::Cancel);
    VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("a:")), boxes, pump);
    // One volume was written before the cancel, and the outcome counts it.
    EXPECT_EQ(KindOutcome::cancelled(1), writer.Write_TegakiVolumes(Names));

    EXPECT_EQ(
        QStringList({ QStringLiteral("KBbackup.001"), QStringLiteral("KBbackup.inf"), QStringLiteral("kojfile.dat") }),
        filesIn(media.medium(1) + QStringLiteral("/krmback/GENBA001")));
    // Nothing of the set is on the medium left in a: after the cancel.
    EXPECT_FALSE(drives.exists(QStringLiteral("a:\\krmback")));
}

TEST_F(VolumeWriterTest, EachKindWritesUnderItsStemAndTitleWithItsClosingMessages)
{
    struct Case {
        const char* stem;
        const char* title;
        QString source;
        std::function<KindOutcome(VolumeWriter&)> write;
        QString tail;
        QString success;
        QString noData;
    };
    const Case cases[] = {
        { "kbackup", "kakoubackup Information File", SiteDb,
            [](VolumeWriter& w) { return w.Write_VovizVolumes(Names); }, HardDiskTail,
            QStringLiteral("加工帳のバックアップできました。"), QStringLiteral("加工帳のデータがありませんでした。") },
        { "Hbackup", "hiroibackup Information File", TakeoffDb,
            [](VolumeWriter& w) { return w.Write_HiroiVolumes(Names); }, PlainTail,
            QStringLiteral("ひろいデータのバックアップできました。"),
            QStringLiteral("ひろいデータはありませんでした！！！") },
        { "KBbackup", "TEGAKIKAKOU Information File", QStringLiteral("\\krm\\data\\genbabmp.lzh"),
            [](VolumeWriter& w) { return w.Write_TegakiVolumes(Names); }, HardDiskTail,
            QStringLiteral("手書き加工帳のバックアップできました。"),
            QStringLiteral("手書き加工帳のデータがありませんでした。") },
        { "Heibackup", "heimenbackup Information File", QStringLiteral("c:\\krmlha\\heimen.lzh"),
            [](VolumeWriter& w) {
                // These kinds have no named write call, so writeKind is given the kind and its
                // source path.
                return w.writeKind(BackupKind::FloorPlan, Names, QStringLiteral("c:\\krmlha\\heimen.lzh"));
            },
            PlainTail, QStringLiteral("伏図データのバックアップできました。"),
            QStringLiteral("伏図データはありませんでした！！！") },
        { "Mokbackup", "Mokmenbackup Information File", QStringLiteral("\\krmlha\\Mokuzo.lzh"),
            [](VolumeWriter& w) {
                return w.writeKind(BackupKind::Wooden, Names, QStringLiteral("\\krmlha\\Mokuzo.lzh"));
            },
            PlainTail, QString(), QString() },
    };
    // One writer serves every kind in turn on the floppy drive, where missing data is reported in
    // a box.
    VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("a:")), boxes, pump);
    const QString set = QStringLiteral("a:\\krmback\\GENBA001\\");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        const QString stem = QString::fromLatin1(c.stem);
        // No source, then an empty one: nothing of the kind, and on a: the no-data message. The processing
        // kind's source is named by the project's row: its absence, or an empty file, is a failure.
        const bool required = stem == QLatin1String("kbackup");
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt == 1)
                drives.writeFile(c.source, QByteArray());
            if (required) {
                boxes.script.expectContaining(
                    attempt == 0 ? QStringLiteral("ファイルが見つかりません") : QStringLiteral("ファイルが空です"));
                EXPECT_EQ(KindOutcome::State::Failed, c.write(writer).state);
            } else {
                // The wooden kind has no no-data message, so no box is scripted for it.
                if (!c.noData.isEmpty())
                    boxes.script.expect(c.noData);
                EXPECT_EQ(KindOutcome::noData(), c.write(writer));
            }
            // After either attempt, neither the information file nor a first volume may exist.
            EXPECT_FALSE(drives.exists(set + stem + QStringLiteral(".inf")));
            EXPECT_FALSE(drives.exists(set + stem + QStringLiteral(".001")));
        }

        // A database kind is cut from a database of its kind, byte for byte; an archive from whatever it holds.
        QFile::remove(drives.host(c.source));
        // Database kinds are checked before they are cut, so their sources must be real databases
        // of their kind. Archive sources need only bytes.
        if (c.source == SiteDb)
            fixtures::buildSiteDatabase(drives.host(c.source));
        else if (c.source == TakeoffDb)
            fixtures::buildTakeoffDatabase(drives.host(c.source));
        else
            drives.writeFile(c.source, QByteArray(1000, 'k'));
        // Read before writing, so the single volume can be compared with the source byte for byte.
        const QByteArray bytes = drives.readFile(c.source);
        boxes.script.expect(QStringLiteral("1個中1") + c.tail);
        if (!c.success.isEmpty())
            boxes.script.expect(c.success);
        EXPECT_EQ(KindOutcome::written(1, c.source), c.write(writer));
        expectInformationFile(drives.readFile(set + stem + QStringLiteral(".inf")), c.title, 1, QStringLiteral("1"));
        EXPECT_EQ(bytes, drives.readFile(set + stem + QStringLiteral(".001")));
    }
    // Every scripted box was shown, so no success or no-data message was skipped.
    EXPECT_TRUE(boxes.script.allUsed());
}

TEST_F(VolumeWriterTest, EmptySourceOnAHardDiskShowsNothingAndWritesNothing)
{
    // On a hard disk an empty source shows no box; unlike the floppy case, no message is scripted.
    drives.writeFile(Archive, QByteArray());
    drives.writeFile(TakeoffDb, QByteArray());
    VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("d:")), boxes, pump);
    EXPECT_EQ(KindOutcome::noData(), writer.Write_TegakiVolumes(Names));
    EXPECT_EQ(KindOutcome::noData(), writer.Write_HiroiVolumes(Names));
    EXPECT_EQ(QStringList({ QStringLiteral("kojfile.dat") }), filesIn(folder('d')));
}

TEST_F(VolumeWriterTest, ADatabaseKindIsCutOnlyFromADatabaseOfItsKind)
{
    // What a restore could not place must not become the kind's volumes (and then replace a good set).
    struct Case {
        const char* what;
        std::function<void(const QString& host)> make;
        QString refusal;
    };
    const Case cases[] = {
        { "an empty file", [](const QString& host) { QFile(host).open(QIODevice::WriteOnly); },
            QStringLiteral("GENBA001.MDB: ファイルが空です。") },
        { "random bytes",
            [](const QString& host) {
                QFile file(host);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                // 20,000 bytes of one value cannot be opened as a database.
                file.write(QByteArray(20'000, '\x5a'));
            },
            QStringLiteral("データベースとして開けません") },
        { "another schema",
            [](const QString& host) { db::Database::create(host).execute("CREATE TABLE 別表 (a INTEGER)"); },
            QStringLiteral("テーブル「加工テーブル」がありません。") },
        { "a trigger",
            [](const QString& host) {
                // A trigger on the processing table is refused even though the schema is otherwise
                // right.
                fixtures::buildSiteDatabase(host);
                db::Database::open(host).execute(
                    "CREATE TRIGGER wipe AFTER UPDATE ON 加工テーブル BEGIN DELETE FROM 加工テーブル; END");
            },
            QStringLiteral("トリガー「wipe」") },
        { "a view in place of the table",
            [](const QString& host) {
                // A view with the table's name does not count as the table.
                db::Database::create(host).execute("CREATE VIEW 加工テーブル AS SELECT 1 AS 行NO");
            },
            QStringLiteral("ビュー「加工テーブル」") },
        // Found by the engine's check, which runs beside the cut: the volumes cut go again.
        { "a damaged page",
            [](const QString& host) {
                fixtures::buildSiteDatabase(host, { .rows = { { .rowNo = 1 }, { .rowNo = 2 } } });
                QFile file(host);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                // The damage lies past the first 4,096 bytes, so the file still opens and only the
                // engine's check finds it.
                ASSERT_TRUE(file.seek(4096 + 8));
                file.write(QByteArray(64, '\x7f'));
            },
            QStringLiteral("GENBA001.MDB: データベースが壊れています。") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no file, so one case's database cannot carry into the next.
        QFile::remove(drives.host(SiteDb));
        c.make(drives.host(SiteDb));
        boxes.script.expectContaining(c.refusal);
        VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("d:")), boxes, pump);
        const KindOutcome outcome = writer.Write_VovizVolumes(Names);
        EXPECT_EQ(KindOutcome::State::Failed, outcome.state);
        EXPECT_TRUE(outcome.reason.contains(c.refusal)) << outcome.reason.toStdString();
        // No volume or information file reaches the set, because the refusal comes before anything
        // is kept.
        EXPECT_EQ(QStringList({ QStringLiteral("kojfile.dat") }), filesIn(folder('d')));
        // The work copy it was checked on is gone.
        EXPECT_EQ(QStringList({ QStringLiteral("GENBA001.MDB"), QStringLiteral("KOJFILE.DAT") }),
            filesIn(drives.host(QStringLiteral("\\KRM\\DATA"))));
    }
}
TEST_F(VolumeWriterTest, AnOldVolumeOfTheSameNameIsReplaced)
{
    const qint64 size = 2 * 1'200'000 + 100;
    writePatternFile(drives.host(Archive), size);
    // A stale file of 3,000,000 bytes, larger than the new volume. Reading the whole file back
    // shows it was replaced and cut to length.
    drives.writeFile(QStringLiteral("a:\\krmback\\GENBA001\\KBbackup.002"), QByteArray(3'000'000, 'x'));
    boxes.script.expect(QStringLiteral("3個中1") + HardDiskTail)
        .expect(QStringLiteral("3個中2") + HardDiskTail)
        .expect(QStringLiteral("3個中3") + HardDiskTail)
        .expect(ArchiveDone);
    VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("a:")), boxes, pump);
    EXPECT_EQ(KindOutcome::written(3, Archive), writer.Write_TegakiVolumes(Names));
    EXPECT_EQ(slice(drives.host(Archive), 1'200'000, 1'200'000),
        drives.readFile(QStringLiteral("a:\\krmback\\GENBA001\\KBbackup.002")));
}

TEST_F(VolumeWriterTest, LinksOnTheMediumAreNeverWrittenThrough)
{
    // Links planted on the floppy under the work names the writer once used, pointing at the office's files.
    drives.writeFile(Archive, "hand-drawn archive");
    drives.writeFile(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB"), "registry");
    drives.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB"), "another project");
    drives.makeFolder(QStringLiteral("a:\\krmback\\GENBA001"));
    const QString set = folder('a');
    // The links carry dot-prefixed .part names. Writing through them would overwrite the files
    // they point at, which the reads below would show.
    ASSERT_TRUE(QFile::link(drives.host(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")), set + "/.kojfile.dat.part"));
    ASSERT_TRUE(QFile::link(drives.host(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB")), set + "/.KBbackup.001.part"));
    boxes.script.expect(QStringLiteral("1個中1") + HardDiskTail).expect(ArchiveDone);
    VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("a:")), boxes, pump);
    EXPECT_EQ(KindOutcome::written(1, Archive), writer.Write_TegakiVolumes(Names));
    EXPECT_EQ("hand-drawn archive", drives.readFile(QStringLiteral("a:\\krmback\\GENBA001\\KBbackup.001")));
    EXPECT_EQ("registry", drives.readFile(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")));
    EXPECT_EQ("another project", drives.readFile(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB")));

    // A set folder that is a link: the kind fails, named, and nothing is written or removed where it points.
    drives.writeFile(QStringLiteral("\\KRM\\DATA\\KBbackup.inf"), "not the set's");
    QDir(set).removeRecursively();
    ASSERT_TRUE(QFile::link(drives.host(QStringLiteral("\\KRM\\DATA")), set));
    const QStringList before = filesIn(drives.host(QStringLiteral("\\KRM\\DATA")));
    // The prompt comes first. The failure names the set folder in drive form, not the data folder
    // it points to.
    boxes.script.expect(QStringLiteral("1個中1") + HardDiskTail)
        .expect(ArchiveFailed + QStringLiteral("a:\\krmback\\GENBA001 はリンクです。"));
    EXPECT_EQ(KindOutcome::State::Failed, writer.Write_TegakiVolumes(Names).state);
    // Preparing the folder refuses the link as well.
    EXPECT_FALSE(writer.Make_BackupFolder(Names).ok());
    EXPECT_EQ(before, filesIn(drives.host(QStringLiteral("\\KRM\\DATA"))));
    EXPECT_EQ("not the set's", drives.readFile(QStringLiteral("\\KRM\\DATA\\KBbackup.inf")));
}

TEST_F(VolumeWriterTest, MakeBackupFolderRemovesOldInformationFilesAndVolumesOnly)
{
    const QStringList old { "kbackup.inf", "Hbackup.002", "Heibackup.013", "kojfile.dat", "notes.txt" };
    for (const QString& name : old)
        drives.writeFile(QStringLiteral("d:\\krmback\\GENBA001\\") + name, "old");

    VolumeWriter reset(BackupProfile::resetProgram(QStringLiteral("d:"), QStringLiteral("ON")), boxes, pump);
    EXPECT_TRUE(reset.Make_BackupFolder(Names).ok());
    // All five old files survive under the reset program.
    EXPECT_EQ(5, filesIn(folder('d')).size()); // the reset program keeps old files

    VolumeWriter backup(BackupProfile::backupProgram(QStringLiteral("d:")), boxes, pump);
    EXPECT_TRUE(backup.Make_BackupFolder(Names).ok());
    // The backup program removes information files and numbered volumes of any kind's stem,
    // including Heibackup.013. It keeps kojfile.dat and a file of no kind.
    EXPECT_EQ(QStringList({ QStringLiteral("kojfile.dat"), QStringLiteral("notes.txt") }), filesIn(folder('d')));
    EXPECT_TRUE(backup.Make_BackupFolder(testing::checkedNames(QStringLiteral("GENBA002.MDB"))).ok());
    // A second project gets a folder of its own beside the first.
    EXPECT_TRUE(QFileInfo(drives.driveRoot('d') + QStringLiteral("/krmback/GENBA002")).isDir());
}

TEST_F(VolumeWriterTest, ResetProgramAsksOnlyForTheMediaOfKindsOtherThanProcessing)
{
    // 100,000,001 bytes takes two hard-disk volumes for each database.
    testing::writeLargeDatabase(drives.host(SiteDb), QStringLiteral("加工テーブル"), 100'000'001);
    testing::writeLargeDatabase(drives.host(TakeoffDb), QStringLiteral("登録名"), 100'000'001);
    // Only the takeoff kind's two prompts are scripted, with the plain tail. The processing kind
    // is cut without a prompt.
    boxes.script.expect(QStringLiteral("2個中1") + PlainTail).expect(QStringLiteral("2個中2") + PlainTail);
    VolumeWriter writer(BackupProfile::resetProgram(QStringLiteral("c:"), QStringLiteral("ON")), boxes, pump);
    EXPECT_EQ(KindOutcome::written(2, SiteDb), writer.Write_VovizVolumes(Names));
    EXPECT_EQ(KindOutcome::written(2, TakeoffDb), writer.Write_HiroiVolumes(Names));
    EXPECT_EQ(QStringList({ "Hbackup.001", "Hbackup.002", "Hbackup.inf", "kbackup.001", "kbackup.002", "kbackup.inf",
                  "kojfile.dat" }),
        filesIn(folder('c')));
}
TEST_F(VolumeWriterTest, ResetProgramWritesNoTakeoffVolumesWhileItsSwitchIsOff)
{
    drives.writeFile(QStringLiteral("\\krm\\data\\Hiroi001.MDB"), "takeoff");
    // With the switch OFF, the takeoff kind reports no data even though its source exists, and no
    // set folder is created.
    VolumeWriter writer(BackupProfile::resetProgram(QStringLiteral("c:"), QStringLiteral("OFF")), boxes, pump);
    EXPECT_EQ(KindOutcome::noData(), writer.Write_HiroiVolumes(Names));
    EXPECT_FALSE(drives.exists(QStringLiteral("c:\\krmback")));
}

TEST_F(VolumeWriterTest, AFullDiskFailsTheKindAndLeavesNoPartOfItBehind)
{
    struct Case {
        qint64 size;
        qint64 capacity;
        int prompts;
    };
    const Case cases[] = {
        { 5'000'000, 3'000'000, 0 }, // in the middle of the only volume
        { 100'000'001, 100'000'000, 2 }, // at the second volume, after the first was written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        writeSparseFile(drives.host(Archive), c.size, { 0 });
        for (int k = 1; k <= c.prompts; ++k)
            boxes.script.expect(QStringLiteral("2個中%1").arg(k) + HardDiskTail);
        const QString reason = QStringLiteral("ディスクの空き容量が足りません。");
        boxes.script.expect(ArchiveFailed + reason);
        // The sink stands in for the disk's capacity and is passed to the writer.
        FullDiskSink sink(c.capacity);
        VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("d:")), boxes, pump, &sink);
        ASSERT_TRUE(writer.Make_BackupFolder(Names).ok());
        EXPECT_EQ(KindOutcome::failed(reason), writer.Write_TegakiVolumes(Names));
        // The volume that was already complete is removed too. The kind leaves no part of itself
        // behind.
        EXPECT_EQ(QStringList({ QStringLiteral("kojfile.dat") }), filesIn(folder('d')));
    }
}

TEST_F(VolumeWriterTest, AFullFloppyFailsTheKindOnTheMediumInTheDrive)
{
    writePatternFile(drives.host(Archive), 2 * 1'200'000 + 100);
    FloppyMedia media(drives);
    boxes.beforeAnswer = [&media](const MessageBox& box) { media.onBox(box); };
    boxes.script.expect(QStringLiteral("3個中1") + HardDiskTail)
        .expect(QStringLiteral("3個中2") + HardDiskTail)
        .expectContaining(QStringLiteral("手書き加工帳データはバックアップされていません"));
    // Room for one 1,200,000-byte volume and 500 bytes more.
    FullDiskSink sink(1'200'000 + 500);
    VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("a:")), boxes, pump, &sink);
    EXPECT_EQ(KindOutcome::State::Failed, writer.Write_TegakiVolumes(Names).state);
    // The medium in the drive when the write failed holds only the record.
    EXPECT_EQ(
        QStringList({ QStringLiteral("kojfile.dat") }), filesIn(media.medium(2) + QStringLiteral("/krmback/GENBA001")));
}

// A real file system that fills up: a tmpfs of 1 MiB as drive d:. Mounting needs privileges that a build
// machine may not give; the test is skipped there.
TEST_F(VolumeWriterTest, ARealFileSystemThatFillsUpFailsTheKind)
{
    testing::SmallFileSystem small;
    if (!small.mount(drives.driveRoot('d'), 1024 * 1024))
        GTEST_SKIP() << "cannot mount a small file system here";

    // 3,000,000 bytes cannot fit in 1 MiB, so the first volume fails, and the reason names it.
    writePatternFile(drives.host(Archive), 3'000'000);
    boxes.script.expectContaining(QStringLiteral("ディスクの空き容量が足りません。"));
    VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("d:")), boxes, pump);
    const KindOutcome outcome = writer.Write_TegakiVolumes(Names);
    EXPECT_EQ(KindOutcome::State::Failed, outcome.state);
    EXPECT_TRUE(outcome.reason.contains(QStringLiteral("KBbackup.001"))) << outcome.reason.toStdString();
    EXPECT_EQ(QStringList({ QStringLiteral("kojfile.dat") }), filesIn(folder('d')));
}

TEST_F(VolumeWriterTest, ASourceThatCannotBeReadIsAFailureNotNoData)
{
    // A folder at the source path exists but cannot be read as a file. That is a failure, not no
    // data.
    drives.makeFolder(SiteDb); // there, but no file to read
    boxes.script.expectContaining(QStringLiteral("GENBA001.MDB: 読み込めません。"));
    VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("d:")), boxes, pump);
    EXPECT_EQ(KindOutcome::State::Failed, writer.Write_VovizVolumes(Names).state);
    EXPECT_EQ(QStringList({ QStringLiteral("kojfile.dat") }), filesIn(folder('d')));
}

TEST_F(VolumeWriterTest, AnInformationFileThatCannotBeWrittenAsksForTheMediumAgainOrFails)
{
    drives.writeFile(Archive, "hand-drawn");
    // Floppy: the first medium cannot be written; the second prompt comes with a medium that can.
    drives.setDriveReady('a', false);
    boxes.beforeAnswer = [this](const MessageBox& box) {
        // The drive becomes ready only at the repeated prompt for the first medium, once one box
        // has already been shown.
        if (boxes.script.shown().size() == 1 && box.text.startsWith(QStringLiteral("1個中1")))
            drives.setDriveReady('a', true);
    };
    boxes.script.expect(QStringLiteral("1個中1") + HardDiskTail)
        .expect(QStringLiteral("1個中1") + HardDiskTail)
        .expect(ArchiveDone);
    VolumeWriter floppy(BackupProfile::backupProgram(QStringLiteral("a:")), boxes, pump);
    EXPECT_EQ(KindOutcome::written(1, Archive), floppy.Write_TegakiVolumes(Names));

    // Hard disk without a prompt: the kind fails.
    drives.setDriveReady('d', false);
    // Cleared, so the floppy hook does not act on the hard-disk run.
    boxes.beforeAnswer = nullptr;
    boxes.script.expectContaining(QStringLiteral("手書き加工帳データはバックアップされていません"));
    VolumeWriter hardDisk(BackupProfile::backupProgram(QStringLiteral("d:")), boxes, pump);
    EXPECT_EQ(KindOutcome::State::Failed, hardDisk.Write_TegakiVolumes(Names).state);
}

TEST_F(VolumeWriterTest, ASourceBeyondThreeDigitVolumeNumbersIsRefused)
{
    // 999 × 1,200,000 + 1 bytes needs a thousandth floppy volume, which three-digit names cannot
    // number.
    writeSparseFile(drives.host(SiteDb), 999LL * 1'200'000 + 1, {});
    boxes.script.expectContaining(QStringLiteral("1000個のメディアに分けるには大きすぎます。"));
    VolumeWriter writer(BackupProfile::backupProgram(QStringLiteral("a:")), boxes, pump);
    EXPECT_EQ(KindOutcome::State::Failed, writer.Write_VovizVolumes(Names).state);
    // The refusal comes before any copying begins, so no event round is pumped.
    EXPECT_EQ(0, pump.calls);
}

} // namespace
} // namespace krm
