// Restoring sets written by the backup program's own writers: every kind into another project number, and
// every way a kind can fail leaving the target's files as they were.

#include "restore/SetReader.h"

#include "backupset/BackupSetFormat.h"
#include "backupset/SiteNames.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "lha/ArchiveWriter.h"
#include "lha/Unlha.h"
#include "platform/Drives.h"
#include "platform/EventPump.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/support/DatabaseContents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace krm::restore {
namespace {

using testing::digestOf;
using testing::ScriptedMessageBoxes;
using testing::snapshot;
using testing::TargetDataPath;
using testing::TempDriveTree;

// The set folder in the Windows form restoreKind takes, on drive d: and ending in a backslash.
const QString Folder = QStringLiteral("d:\\krmback\\GENBA012\\");

// The kind read and staged, then placed, as the run places it.
RestoreOutcome restore(SetReader& reader, BackupKind kind, const QString& dataPath = TargetDataPath)
{
    // Only a Staged outcome goes on to placeStaged, whose outcome is then returned. A Failed or
    // Cancelled outcome comes back exactly as restoreKind gave it, so nothing is placed for that
    // kind.
    const RestoreOutcome staged = reader.restoreKind(kind, Folder, testing::checkedNames(dataPath));
    return staged.state == RestoreOutcome::State::Staged ? reader.placing().placeStaged(kind) : staged;
}

// The run's order.
const BackupKind RunOrder[]
    = { BackupKind::FloorPlan, BackupKind::Wooden, BackupKind::Takeoff, BackupKind::Processing, BackupKind::HandDrawn };

// Each test starts from a source project 012 and a target project 003 on temporary drives, with
// the source's set already written. The failure test builds its own trees instead.
class RestoreSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::buildSourceProject(drives);
        testing::buildTargetProject(drives);
        testing::writeSourceSet(drives);
    }

    // host maps a Windows path into the temporary tree. digest hashes that file and gives
    // "unreadable" when the file cannot be opened.
    QString host(const QString& winPath) const { return drives.host(winPath); }
    std::string digest(const QString& winPath) const { return digestOf(host(winPath)); }
    // Host path of volume k of a kind, inside the set folder.
    QString volume(BackupKind kind, int k) const
    {
        return testing::setFolder(drives) + QLatin1Char('/') + backupset::volumeFileName(kind, k);
    }

    TempDriveTree drives;
    ScriptedMessageBoxes boxes;
    NullEventPump pump;
    // Declared after boxes and pump, so both exist when reader is built from them. It reads drive
    // d: for the source number and extracts through lha::Run_Unlha.
    SetReader reader { boxes, pump, { QStringLiteral("d:"), testing::SourceNumber }, lha::Run_Unlha };
};

