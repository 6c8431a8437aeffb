// The set reader's prompts, volume checks and joining: a floppy set of three media written by the backup
// program's writer, and small sets made by hand for the cases the writer never makes.

#include "restore/SetReader.h"

#include "backupset/BackupProfile.h"
#include "backupset/BackupSetFormat.h"
#include "backupset/VolumeWriter.h"
#include "db/Database.h"
#include "lha/Unlha.h"
#include "tests/restore/RestoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <tuple>

namespace krm::restore {
namespace {

using testing::ActingMessageBoxes;
using testing::CountingPump;
using testing::digestOf;
using testing::FloppyMedia;
using testing::ScriptedMessageBoxes;
using testing::TargetDataPath;
using testing::TempDriveTree;

// Declared ahead so that writeFloppySet can call it before its definition.
void writeFloppyVolumes(FloppyMedia& media);

// A processing database of more than two floppies: volumes of 1,200,000, 1,200,000 and the rest.
void writeFloppySet(const TempDriveTree& drives, FloppyMedia& media)
{
    // The source project's processing database, reached through the host side of the drive tree.
    const QString source = drives.host("\\KRM\\DATA\\GENBA012.MDB");
    {
        // The inner scope ends the Database object before the writer reads the file.
        db::Database database = db::Database::open(source);
        database.execute("CREATE TABLE 画像 (データ BLOB)");
        // 2,450,000 bytes push the file past two volumes of 1,200,000 bytes. Because the size is a
        // multiple of 4, filling it as quint32 words covers every byte.
        QByteArray bytes(2'450'000, Qt::Uninitialized);
        // A fixed seed keeps the bytes the same on every run.
        QRandomGenerator random(7);
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        database.execute("INSERT INTO 画像 VALUES (?)", { db::Value::blob(bytes) });
    }
    writeFloppyVolumes(media);
}

// The set of the processing database as it stands, written again to three media.
void writeFloppyVolumes(FloppyMedia& media)
{
    // Each box is handed to the media before it is answered, so the media can follow each prompt.
    // The script lists the three medium prompts and the closing message in their order.
    ActingMessageBoxes boxes;
    boxes.beforeAnswer = [&](const MessageBox& box) { media.onBox(box); };
    // Expectations match whole texts, so the writer's wording must be given exactly; it differs
    // slightly from the reader's media prompt.
    for (int k = 1; k <= 3; ++k)
        boxes.script.expect(
            QStringLiteral("3個中%1番目のメディアを入れて下さい（ハードディスクならそのままＯＫ）").arg(k));
    boxes.script.expect("加工帳のバックアップできました。");
    NullEventPump pump;
    // The writer uses the backup program's profile for drive a:, and its event pump does nothing.
    VolumeWriter writer(BackupProfile::backupProgram("a:"), boxes, pump);
    ASSERT_EQ(KindOutcome::written(3, QStringLiteral("\\krm\\data\\GENBA012.MDB")),
        writer.Write_VovizVolumes(testing::checkedNames(testing::SourceDataPath)));
    // Three insertions confirm that the set really spans three volumes.
    ASSERT_EQ(3, media.inserted());
}

// Each case writes a fresh three-volume set and scripts the reader's boxes in order, putting a
// medium into the drive just before a box is answered. Runs that place must copy the source data
// to the target, and every other run leaves the target as it was.
TEST(SetReaderFloppyTest, MediumPromptsAndMissingVolumeQuestionsComeInTheirOrder)
{
    const QString floppy = QStringLiteral("3枚中%1番目のフロッピーを入れてください");
    const QString media = QStringLiteral("3個中%1番目のメディアを入れてください（ハードディスクならばそのままＯＫ）");
    const QString missing = QStringLiteral("3番目でエラーです。入れ直すかキャンセルして下さい。");
    const QString noInformation
        = QStringLiteral("kbackup.infが見つかりません。強行しますか？(その場合最後ではキャンセルしてください。)");
    struct Step {
        QString text; // the box, or with a leading "~" a fragment of it
        MsgAnswer answer;
        int insert; // the medium put into the drive before answering; 0: none
    };
    struct Case {
        const char* name;
        QString drive;
        // Without kbackup.inf on the first medium, the reader has no count and must ask whether to
        // go on.
        bool firstMediumWithoutInformation;
        std::vector<Step> steps;
        RestoreOutcome::State outcome;
    };
    // Lower-case a: gets the floppy prompts and upper-case A: the media prompts. Without an
    // information file, the second prompt carries no count. A wrong medium brings the numbered
    // error box, and answering OK with the same medium still in ends in a file-not-found failure.
    const Case cases[] = {
        { "a: reads the count with the first medium", "a:", false,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { floppy.arg(2), MsgAnswer::Ok, 2 },
                { floppy.arg(3), MsgAnswer::Ok, 3 } },
            RestoreOutcome::State::Placed },
        { "A: asks for media", "A:", false,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { media.arg(2), MsgAnswer::Ok, 2 },
                { media.arg(3), MsgAnswer::Ok, 3 } },
            RestoreOutcome::State::Placed },
        { "cancel at the second medium", "a:", false,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { floppy.arg(2), MsgAnswer::Cancel, 0 } },
            RestoreOutcome::State::Cancelled },
        { "the wrong medium, then the right one", "a:", false,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { floppy.arg(2), MsgAnswer::Ok, 2 },
                { floppy.arg(3), MsgAnswer::Ok, 2 }, { missing, MsgAnswer::Ok, 3 } },
            RestoreOutcome::State::Placed },
        { "the wrong medium, then cancel", "a:", false,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { floppy.arg(2), MsgAnswer::Ok, 2 },
                { floppy.arg(3), MsgAnswer::Ok, 2 }, { missing, MsgAnswer::Cancel, 0 } },
            RestoreOutcome::State::Cancelled },
        { "the wrong medium, then OK without changing it", "a:", false,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { floppy.arg(2), MsgAnswer::Ok, 2 },
                { floppy.arg(3), MsgAnswer::Ok, 2 }, { missing, MsgAnswer::Ok, 0 },
                { "~ファイルが見つかりません。", MsgAnswer::Ok, 0 } },
            RestoreOutcome::State::Failed },
        { "no information file on the first medium, go on", "a:", true,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { noInformation, MsgAnswer::Yes, 0 },
                { "2番目を入れてください", MsgAnswer::Ok, 2 }, { floppy.arg(3), MsgAnswer::Ok, 3 } },
            RestoreOutcome::State::Placed },
        { "no information file on the first medium, stop", "a:", true,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { noInformation, MsgAnswer::No, 0 } },
            RestoreOutcome::State::Cancelled },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds its own drive tree and set, so no medium or placed file carries over
        // between cases.
        TempDriveTree drives;
        testing::buildSourceProject(drives);
        testing::buildTargetProject(drives);
        FloppyMedia written(drives);
        writeFloppySet(drives, written);
        if (c.firstMediumWithoutInformation) {
            ASSERT_TRUE(QFile::remove(written.medium(1) + "/krmback/GENBA012/kbackup.inf"));
        }
        // The shelf acts as the drive: it holds the three written media and inserts one on
        // request.
        testing::FloppyShelf drive(drives, written, 3);
        // The target's digest before the run, compared after any run that does not place.
        const std::string targetBefore = digestOf(drives.host("\\KRM\\DATA\\GENBA003.MDB"));

        ActingMessageBoxes boxes;
        std::size_t step = 0;
        // Boxes are counted as they arrive, so the nth box inserts the nth step's medium. This
        // works only if the boxes come in exactly the scripted order.
        boxes.beforeAnswer = [&](const MessageBox&) {
            if (step < c.steps.size() && c.steps[step].insert > 0)
                drive.insert(c.steps[step].insert);
            ++step;
        };
        for (const Step& s : c.steps) {
            if (s.text.startsWith(QLatin1Char('~')))
                boxes.script.expectContaining(s.text.mid(1), s.answer);
            else
                boxes.script.expect(s.text, s.answer);
        }
        CountingPump pump;
        // The reader gets the case's drive and the source project number, and extracts through
        // Run_Unlha.
        SetReader reader(boxes, pump, { c.drive, testing::SourceNumber }, lha::Run_Unlha);
        RestoreOutcome outcome
            = reader.restoreKind(BackupKind::Processing, c.drive + "\\krmback\\GENBA012\\", testing::TargetNames);
        if (outcome.state == RestoreOutcome::State::Staged)
            outcome = reader.placing().placeStaged(BackupKind::Processing);

        // States are compared as text so that a failure prints their names, followed by the
        // reason.
        EXPECT_EQ(toString(c.outcome), toString(outcome.state)) << outcome.reason.toStdString();
        // An unused expectation means a box the case scripted was never shown.
        EXPECT_TRUE(boxes.script.allUsed());
        const std::string target = digestOf(drives.host("\\KRM\\DATA\\GENBA003.MDB"));
        if (c.outcome == RestoreOutcome::State::Placed) {
            EXPECT_EQ(digestOf(drives.host("\\KRM\\DATA\\GENBA012.MDB")), target);
            // The count of 3 is expected even in the runs where the first medium had no
            // information file.
            EXPECT_EQ(3, reader.volumeCount());
        } else {
            EXPECT_EQ(targetBefore, target);
        }
    }
}

