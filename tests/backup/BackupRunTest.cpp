/*
 * Runs BackupRun against a copy of the sample office on a temporary drive tree and checks what it
 * writes. Each test scripts the message boxes it expects, in order, and then checks the set folder
 * under krmback, KOJFILE.DAT, NEXTPRG.INI and the launcher record. The fixture opens the registry
 * through FamilyStartUp before each test; run() builds a fresh BackupRun for each call and checks
 * that the wait window was closed. Archives are checked by their member lists, and split databases
 * by joining their numbered volumes.
 */
#include "backup/BackupRun.h"
#include "db/Database.h"
#include "fixtures/RegistryBuilder.h"
#include "lha/Unlha.h"
#include "office/FamilyStartUp.h"
#include "platform/EventPump.h"
#include "platform/ProcessLauncher.h"
#include "platform/WinFs.h"
#include "tests/support/LhaListing.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/SampleOfficeCopy.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace krm::backup {
namespace {

using testing::RecordingProcessLauncher;
using testing::ScriptedMessageBoxes;
using testing::TempDriveTree;

// Keeps the text of the last wait window, whether a wait window is still open, and whether the
// exit button was given the focus.
class RecordingView final : public BackupRunView {
public:
    void showWait(const QString& firstLine) override
    {
        waitShown = true;
        waitText = firstLine;
    }
    void closeWait() override { waitShown = false; }
    void focusExit() override { exitFocused = true; }

    bool waitShown = false;
    QString waitText;
    bool exitFocused = false;
};

class BackupRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test works on its own fresh copy of the sample office, so changes made to the
        // registry or to files do not carry over between tests.
        const sample::OfficeReport report = testing::copySampleOffice();
        ASSERT_EQ(sample::OfficeReport::Outcome::Made, report.outcome) << report.message.toStdString();
        // Opens the registry database into state; the runs and the UPDATE statements of the tests
        // go through that connection.
        FamilyStartUp startUp(state, boxes, launcher);
        ASSERT_TRUE(startUp.openRegistryDb());
    }

    BackupRun::Outcome run(const QString& number, const QString& drive, ArchiverCall archiver = lha::Run_Unlha)
    {
        // Services are built from the scripted boxes, the recording launcher and the archiver call
        // given, which by default is the real archiver.
        BackupRun backup(state, testing::testServices(boxes, launcher, {}, std::move(archiver)), pump, view);
        BackupRun::Outcome outcome = backup.run(number, drive);
        // Checked on every run, whatever its end.
        EXPECT_FALSE(view.waitShown); // never left on screen
        return outcome;
    }

    QByteArray joined(const QString& folder, const QString& stem)
    {
        QByteArray bytes;
        // Joins the volumes stem.001, stem.002 and so on, in order, until the first missing
        // number; a stem without volumes gives an empty array.
        for (int k = 1; tree.exists(folder + QStringLiteral("\\%1.%2").arg(stem).arg(k, 3, 10, QLatin1Char('0'))); ++k)
            bytes += tree.readFile(folder + QStringLiteral("\\%1.%2").arg(stem).arg(k, 3, 10, QLatin1Char('0')));
        return bytes;
    }

    // Every file of a set folder (hidden ones too) with its bytes.
    std::map<QString, QByteArray> setFiles(const QString& folder) const
    {
        std::map<QString, QByteArray> files;
        const QDir dir(tree.host(folder));
        // Hidden and system files are listed too, so a set compares equal only when it holds
        // exactly the same files with the same bytes.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            files[name] = tree.readFile(folder + QLatin1Char('\\') + name);
        return files;
    }

    TempDriveTree tree;
    FamilyState state;
    ScriptedMessageBoxes boxes;
    RecordingProcessLauncher launcher;
    NullEventPump pump;
    RecordingView view;
};