// Restores all five kinds in run order into target 003. It then checks each placed file against
// its source, checks that kinds replaced as a set keep none of the target's old files, that the
// work files are gone, and that the source is untouched.
TEST_F(RestoreSetTest, EveryKindIsPlacedUnderTheTargetNumber)
{
    const auto before = snapshot(drives);
    for (const BackupKind kind : RunOrder) {
        SCOPED_TRACE(backupKindInfo(kind).stem.toStdString());
        const RestoreOutcome outcome = restore(reader, kind);
        // States are compared as strings so that a failure prints their names, followed by the
        // outcome's reason.
        EXPECT_EQ(toString(RestoreOutcome::State::Placed), toString(outcome.state)) << outcome.reason.toStdString();
    }

    EXPECT_EQ(digest("\\KRM\\DATA\\GENBA012.MDB"), digest("\\KRM\\DATA\\GENBA003.MDB"));
    EXPECT_EQ(digest("\\KRM\\DATA\\Hiroi012.MDB"), digest("\\KRM\\DATA\\Hiroi003.MDB"));
    for (const char* floor : { "-1", "00", "05", "12", "12.dat" }) {
        SCOPED_TRACE(floor);
        EXPECT_EQ(digest(QStringLiteral("\\HEIMEN\\data\\HEIMEN2DataFile012") + QLatin1String(floor)),
            digest(QStringLiteral("\\HEIMEN\\data\\HEIMEN2DataFile003") + QLatin1String(floor)));
    }
    // Floor 07 is not in the set: the floor files are replaced as a set.
    EXPECT_FALSE(drives.exists("\\HEIMEN\\data\\HEIMEN2DataFile00307"));
    EXPECT_FALSE(drives.exists("\\HEIMEN\\data\\HEIMEN2DataFile00307.dat"));
    EXPECT_EQ(digest("\\HEIMEN\\data\\HEIMEN3D012.MDB"), digest("\\HEIMEN\\data\\HEIMEN3D003.MDB"));
    EXPECT_EQ(digest("\\KRM\\Mokuzo\\MokuzoData012.mdb"), digest("\\KRM\\Mokuzo\\MokuzoData003.MDB"));
    // Rows 3, 12, 12: the target's own row 3 gives way, the first 12 becomes 3; the file has nothing else.
    EXPECT_EQ((std::vector<qint64> { 3, 12 }), testing::woodenNumbers(host("\\KRM\\Mokuzo\\MokuzoKoji003.MDB")));
    EXPECT_EQ(db::Database::open(host("\\KRM\\Mokuzo\\MokuzoKoji012.mdb")).tables(),
        db::Database::open(host("\\KRM\\Mokuzo\\MokuzoKoji003.MDB")).tables());

    // The target's old.bmp is not in the list, so the drawing folder is replaced rather than
    // merged into.
    EXPECT_EQ(QStringList({ "ソ表.bmp", "図面01.BMP" }), testing::filesIn(host("\\KRM\\DATA\\GENBA003")));
    for (const char* image : { "図面01.BMP", "ソ表.bmp" }) {
        EXPECT_EQ(digest(QStringLiteral("\\KRM\\DATA\\GENBA012\\") + QString::fromUtf8(image)),
            digest(QStringLiteral("\\KRM\\DATA\\GENBA003\\") + QString::fromUtf8(image)));
    }

    // The joined databases and the two staged archives are gone; the hand-drawn archive stays.
    for (const char* gone : { "\\krm\\data\\kbackup.mdb", "\\krm\\data\\Hbackup.mdb", "\\krmlha\\heimen.lzh",
             "\\krmlha\\mokuzo.lzh", "\\KRM\\DATA\\.genbabmp" })
        EXPECT_FALSE(drives.exists(QString::fromUtf8(gone))) << gone;
    EXPECT_TRUE(drives.exists("\\krm\\data\\genbabmp.lzh"));
    EXPECT_EQ(QStringLiteral("\\KRM\\DATA\\GENBA003"), Drives::instance().currentFolder('c'));

    // Nothing of the source project changed.
    const auto after = snapshot(drives);
    // Only paths containing 012 are checked, because the target's 003 files are meant to change. A
    // source file that vanished makes after.at throw, which fails the test.
    for (const auto& [path, digestBefore] : before) {
        if (path.contains(QLatin1String("012"))) {
            EXPECT_EQ(digestBefore, after.at(path)) << path.toStdString();
        }
    }
}