// Last week's set and this week's of the same project on floppies: a medium of the other set is asked for
// again, whichever of the two the run began with; a set written before sets were marked restores as it did,
// and mixed with a marked one is asked for again too.
TEST(SetReaderFloppyTest, AVolumeOfAnotherSetIsAskedForAgain)
{
    const QString floppy = QStringLiteral("3枚中%1番目のフロッピーを入れてください");
    const QString otherSet
        = QStringLiteral("加工帳データの%1番目は別のバックアップのものです。\r入れ直すかキャンセルして下さい。");
    // Media 1 to 3: this week's set; 11 to 13: last week's.
    struct Case {
        const char* name;
        bool unmarked; // last week's set was written before sets were marked
        std::vector<std::tuple<QString, MsgAnswer, int>> steps; // box, answer, medium put in before answering
        RestoreOutcome::State outcome;
        bool thisWeeks; // placed: this week's data, else last week's
    };
    // A medium of the other set brings the other-set box with its number. The set of the first
    // medium decides which set is the other, so a run begun with medium 11 rejects this week's
    // medium 3. Showing medium 1 a second time is the same set, so it gets the plain numbered
    // error. An unmarked set alone is accepted, but an unmarked medium inside a marked set is
    // asked for again.
    const Case cases[] = {
        { "last week's second medium, then this week's", false,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { floppy.arg(2), MsgAnswer::Ok, 12 },
                { otherSet.arg(2), MsgAnswer::Ok, 2 }, { floppy.arg(3), MsgAnswer::Ok, 3 } },
            RestoreOutcome::State::Placed, true },
        { "last week's second medium, then cancel", false,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { floppy.arg(2), MsgAnswer::Ok, 12 },
                { otherSet.arg(2), MsgAnswer::Cancel, 0 } },
            RestoreOutcome::State::Cancelled, false },
        { "begun with last week's set, this week's third medium", false,
            { { "1番目を入れてください", MsgAnswer::Ok, 11 }, { floppy.arg(2), MsgAnswer::Ok, 12 },
                { floppy.arg(3), MsgAnswer::Ok, 3 }, { otherSet.arg(3), MsgAnswer::Ok, 13 } },
            RestoreOutcome::State::Placed, false },
        { "this week's first medium twice", false,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { floppy.arg(2), MsgAnswer::Ok, 0 },
                { "2番目でエラーです。入れ直すかキャンセルして下さい。", MsgAnswer::Ok, 2 },
                { floppy.arg(3), MsgAnswer::Ok, 3 } },
            RestoreOutcome::State::Placed, true },
        { "an unmarked set alone", true,
            { { "1番目を入れてください", MsgAnswer::Ok, 11 }, { floppy.arg(2), MsgAnswer::Ok, 12 },
                { floppy.arg(3), MsgAnswer::Ok, 13 } },
            RestoreOutcome::State::Placed, false },
        { "an unmarked medium in a marked set", true,
            { { "1番目を入れてください", MsgAnswer::Ok, 1 }, { floppy.arg(2), MsgAnswer::Ok, 12 },
                { otherSet.arg(2), MsgAnswer::Ok, 2 }, { floppy.arg(3), MsgAnswer::Ok, 3 } },
            RestoreOutcome::State::Placed, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDriveTree drives;
        testing::buildSourceProject(drives);
        testing::buildTargetProject(drives);
        // Last week's set is written first, and the digest of its data is kept.
        FloppyMedia older(drives);
        writeFloppySet(drives, older);
        const std::string lastWeeks = digestOf(drives.host("\\KRM\\DATA\\GENBA012.MDB"));
        const QString aside = drives.root() + QStringLiteral("/last-week%1");
        // Last week's media are moved out of their places before this week's set is written. They
        // go back onto the shelf later as media 11 to 13.
        for (int n = 1; n <= 3; ++n) {
            ASSERT_TRUE(QDir().rename(older.medium(n), aside.arg(n)));
            if (!c.unmarked)
                continue;
            // The three lines alone, as the writers wrote them before.
            QFile inf(aside.arg(n) + "/krmback/GENBA012/kbackup.inf");
            // Truncate drops the marked file's content, so only the three old lines remain.
            ASSERT_TRUE(inf.open(QIODevice::WriteOnly | QIODevice::Truncate));
            inf.write(backupset::informationFileBytes(BackupKind::Processing, 3));
        }
        // New random content makes this week's data differ. The temporary Database is destroyed at
        // the end of the statement, before the file is digested.
        db::Database::open(drives.host("\\KRM\\DATA\\GENBA012.MDB"))
            .execute("UPDATE 画像 SET データ = randomblob(2450000)");
        const std::string thisWeeks = digestOf(drives.host("\\KRM\\DATA\\GENBA012.MDB"));
        FloppyMedia newer(drives);
        writeFloppyVolumes(newer);
        testing::FloppyShelf drive(drives, newer, 3);
        // place gives the shelf path of medium 10 plus n, where last week's media are put back.
        for (int n = 1; n <= 3; ++n)
            ASSERT_TRUE(QDir().rename(aside.arg(n), drive.place(10 + n)));
        const std::string targetBefore = digestOf(drives.host("\\KRM\\DATA\\GENBA003.MDB"));

        ActingMessageBoxes boxes;
        std::size_t step = 0;
        // As above, the nth box inserts the nth step's medium, if the step names one.
        boxes.beforeAnswer = [&](const MessageBox&) {
            if (step < c.steps.size() && std::get<2>(c.steps[step]) > 0)
                drive.insert(std::get<2>(c.steps[step]));
            ++step;
        };
        for (const auto& [text, answer, medium] : c.steps)
            boxes.script.expect(text, answer);
        CountingPump pump;
        SetReader reader(boxes, pump, { "a:", testing::SourceNumber }, lha::Run_Unlha);
        RestoreOutcome outcome
            = reader.restoreKind(BackupKind::Processing, "a:\\krmback\\GENBA012\\", testing::TargetNames);
        if (outcome.state == RestoreOutcome::State::Staged)
            outcome = reader.placing().placeStaged(BackupKind::Processing);

        EXPECT_EQ(toString(c.outcome), toString(outcome.state)) << outcome.reason.toStdString();
        EXPECT_TRUE(boxes.script.allUsed());
        const std::string target = digestOf(drives.host("\\KRM\\DATA\\GENBA003.MDB"));
        // A placed run must hold exactly the set that was accepted throughout.
        if (c.outcome == RestoreOutcome::State::Placed)
            EXPECT_EQ(c.thisWeeks ? thisWeeks : lastWeeks, target);
        else
            EXPECT_EQ(targetBefore, target);
    }
}