TEST_F(BackupRunTest, WritesTheWholeSetOfAProjectToD)
{
    boxes.expect(QStringLiteral("バックアップ完了"));
    const BackupRun::Outcome outcome = run(QStringLiteral("1"), QStringLiteral("d:"));
    EXPECT_EQ(BackupRun::End::Completed, outcome.end);
    EXPECT_EQ(QStringLiteral("データバックアップ中"), view.waitText);
    EXPECT_TRUE(view.exitFocused);
    // The completion box is shown with no title set, unlike the boxes that set an empty title.
    EXPECT_FALSE(boxes.shown().front().title.has_value());

    const QString set = QStringLiteral("d:\\krmback\\GENBA001");
    // The set holds a volume and an .inf file for each of the five kinds, plus the project's
    // record.
    EXPECT_EQ((QStringList { "Hbackup.001", "Hbackup.inf", "Heibackup.001", "Heibackup.inf", "kbackup.001",
                  "kbackup.inf", "KBbackup.001", "KBbackup.inf", "kojfile.dat", "Mokbackup.001", "Mokbackup.inf" }),
        *winfs::list(set + QStringLiteral("\\*.*")));
    EXPECT_EQ(tree.readFile(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT")),
        tree.readFile(set + QStringLiteral("\\kojfile.dat")));
    EXPECT_TRUE(tree.readFile(set + QStringLiteral("\\kojfile.dat")).startsWith("1,\""));
    // Joining the site database's volumes gives back the database byte for byte.
    EXPECT_EQ(tree.readFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")), joined(set, QStringLiteral("kbackup")));
    EXPECT_EQ(tree.readFile(QStringLiteral("\\KRM\\DATA\\Hiroi001.mdb")), joined(set, QStringLiteral("Hbackup")));
    EXPECT_EQ((QStringList { "HEIMEN2DataFile-1", "HEIMEN2DataFile00", "HEIMEN2DataFile01", "HEIMEN2DataFile01.dat",
                  "HEIMEN2DataFile02", "HEIMEN3D" }),
        testing::lhaMembers(tree.host(set + QStringLiteral("\\Heibackup.001"))));
    EXPECT_EQ((QStringList { "MokuzoData", "MokuzoKoji" }),
        testing::lhaMembers(tree.host(set + QStringLiteral("\\Mokbackup.001"))));
    EXPECT_EQ((QStringList { "0001.bmp", "0002.bmp", "0003.bmp" }),
        testing::lhaMembers(tree.host(set + QStringLiteral("\\KBbackup.001"))));
    // Nothing of project 2 went into the set.
    EXPECT_FALSE(tree.exists(QStringLiteral("d:\\krmback\\GENBA002")));
}

TEST_F(BackupRunTest, HandsTheProjectToTheTransmissionProgramAndWaitsForIt)
{
    // The marker is written on the host side, outside the drive tree.
    const QString marker = tree.root() + QStringLiteral("/sent.ini");
    // A shell script at the transmission program's path waits 0.2 s and then copies the
    // NEXTPRG.INI it finds under c: into the marker. The marker can only be opened afterwards if
    // the run waited for the program to end.
    tree.writeFile(QStringLiteral("\\krm\\QVSENDBF.exe"),
        "#!/bin/sh\nsleep 0.2\ncat \"$(find '" + tree.driveRoot('c').toUtf8() + "' -iname nextprg.ini)\" > '"
            + marker.toUtf8() + "'\n");
    QFile::setPermissions(
        tree.host(QStringLiteral("\\krm\\QVSENDBF.exe")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    HostProcessLauncher realLauncher;
    boxes.expect(QStringLiteral("バックアップ完了"));
    BackupRun backup(state, testing::testServices(boxes, realLauncher), pump, view);
    EXPECT_EQ(BackupRun::End::Completed, backup.run(QStringLiteral("2"), QStringLiteral("d:")).end);
    QFile sent(marker);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    // The section name is compared as raw bytes, and the two keys name project 2's site database
    // and takeoff database, with CRLF line ends.
    EXPECT_EQ(
        QByteArray("[\x83\x66\x81\x5b\x83\x5e\x91\x97\x90\x4d]\r\nPathNa=GENBA002.MDB\r\nHPathNa=Hiroi002.MDB\r\n"),
        sent.readAll());
}

TEST_F(BackupRunTest, MissingTransmissionProgramLetsTheRunGoOn)
{
    // Nothing is written at the program's path, so the real launcher cannot start it and the
    // backup still completes.
    HostProcessLauncher realLauncher;
    boxes.expect(QStringLiteral("バックアップ完了"));
    BackupRun backup(state, testing::testServices(boxes, realLauncher), pump, view);
    EXPECT_EQ(BackupRun::End::Completed, backup.run(QStringLiteral("1"), QStringLiteral("d:")).end);
    EXPECT_TRUE(tree.exists(QStringLiteral("d:\\krmback\\GENBA001\\kbackup.001")));
}

TEST_F(BackupRunTest, DriveCAsksFirstAndNoWritesNothing)
{
    const QByteArray recordBefore = "an earlier record\r\n";
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT"), recordBefore);
    // The answer No to the c: warning ends the run before the record, NEXTPRG.INI or krmback are
    // touched.
    boxes.expect(cDriveWarningText(), MsgAnswer::No);
    EXPECT_EQ(BackupRun::End::NotConfirmed, run(QStringLiteral("1"), QStringLiteral("c:")).end);
    EXPECT_EQ(MsgButtons::YesNo, boxes.shown().front().buttons);
    EXPECT_EQ(MsgIcon::Information, boxes.shown().front().icon);
    // value_or tells "no title set" apart from an empty title: only a title set to the empty
    // string compares equal here.
    EXPECT_EQ(QString(), boxes.shown().front().title.value_or(QStringLiteral("program title")));
    EXPECT_EQ(recordBefore, tree.readFile(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT")));
    EXPECT_FALSE(tree.exists(QStringLiteral("\\KRM\\DATA\\NEXTPRG.INI")));
    EXPECT_FALSE(tree.exists(QStringLiteral("c:\\krmback")));
    EXPECT_TRUE(launcher.waited.isEmpty());
}

// A set on c: that a reset wrote (its mark in the folder) may be the only copy of a wiped project: a backup to
// c: keeps it aside under a kept name, byte for byte, as the reset keeps an earlier set. A set without the mark
// is replaced as before.
TEST_F(BackupRunTest, ABackupToCKeepsASetThatAResetWroteAside)
{
    // Each pass starts from an empty krmback and writes an earlier set; only the first pass adds
    // the reset's mark file.
    for (const bool resetSet : { true, false }) {
        SCOPED_TRACE(resetSet);
        QDir(tree.host(QStringLiteral("c:\\krmback"))).removeRecursively();
        const QString set = QStringLiteral("c:\\krmback\\GENBA001");
        tree.writeFile(set + QStringLiteral("\\kbackup.001"), "the wiped project's site database");
        tree.writeFile(set + QStringLiteral("\\kojfile.dat"), "1,\"the wiped project\"\r\n");
        if (resetSet)
            tree.writeFile(set + QStringLiteral("\\goasan.mrk"), "wiped\r\n");
        const auto earlier = setFiles(set);
        boxes.expect(cDriveWarningText(), MsgAnswer::Yes);
        boxes.expectContaining(QStringLiteral("バックアップ完了"));
        EXPECT_EQ(BackupRun::End::Completed, run(QStringLiteral("1"), QStringLiteral("c:")).end);

        QStringList kept = QDir(tree.host(QStringLiteral("c:\\krmback")))
                               .entryList({ QStringLiteral("GENBA001.*") }, QDir::Dirs | QDir::NoDotAndDotDot);
        // A kept folder appears only for the marked set.
        EXPECT_EQ(resetSet ? 1 : 0, kept.size()) << kept.join(u' ').toStdString();
        EXPECT_EQ(tree.readFile(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB")), joined(set, QStringLiteral("kbackup")));
        // In both passes the mark does not reach the new set.
        EXPECT_FALSE(tree.exists(set + QStringLiteral("\\goasan.mrk")));
        // The size check guards kept.front(), so a failed count is not followed by a read of an
        // empty list.
        if (resetSet && kept.size() == 1) {
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^GENBA001\\.\\d{8}-\\d{6}$")).match(kept.front()).hasMatch());
            EXPECT_EQ(earlier, setFiles(QStringLiteral("c:\\krmback\\") + kept.front()));
            // The completion text tells the user where the earlier set was kept.
            EXPECT_EQ(QStringLiteral("バックアップ完了\r\rごわさんのバックアップは c:\\krmback\\%1 に残しました。")
                          .arg(kept.front()),
                boxes.shown().back().text);
        }
    }
}

TEST_F(BackupRunTest, FloppyAsksForEachKindInOrder)
{
    const QString tail = QStringLiteral("\r保存するメディアを a: ドライブにセットして下さい。");
    // Each of the five kinds asks for the medium on a: in this order, and each is declined; the
    // completion box still follows.
    boxes.expect(QStringLiteral("伏図データ [ 001.MDB ]をバックアップします。") + tail, MsgAnswer::No)
        .expect(QStringLiteral("木造データ [ 001.MDB ]をバックアップします。") + tail, MsgAnswer::No)
        .expect(QStringLiteral("ひろいデータ [ Hiroi001.MDB ]をバックアップします。") + tail, MsgAnswer::No)
        .expect(QStringLiteral("加工帳データ [ GENBA001.MDB ]をバックアップします。") + tail, MsgAnswer::No)
        .expect(QStringLiteral("手書き加工帳データ [ GENBA001.MDB ]をバックアップします。") + tail, MsgAnswer::No)
        .expect(QStringLiteral("バックアップ完了"));
    const BackupRun::Outcome outcome = run(QStringLiteral("1"), QStringLiteral("a:"));
    // Declined kinds are not listed in the outcome.
    EXPECT_TRUE(outcome.kinds.empty());
    EXPECT_TRUE(winfs::list(QStringLiteral("a:\\krmback\\GENBA001\\*.0??"))->isEmpty());
    // Every box but the completion box sets an empty title.
    for (size_t i = 0; i + 1 < boxes.shown().size(); ++i)
        EXPECT_EQ(QString(), boxes.shown().at(i).title.value_or(QStringLiteral("program title")));
}

TEST_F(BackupRunTest, ProjectWithoutRowOrDataPathWritesNothingFurther)
{
    // Project 0 has no row: neither the record nor anything on d: is written.
    EXPECT_EQ(BackupRun::End::NoRow, run(QStringLiteral("0"), QStringLiteral("d:")).end);
    EXPECT_TRUE(view.exitFocused);
    EXPECT_FALSE(tree.exists(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT")));
    EXPECT_FALSE(tree.exists(QStringLiteral("d:\\krmback")));

    // With a blank data path the record is still written, but the run stops before NEXTPRG.INI and
    // the set.
    state.registry().execute(QStringLiteral("UPDATE 工事テーブル SET データパス = '' WHERE 番号 = 3"));
    EXPECT_EQ(BackupRun::End::NoDataPath, run(QStringLiteral("3"), QStringLiteral("d:")).end);
    EXPECT_TRUE(tree.exists(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT"))); // written before the data path is looked at
    EXPECT_FALSE(tree.exists(QStringLiteral("\\KRM\\DATA\\NEXTPRG.INI")));
    EXPECT_FALSE(tree.exists(QStringLiteral("d:\\krmback")));
}

TEST_F(BackupRunTest, RefusesADataPathThatIsNoPlainSiteFileNameOrNamesAnotherProject)
{
    const QString noPlainName = QStringLiteral("データパスが正しくありません。\r");
    struct Case {
        const char* path;
        QString message; // before the path
    } cases[] = {
        { "..\\BEXLIN.MDB", noPlainName },
        { "GENBA*.MDB", noPlainName },
        { "BEXLIN.MDB", noPlainName },
        { "c:GENBA001.MDB", noPlainName },
        // Characters 6 to 8 name project 2's files.
        { "GENBA0021.MDB", QStringLiteral("データパスと工事番号が一致しません。\r") },
    };
    // Each refused path shows its message followed by the path itself, and the run stops before
    // the record and before anything on d:.
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        SCOPED_TRACE(c.path);
        state.registry().execute(
            QStringLiteral("UPDATE 工事テーブル SET データパス = ? WHERE 番号 = 1"), { db::Value(path) });
        boxes.expect(c.message + path);
        EXPECT_EQ(BackupRun::End::RefusedDataPath, run(QStringLiteral("1"), QStringLiteral("d:")).end);
        EXPECT_FALSE(tree.exists(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT")));
        EXPECT_FALSE(tree.exists(QStringLiteral("d:\\krmback")));
    }
}

TEST_F(BackupRunTest, RecordThatCannotBeWrittenStopsTheRun)
{
    tree.writeFile(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT"), "project 2's record\r\n");
    // A name with this character leaves the record unwritable; the earlier record, the drive and
    // the launcher stay untouched.
    state.registry().execute(
        QStringLiteral("UPDATE 工事テーブル SET 工事名 = ? WHERE 番号 = 1"), { db::Value(QStringLiteral("ビル🏢")) });
    boxes.expectContaining(QStringLiteral("KOJFILE.DAT を書き込めません"));
    EXPECT_EQ(BackupRun::End::RecordNotWritten, run(QStringLiteral("1"), QStringLiteral("d:")).end);
    EXPECT_EQ(QByteArray("project 2's record\r\n"), tree.readFile(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT")));
    EXPECT_FALSE(tree.exists(QStringLiteral("d:\\krmback")));
    EXPECT_TRUE(launcher.waited.isEmpty());
}

TEST_F(BackupRunTest, FailedKindsAreListedInsteadOfCompletion)
{
    // The archiver fails for the hand-drawn data only.
    const ArchiverCall archiver = [](const QString& command) {
        // Only the command that mentions genbabmp fails; every other command goes to the real
        // archiver.
        return command.contains(QLatin1String("genbabmp")) ? false : lha::Run_Unlha(command);
    };
    // The archiver's error comes first, then a list of the failed kinds in place of the completion
    // box.
    boxes.expect(QStringLiteral("LHA 圧縮エラー"))
        .expect(QStringLiteral("バックアップできなかったデータがあります。\r手書き加工帳データ"));
    const BackupRun::Outcome outcome = run(QStringLiteral("1"), QStringLiteral("d:"), archiver);
    // All five kinds are listed, with the hand-drawn one last and failed. None of its files are
    // written, while the site database's volume is.
    ASSERT_EQ(5u, outcome.kinds.size());
    EXPECT_EQ(BackupKind::HandDrawn, outcome.kinds.back().first);
    EXPECT_EQ(KindOutcome::State::Failed, outcome.kinds.back().second.state);
    EXPECT_FALSE(tree.exists(QStringLiteral("d:\\krmback\\GENBA001\\KBbackup.001")));
    EXPECT_FALSE(tree.exists(QStringLiteral("d:\\krmback\\GENBA001\\KBbackup.inf")));
    EXPECT_TRUE(tree.exists(QStringLiteral("d:\\krmback\\GENBA001\\kbackup.001")));
}

TEST_F(BackupRunTest, ADataPathIsTakenAsWindowsTakesItAndAMissingSiteDatabaseIsAFailure)
{
    // Windows drops the blank that ends the name: the site database is found and backed up.
    state.registry().execute(QStringLiteral("UPDATE 工事テーブル SET データパス = ? WHERE 番号 = 2"),
        { db::Value(QStringLiteral("GENBA002.MDB ")) });
    boxes.expect(QStringLiteral("バックアップ完了"));
    EXPECT_EQ(BackupRun::End::Completed, run(QStringLiteral("2"), QStringLiteral("d:")).end);
    EXPECT_EQ(tree.readFile(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB")),
        joined(QStringLiteral("d:\\krmback\\GENBA002"), QStringLiteral("kbackup")));

    // The row names a site database that is not there: that is a failure, not a project without data, and the
    // set written before stays as it was.
    const auto before = setFiles(QStringLiteral("d:\\krmback\\GENBA002"));
    // Removing the site database makes its kind fail, and the set written before must survive
    // unchanged.
    ASSERT_TRUE(QFile::remove(tree.host(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB"))));
    boxes.expectContaining(QStringLiteral("GENBA002.MDB : ファイルが見つかりません。"))
        .expect(QStringLiteral("バックアップできなかったデータがあります。\r加工帳データ\r\r"
                               "新しいバックアップは作らず、前回のバックアップをそのまま残しました。"));
    const BackupRun::Outcome outcome = run(QStringLiteral("2"), QStringLiteral("d:"));
    const auto processing = std::find_if(outcome.kinds.begin(), outcome.kinds.end(),
        [](const auto& kind) { return kind.first == BackupKind::Processing; });
    ASSERT_NE(outcome.kinds.end(), processing);
    EXPECT_EQ(KindOutcome::State::Failed, processing->second.state);
    EXPECT_EQ(BackupRun::SetEnd::EarlierKept, outcome.set);
    EXPECT_EQ(before, setFiles(QStringLiteral("d:\\krmback\\GENBA002")));
}

TEST_F(BackupRunTest, ASiteDatabaseThatIsNoneNeverReplacesTheGoodSet)
{
    boxes.expect(QStringLiteral("バックアップ完了"));
    // A first good run gives the set that every spoiled case must leave as it is.
    ASSERT_EQ(BackupRun::SetEnd::Replaced, run(QStringLiteral("2"), QStringLiteral("d:")).set);
    const auto good = setFiles(QStringLiteral("d:\\krmback\\GENBA002"));
    ASSERT_TRUE(good.count(QStringLiteral("kbackup.001")));

    const QString site = QStringLiteral("\\KRM\\DATA\\GENBA002.MDB");
    struct Case {
        const char* what;
        std::function<void(const QString& host)> spoil;
        QString reason;
    };
    // Each case spoils the site database in one way, and the first box must contain the reason
    // given for that case.
    const Case cases[] = {
        { "0 bytes", [](const QString& host) { QFile(host).resize(0); }, QStringLiteral("ファイルが空です。") },
        { "random bytes",
            [](const QString& host) {
                // A fixed seed makes the random bytes the same on every run.
                QRandomGenerator random(36);
                QByteArray bytes(40'000, Qt::Uninitialized);
                for (char& byte : bytes)
                    byte = static_cast<char>(random.bounded(256));
                QFile file(host);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(bytes);
            },
            QStringLiteral("データベースとして開けません") },
        { "a database of another schema",
            [](const QString& host) {
                QFile::remove(host);
                db::Database::create(host).execute(QStringLiteral("CREATE TABLE 顧客 (番号 INTEGER)"));
            },
            QStringLiteral("テーブル「加工テーブル」がありません。") },
        { "a view in place of the table",
            [](const QString& host) {
                db::Database database = db::Database::open(host);
                database.execute(QStringLiteral("ALTER TABLE 加工テーブル RENAME TO 元の表"));
                // The view keeps the table's name but is not a table, and the reason names it as a
                // view.
                database.execute(QStringLiteral("CREATE VIEW 加工テーブル AS SELECT * FROM 元の表"));
            },
            QStringLiteral("ビュー「加工テーブル」") },
    };
    // The sound bytes are kept so that each case starts from the good database, and one case's
    // damage does not carry into the next.
    const QByteArray sound = tree.readFile(site);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree.writeFile(site, sound);
        c.spoil(tree.host(site));
        boxes.expectContaining(c.reason).expect(
            QStringLiteral("バックアップできなかったデータがあります。\r加工帳データ\r\r"
                           "新しいバックアップは作らず、前回のバックアップをそのまま残しました。"));
        const BackupRun::Outcome outcome = run(QStringLiteral("2"), QStringLiteral("d:"));
        EXPECT_EQ(BackupRun::SetEnd::EarlierKept, outcome.set);
        // Every spoiled case keeps the earlier set, byte for byte.
        EXPECT_EQ(good, setFiles(QStringLiteral("d:\\krmback\\GENBA002")));
    }
}

} // namespace
} // namespace krm::backup