// Wraps the extractor to record each call's command line, c:'s current folder and the files
// already in it. It then runs the real extraction so the restores still complete.
TEST_F(RestoreSetTest, ArchivesAreExtractedByTheirCommandLinesInAnEmptyStagingFolder)
{
    struct Call {
        QString commandLine;
        QString currentFolder;
        QStringList filesThere;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    const ArchiverCall recording = [&](const QString& commandLine) {
        const QString folder = Drives::instance().currentFolder('c');
        calls.push_back({ commandLine, folder, testing::filesIn(host(folder)) });
        return lha::Run_Unlha(commandLine);
    };
    // A stray floor file in the floor-plan staging folder. The restore must empty that folder
    // before extracting, or the stray would be placed as the target's floor 07, which is checked
    // at the end.
    drives.writeFile("\\krmlha\\heimen\\HEIMEN2DataFile07", "left by an earlier run");
    SetReader recorded(boxes, pump, { QStringLiteral("d:"), testing::SourceNumber }, recording);
    for (const BackupKind kind : RunOrder)
        EXPECT_EQ(RestoreOutcome::placed(), restore(recorded, kind));

    // Only three calls are expected, in run order: floor plan, wooden and hand drawn. Processing
    // and takeoff are restored without the extractor. Each call runs in its own staging folder and
    // must find it empty.
    const std::vector<Call> expected = {
        { " e ..\\heimen.lzh", "\\krmlha\\heimen", {} },
        { " e ..\\mokuzo.lzh", "\\krmlha\\Mokuzo", {} },
        { " -n e ..\\genbabmp.lzh", "\\KRM\\DATA\\.genbabmp", {} },
    };
    // The ASSERT stops the test before the loop could index expected past its end.
    ASSERT_EQ(expected.size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(expected[i].commandLine, calls[i].commandLine);
        EXPECT_EQ(expected[i].currentFolder, calls[i].currentFolder);
        EXPECT_EQ(expected[i].filesThere, calls[i].filesThere);
    }
    EXPECT_FALSE(drives.exists("\\HEIMEN\\data\\HEIMEN2DataFile00307"));
}

// The ways a kind's volume or target is broken; each case pairs one of them with a kind it applies
// to.
enum class Damage {
    FlippedByte,
    TruncatedVolume,
    MissingVolumeOk,
    MissingVolumeCancel,
    NotADatabase,
    LockedTarget,
    HostileMember
};

// Label for SCOPED_TRACE. The "?" after the switch covers a value outside the enumerators.
const char* toString(Damage damage)
{
    switch (damage) {
    case Damage::FlippedByte:
        return "flipped byte";
    case Damage::TruncatedVolume:
        return "truncated volume";
    case Damage::MissingVolumeOk:
        return "missing volume, OK";
    case Damage::MissingVolumeCancel:
        return "missing volume, Cancel";
    case Damage::NotADatabase:
        return "not a database";
    case Damage::LockedTarget:
        return "locked target";
    case Damage::HostileMember:
        return "member ..\\x";
    }
    return "?";
}

// The target database a lock is held on, and a member the hostile archive holds before its bad one.
QString lockedTarget(BackupKind kind)
{
    switch (kind) {
    case BackupKind::Processing:
        return QStringLiteral("\\KRM\\DATA\\GENBA003.MDB");
    case BackupKind::Takeoff:
        return QStringLiteral("\\KRM\\DATA\\Hiroi003.MDB");
    case BackupKind::FloorPlan:
        return QStringLiteral("\\HEIMEN\\data\\HEIMEN3D003.MDB");
    case BackupKind::Wooden:
        return QStringLiteral("\\KRM\\Mokuzo\\MokuzoKoji003.mdb");
    // Hand-drawn data has no target database, so it gets an empty path; no LockedTarget case uses
    // it.
    case BackupKind::HandDrawn:
        break;
    }
    return {};
}

// Any kind other than floor plan and wooden gets the drawing name; among the cases, only hand
// drawn reaches that branch.
QString goodMember(BackupKind kind)
{
    return kind == BackupKind::FloorPlan ? QStringLiteral("HEIMEN2DataFile00")
        : kind == BackupKind::Wooden     ? QStringLiteral("MokuzoData")
                                         : QStringLiteral("図面01.BMP");
}

// Each case builds its own tree, set and message script, so the damage or lock of one case cannot
// reach the next. The fixture's own drives are not used here.
TEST_F(RestoreSetTest, AKindThatFailsLeavesTheTargetAsItWas)
{
    struct Case {
        BackupKind kind;
        Damage damage;
    };
    const Case cases[] = {
        { BackupKind::FloorPlan, Damage::FlippedByte },
        { BackupKind::Wooden, Damage::FlippedByte },
        { BackupKind::HandDrawn, Damage::FlippedByte },
        { BackupKind::FloorPlan, Damage::TruncatedVolume },
        { BackupKind::Wooden, Damage::TruncatedVolume },
        { BackupKind::HandDrawn, Damage::TruncatedVolume },
        { BackupKind::Processing, Damage::TruncatedVolume },
        { BackupKind::Takeoff, Damage::TruncatedVolume },
        { BackupKind::FloorPlan, Damage::MissingVolumeOk },
        { BackupKind::Processing, Damage::MissingVolumeOk },
        { BackupKind::HandDrawn, Damage::MissingVolumeCancel },
        { BackupKind::Takeoff, Damage::MissingVolumeCancel },
        { BackupKind::Processing, Damage::NotADatabase },
        { BackupKind::Takeoff, Damage::NotADatabase },
        { BackupKind::Processing, Damage::LockedTarget },
        { BackupKind::Takeoff, Damage::LockedTarget },
        { BackupKind::FloorPlan, Damage::LockedTarget },
        { BackupKind::Wooden, Damage::LockedTarget },
        { BackupKind::FloorPlan, Damage::HostileMember },
        { BackupKind::Wooden, Damage::HostileMember },
        { BackupKind::HandDrawn, Damage::HostileMember },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(backupKindInfo(c.kind).stem.toStdString() + ": " + toString(c.damage));
        TempDriveTree tree;
        testing::buildSourceProject(tree);
        testing::buildTargetProject(tree);
        testing::writeSourceSet(tree);
        const QString folder = testing::setFolder(tree);
        // Volume 0 of the kind, damaged in place. It is opened read-write because most cases edit
        // it.
        const QString first = folder + QLatin1Char('/') + backupset::volumeFileName(c.kind, 0);
        QFile volume(first);
        ASSERT_TRUE(volume.open(QIODevice::ReadWrite));
        const qint64 length = volume.size();
        ScriptedMessageBoxes script;
        // Failed unless a case says otherwise; only the Cancel answer expects Cancelled.
        RestoreOutcome::State expected = RestoreOutcome::State::Failed;
        std::optional<db::Database> holder;
        // Held only for LockedTarget. Both are reset right after the restore, the transaction
        // before the database it was opened on, so the lock covers the restore and no later check.
        std::optional<db::Transaction> writing;

        switch (c.damage) {
        case Damage::FlippedByte: {
            // Bit 0x10 of the middle byte is flipped. The read moves the position on, so the
            // second seek goes back before writing; with a 1000-byte volume, byte 500 is the one
            // changed.
            ASSERT_TRUE(volume.seek(length / 2));
            const char byte = volume.read(1).at(0);
            ASSERT_TRUE(volume.seek(length / 2));
            volume.write(QByteArray(1, char(byte ^ 0x10)));
            // The extractor's reason on the second line.
            script.expectContaining("LHA 解凍エラー\r書庫 ");
            break;
        }
        case Damage::TruncatedVolume:
            // Cut to three fifths, e.g. 1000 bytes to 600. Processing and takeoff report that they
            // were not restored, while the archived kinds report an extraction error.
            ASSERT_TRUE(volume.resize(length * 3 / 5));
            if (c.kind == BackupKind::Processing || c.kind == BackupKind::Takeoff)
                script.expectContaining("はリストアされていません！！");
            else
                script.expectContaining("LHA 解凍エラー\r書庫 ");
            break;
        case Damage::MissingVolumeOk:
        case Damage::MissingVolumeCancel:
            // The first half of a set of two volumes; the second is not there.
            ASSERT_TRUE(volume.resize(length / 2));
            tree.writeFile(QStringLiteral("d:\\krmback\\GENBA012\\") + backupKindInfo(c.kind).stem + ".inf",
                backupset::informationFileBytes(c.kind, 2));
            if (c.damage == Damage::MissingVolumeOk) {
                script.expect("2番目でエラーです。入れ直すかキャンセルして下さい。", MsgAnswer::Ok)
                    .expectContaining("ファイルが見つかりません。");
            } else {
                script.expect("2番目でエラーです。入れ直すかキャンセルして下さい。", MsgAnswer::Cancel);
                expected = RestoreOutcome::State::Cancelled;
            }
            break;
        case Damage::NotADatabase:
            // The volume is emptied and refilled with plain text. Only processing and takeoff are
            // tried this way, and the expected message is the one for a file that will not open as
            // a database.
            ASSERT_TRUE(volume.resize(0));
            volume.write("This is a list of rebar, not a database.\r\n");
            script.expectContaining("データベースとして開けません");
            break;
        case Damage::LockedTarget:
            // A second connection holds an open transaction on the target database, so the restore
            // must find it in use and leave it as it was.
            holder = db::Database::open(tree.host(lockedTarget(c.kind)));
            writing.emplace(*holder);
            script.expectContaining("は使用中です。");
            break;
        case Damage::HostileMember: {
            // The volume is closed before its file is removed and rewritten; the later close is
            // then a no-op.
            volume.close();
            // A member whose name climbs out of the folder it is extracted into.
            tree.writeFile("c:\\work\\good", "good member");
            tree.writeFile("c:\\work\\bad", "bad member");
            ASSERT_TRUE(QFile::remove(first));
            // A new archive with a proper member first, then one named ..\x, so extraction meets
            // the bad name after it has begun.
            lha::ArchiveWriter archive(first);
            ASSERT_TRUE(archive.open().ok());
            ASSERT_TRUE(archive.addFile(tree.host("c:\\work\\good"), goodMember(c.kind)).ok());
            ASSERT_TRUE(archive.addFile(tree.host("c:\\work\\bad"), "..\\x").ok());
            ASSERT_TRUE(archive.commit().ok());
            script.expectContaining("LHA 解凍エラー\r書庫のメンバー「..\\x」は展開できません");
            break;
        }
        }
        volume.close();

        // Taken after the damage and before the restore. snapshot skips the staging folders and
        // work files, so only changes to real files count.
        const auto before = snapshot(tree);
        NullEventPump nullPump;
        SetReader damaged(script, nullPump, { QStringLiteral("d:"), testing::SourceNumber }, lha::Run_Unlha);
        const RestoreOutcome outcome = restore(damaged, c.kind);
        writing.reset();
        holder.reset();

        EXPECT_EQ(toString(expected), toString(outcome.state)) << outcome.reason.toStdString();
        // Every scripted message box must have been shown.
        EXPECT_TRUE(script.allUsed());
        EXPECT_EQ(before, snapshot(tree));
        // x must appear neither above the floor-plan and wooden staging folders nor above the
        // hand-drawn one.
        EXPECT_FALSE(tree.exists("\\krmlha\\x"));
        EXPECT_FALSE(tree.exists("\\KRM\\DATA\\x"));
    }
}

TEST_F(RestoreSetTest, ADataPathOfAnotherShapeNamesItsFilesByCharacterPosition)
{
    // Site folder GENBA123, site number 123, site suffix 1234.MD.
    const QString dataPath = QStringLiteral("GENBA1234.MDB");
    // The fixture's reader is used with the other data path, and each kind must be placed.
    for (const BackupKind kind : RunOrder)
        EXPECT_EQ(RestoreOutcome::placed(), restore(reader, kind, dataPath));
    EXPECT_EQ(digest("\\KRM\\DATA\\Hiroi012.MDB"), digest("\\KRM\\DATA\\Hiroi1234.MD"));
    EXPECT_EQ(digest("\\KRM\\DATA\\GENBA012.MDB"), digest("\\KRM\\DATA\\GENBA1234.MDB"));
    EXPECT_EQ(digest("\\HEIMEN\\data\\HEIMEN2DataFile01205"), digest("\\HEIMEN\\data\\HEIMEN2DataFile12305"));
    EXPECT_EQ(digest("\\HEIMEN\\data\\HEIMEN3D012.MDB"), digest("\\HEIMEN\\data\\HEIMEN3D1234.MD"));
    EXPECT_EQ(digest("\\KRM\\Mokuzo\\MokuzoData012.mdb"), digest("\\KRM\\Mokuzo\\MokuzoData1234.MD"));
    // The new number of the wooden data is that of the site number.
    EXPECT_EQ((std::vector<qint64> { 3, 123, 12 }), testing::woodenNumbers(host("\\KRM\\Mokuzo\\MokuzoKoji1234.MD")));
    // The drawings go to the site folder GENBA123, not to a folder named from the whole data path.
    EXPECT_EQ(QStringList({ "ソ表.bmp", "図面01.BMP" }), testing::filesIn(host("\\KRM\\DATA\\GENBA123")));
}

} // namespace
} // namespace krm::restore