// Sets made by hand in c:\krmback\GENBA012 (or on a:).
class SetReaderTest : public ::testing::Test {
protected:
    // Each test starts with the data folder present.
    void SetUp() override { drives.makeFolder("\\KRM\\DATA"); }
    // Volume k of a kind is written under the chosen drive's krmback folder, with the name the
    // backup format gives it.
    void writeVolume(BackupKind kind, int k, const QByteArray& bytes, QChar drive = QLatin1Char('c')) const
    {
        drives.writeFile(folder(drive) + backupset::volumeFileName(kind, k), bytes);
    }
    // The information file is named after the kind's stem plus .inf.
    void writeInformation(BackupKind kind, const QByteArray& bytes, QChar drive = QLatin1Char('c')) const
    {
        drives.writeFile(folder(drive) + backupKindInfo(kind).stem + ".inf", bytes);
    }
    static QString folder(QChar drive = QLatin1Char('c')) { return QString(drive) + ":\\krmback\\GENBA012\\"; }
    // Reads the file a join writes for the kind.
    QByteArray joined(BackupKind kind) const { return drives.readFile(RestorePlacing::joinedFile(kind)); }
    static QByteArray bytes(int size, char fill) { return QByteArray(size, fill); }

    TempDriveTree drives;
    // These boxes last for the whole test, so every expectation added must be used by its end.
    ScriptedMessageBoxes boxes;
    CountingPump pump;
};

// Index 0 is the first volume, and the count in the information file says how many volumes are
// joined; a missing volume brings the numbered error box. Without a count, or with one that is not
// a number, the go-on question comes once for each volume found. Joining then ends only at a
// missing volume.
TEST_F(SetReaderTest, VolumesAreJoinedUpToTheCountOfTheLastInformationFile)
{
    const BackupKind kind = BackupKind::Processing;
    const QString question
        = QStringLiteral("kbackup.infが見つかりません。強行しますか？(その場合最後ではキャンセルしてください。)");
    struct Case {
        const char* name;
        std::vector<QByteArray> volumes;
        QByteArray information; // empty: none
        std::vector<std::pair<QString, MsgAnswer>> boxes;
        std::optional<RestoreOutcome> outcome; // none: joined
        QByteArray joined;
    };
    // The title line of the information file is ignored, so a takeoff file serves the processing
    // kind, and an empty volume adds nothing to the join.
    const Case cases[] = {
        { "a count of 1 ends after volume 001", { "first", "second" }, backupset::informationFileBytes(kind, 1), {},
            std::nullopt, "first" },
        { "volumes of 0, 10,000 and 10,001 bytes", { "", bytes(10'000, 'a'), bytes(10'001, 'b') },
            backupset::informationFileBytes(kind, 3), {}, std::nullopt, bytes(10'000, 'a') + bytes(10'001, 'b') },
        { "a count of 3 with two volumes", { "first", "second" }, backupset::informationFileBytes(kind, 3),
            { { "3番目でエラーです。入れ直すかキャンセルして下さい。", MsgAnswer::Cancel } },
            RestoreOutcome::cancelled(), {} },
        { "no information file, go on: the join ends only at a missing volume", { "first", "second" }, {},
            { { question, MsgAnswer::Yes }, { question, MsgAnswer::Yes },
                { "3番目でエラーです。入れ直すかキャンセルして下さい。", MsgAnswer::Cancel } },
            RestoreOutcome::cancelled(), {} },
        { "no information file, stop", { "first" }, {}, { { question, MsgAnswer::No } }, RestoreOutcome::cancelled(),
            {} },
        { "a count that is not a number", { "first" }, "\"kakoubackup Information File\"\r\nthree\r\n\"\"\r\n",
            { { question, MsgAnswer::No } }, RestoreOutcome::cancelled(), {} },
        { "the title is not compared", { "first" }, backupset::informationFileBytes(BackupKind::Takeoff, 1), {},
            std::nullopt, "first" },
        { "no first volume", {}, backupset::informationFileBytes(kind, 1),
            { { "加工帳データはありません！！！", MsgAnswer::Ok } }, RestoreOutcome::noData(), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDriveTree tree;
        tree.makeFolder("\\KRM\\DATA");
        for (std::size_t k = 0; k < c.volumes.size(); ++k)
            tree.writeFile(folder() + backupset::volumeFileName(kind, int(k)), c.volumes[k]);
        if (!c.information.isEmpty())
            tree.writeFile(folder() + "kbackup.inf", c.information);
        // What an abandoned restore left is never taken for the new data.
        tree.writeFile(RestorePlacing::joinedFile(kind), bytes(50'000, 'x'));
        ScriptedMessageBoxes script;
        for (const auto& [text, answer] : c.boxes)
            script.expect(text, answer);
        SetReader reader(script, pump, { "c:", 12 }, lha::Run_Unlha);

        // joinVolumes gives nothing when the join succeeded and the outcome otherwise.
        const std::optional<RestoreOutcome> outcome = reader.joinVolumes(kind, folder());
        EXPECT_EQ(c.outcome.has_value(), outcome.has_value());
        if (c.outcome && outcome) {
            EXPECT_EQ(toString(c.outcome->state), toString(outcome->state));
        }
        EXPECT_TRUE(script.allUsed());
        // On success the stale joined file is replaced by exactly the volumes' bytes; on any other
        // outcome it is left as it was.
        EXPECT_EQ(c.outcome ? bytes(50'000, 'x') : c.joined, tree.readFile(RestorePlacing::joinedFile(kind)));
    }
}

// For each kind, an empty folder brings the kind's no-data box. A first volume without an
// information file then brings the go-on question named after the kind's stem, which is answered
// No.
TEST_F(SetReaderTest, EachKindSaysWhenItHasNoDataOrNoInformationFile)
{
    struct Case {
        BackupKind kind;
        QString noData;
    };
    const Case cases[] = {
        { BackupKind::FloorPlan, "伏図データはありません！！" },
        { BackupKind::Wooden, "木造データはありません！！" },
        { BackupKind::Takeoff, "ひろいデータはありません！！" },
        { BackupKind::Processing, "加工帳データはありません！！！" },
        { BackupKind::HandDrawn, "手書き加工帳データはありません！！" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(backupKindInfo(c.kind).stem.toStdString());
        // Volumes from earlier rounds stay in the folder, yet the next kind still finds no data,
        // because each kind's volumes have their own file names.
        boxes.expect(c.noData);
        SetReader reader(boxes, pump, { "d:", 12 }, lha::Run_Unlha);
        EXPECT_EQ(RestoreOutcome::noData(), reader.restoreKind(c.kind, folder(), testing::TargetNames));

        writeVolume(c.kind, 0, "volume");
        boxes.expect(backupKindInfo(c.kind).stem
                + ".infが見つかりません。強行しますか？(その場合最後ではキャンセルしてください。)",
            MsgAnswer::No);
        EXPECT_EQ(RestoreOutcome::cancelled(), reader.restoreKind(c.kind, folder(), testing::TargetNames));
        EXPECT_TRUE(boxes.allUsed());
    }
}

TEST_F(SetReaderTest, OnTheFloppyDriveEveryBlockLetsTheWindowSystemIn)
{
    // The whole set on one medium: each prompt is answered OK.
    const BackupKind kind = BackupKind::HandDrawn;
    writeVolume(kind, 0, "", 'a');
    writeVolume(kind, 1, bytes(10'000, 'a'), 'a');
    writeVolume(kind, 2, bytes(10'001, 'b'), 'a');
    writeInformation(kind, backupset::informationFileBytes(kind, 3), 'a');
    boxes.expect("1番目を入れてください")
        .expect("3個中2番目のメディアを入れてください（ハードディスクならばそのままＯＫ）")
        .expect("3個中3番目のメディアを入れてください（ハードディスクならばそのままＯＫ）");
    // Upper-case A: is the floppy drive, where the pump runs once for each copied block. The
    // counts of 0, 1 and 2 fit blocks of 10,000 bytes.
    SetReader reader(boxes, pump, { "A:", 12 }, lha::Run_Unlha);
    EXPECT_EQ(std::nullopt, reader.joinVolumes(kind, folder('a')));
    // 0 + 1 + 2 blocks.
    EXPECT_EQ(3, pump.calls);
    EXPECT_EQ(bytes(10'000, 'a') + bytes(10'001, 'b'), joined(kind));
}

// A pump that cuts the volume short while it is being copied, as a medium pulled out would.
class TruncatingPump final : public EventPump {
public:
    // Cuts the volume to 15,000 bytes on the second call, partway through copying it.
    void pump() override
    {
        if (++calls == 2)
            QFile::resize(volume, 15'000);
    }
    // Host path of the volume to cut.
    QString volume;
    int calls = 0;
};

// A 60,000-byte takeoff volume shrinks to 15,000 bytes while it is copied. The kind must then fail
// with its error box, leave no joined file and keep the target database's own bytes.
TEST_F(SetReaderTest, AVolumeThatEndsEarlyFailsTheKindAndPlacesNothing)
{
    const BackupKind kind = BackupKind::Takeoff;
    writeVolume(kind, 0, bytes(60'000, 'v'));
    writeInformation(kind, backupset::informationFileBytes(kind, 1));
    drives.writeFile("\\KRM\\DATA\\Hiroi003.MDB", "the target's own data");
    TruncatingPump cutting;
    cutting.volume = drives.host(folder() + "Hbackup.001");
    boxes.expectContaining("★☆　ひろいデータ エラー　ひろいデータはリストアされていません！！　☆★\r");
    SetReader reader(boxes, cutting, { "c:", 12 }, lha::Run_Unlha);
    const RestoreOutcome outcome = reader.restoreKind(BackupKind::Takeoff, folder(), testing::TargetNames);
    EXPECT_EQ(toString(RestoreOutcome::State::Failed), toString(outcome.state));
    // No joined file may remain after the failure.
    EXPECT_FALSE(drives.exists(RestorePlacing::joinedFile(kind)));
    EXPECT_EQ("the target's own data", drives.readFile("\\KRM\\DATA\\Hiroi003.MDB"));
}

// Each planted kbackup.001 must be refused with a message naming it, and GENBA002 must keep its
// own content.
TEST_F(SetReaderTest, AVolumeThatIsNoRegularFileOrLongerThanAnyWriterCutsIsRefusedByName)
{
    const BackupKind kind = BackupKind::Processing;
    drives.writeFile("\\KRM\\DATA\\GENBA002.MDB", "another project's database");
    const QString volume = folder() + "kbackup.001";
    struct Case {
        const char* name;
        std::function<void(const QString& host)> plant;
        QString refusal;
    };
    // Opening a pipe that has no writer for reading would block, so the pipe has to be refused by
    // its file type alone.
    const Case cases[] = {
        { "a link to another project's database",
            [this](const QString& host) { QFile::link(drives.host("\\KRM\\DATA\\GENBA002.MDB"), host); },
            volume + " はリンクです。" },
        { "a pipe that nobody writes to",
            [](const QString& host) { ::mkfifo(QFile::encodeName(host).constData(), 0600); },
            volume + ": 通常のファイルではありません。" },
        { "a volume longer than any writer cuts",
            [](const QString& host) {
                // The file is made 500 bytes longer than the hard disk volume size, which the
                // refusal text shows as 100,000,000 bytes.
                QFile file(host);
                file.open(QIODevice::WriteOnly);
                file.resize(backupset::HardDiskVolumeSize + 500);
            },
            volume + ": 長さ 100000500 バイトはボリュームとして長すぎます（100000000 バイトまで）。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is removed in each round, so the previous round's planted file is gone.
        QDir(drives.host(folder())).removeRecursively();
        writeInformation(kind, backupset::informationFileBytes(kind, 1));
        c.plant(drives.host(folder()) + "/kbackup.001");
        boxes.expect("★☆　加工帳データ エラー　加工帳データはリストアされていません！！　☆★\r" + c.refusal);
        SetReader reader(boxes, pump, { "c:", 12 }, lha::Run_Unlha);
        // The arrow assumes joinVolumes gives an outcome, which a refusal does.
        EXPECT_EQ(toString(RestoreOutcome::State::Failed), toString(reader.joinVolumes(kind, folder())->state));
        EXPECT_FALSE(drives.exists(RestorePlacing::joinedFile(kind)));
        EXPECT_EQ("another project's database", drives.readFile("\\KRM\\DATA\\GENBA002.MDB"));
    }
}

} // namespace
} // namespace krm::restore
