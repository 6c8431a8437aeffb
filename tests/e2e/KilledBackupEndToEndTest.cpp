// QVBACKUP killed at random points of a backup to drive d:, over and over: the set on d: is after every kill
// the complete set of the run before, the next run cleans up what the killed one left, and the set restores.
// The points are spread evenly over the measured run (one at random in each of Rounds equal slices of it),
// from a generator whose seed is printed; KRM_KILL_SEED=<seed> replays a run.

#include "db/Database.h"
#include "platform/WorkNames.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/restore/RestoreTestSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>

#include <random>

namespace krm::e2e {
namespace {

const QString MainCaption = QStringLiteral("データバックアップ");
const QString ProgramBox = QStringLiteral("^QVBACKUP$");
constexpr int Rounds = 50;

class KilledBackupEndToEndTest : public EndToEndTest {
protected:
    // Every file of the set folder by name, with its bytes; of an information file its three lines, without
    // the mark that names the set (every run writes a set of its own).
    std::map<QString, QByteArray> setFiles() const
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(tree.host(QStringLiteral("d:\\krmback\\GENBA001")), QDir::Files | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            QFile file(it.next());
            QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
            if (it.fileName().endsWith(QLatin1String(".inf"))) {
                qsizetype end = 0;
                for (int line = 0; line < 3 && end >= 0; ++line) {
                    end = bytes.indexOf("\r\n", end);
                    if (end >= 0)
                        end += 2;
                }
                if (end > 0)
                    bytes.truncate(end);
            }
            files[it.fileName()] = bytes;
        }
        return files;
    }

    // Work files and folders anywhere on the drive.
    QStringList workEntries(QChar drive) const
    {
        QStringList found;
        QDirIterator it(tree.host(QString(drive) + QStringLiteral(":\\")),
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (worknames::isWorkName(it.fileName()))
                found << it.filePath();
        }
        return found;
    }

    // Starts QVBACKUP and starts the backup of project 1 to d: by keys; gives the program.
    std::unique_ptr<ProgramUnderTest> startBackup()
    {
        QString window;
        auto program = start(QStringLiteral("QVBACKUP"), MainCaption, window);
        EXPECT_FALSE(window.isEmpty());
        // The number box holds project 1; Left to the drive list, Down to d:, Enter back, Enter to 実行(F1),
        // Enter on it.
        x.keys(window, { "Left", "Down", "Return", "Return", "Return" });
        return program;
    }
};

TEST_F(KilledBackupEndToEndTest, AKillAtAnyPointLeavesTheEarlierSetCompleteAndRestorable)
{
    // A site database of a few megabytes, so that a kill can land inside its copy.
    {
        db::Database site = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA001.MDB")));
        site.execute(QStringLiteral("CREATE TABLE 図面データ (データ BLOB)"));
        site.execute(QStringLiteral("INSERT INTO 図面データ VALUES (randomblob(4000000))"));
    }
    const QString name = QStringLiteral("本町三丁目ビル新築工事");
    const testing::BackedUpProject source = testing::backedUpProject(tree, 1, name);

    // A complete run gives the set every kill must leave, and how long a run takes.
    QElapsedTimer timer;
    qint64 runMs = 0;
    {
        auto program = startBackup();
        timer.start();
        x.answerBox(program->pid(), ProgramBox, { "Return" });
        runMs = timer.elapsed();
        program->kill();
    }
    const auto complete = setFiles();
    ASSERT_FALSE(complete.empty());
    std::printf("a complete run: %lld ms\n", static_cast<long long>(runMs));

    const std::uint32_t seed = qEnvironmentVariableIsSet("KRM_KILL_SEED")
        ? static_cast<std::uint32_t>(qEnvironmentVariable("KRM_KILL_SEED").toULong())
        : std::random_device {}();
    std::printf("kill points seeded with %u (KRM_KILL_SEED=%u replays them)\n", seed, seed);
    std::mt19937 random(seed);
    std::vector<qint64> points;
    for (int slice = 0; slice < Rounds; ++slice) {
        std::uniform_int_distribution<qint64> inSlice(runMs * slice / Rounds, runMs * (slice + 1) / Rounds);
        points.push_back(inSlice(random));
    }
    for (int round = 1; round <= Rounds; ++round) {
        const qint64 point = points[static_cast<std::size_t>(round - 1)];
        SCOPED_TRACE(
            QStringLiteral("round %1, kill after %2 ms, seed %3").arg(round).arg(point).arg(seed).toStdString());
        auto program = startBackup();
        QThread::msleep(static_cast<unsigned long>(point));
        program->kill();
        const auto left = setFiles();
        ASSERT_EQ(complete.size(), left.size());
        for (const auto& [file, bytes] : complete) {
            ASSERT_TRUE(left.contains(file)) << file.toStdString();
            EXPECT_TRUE(left.at(file) == bytes) << file.toStdString();
        }
    }

    // The next run removes what the killed ones left, and its set restores into project 4.
    {
        auto program = startBackup();
        x.answerBox(program->pid(), ProgramBox, { "Return" });
        program->kill();
    }
    EXPECT_EQ(QStringList(), workEntries(QLatin1Char('d')));
    EXPECT_EQ(QStringList(), workEntries(QLatin1Char('c')));
    QString window;
    auto restore = start(QStringLiteral("QVRESTOR"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    restoreByKeys(*restore, window, QStringLiteral("1"), QStringLiteral("4"));
    x.answerBox(restore->pid(), QStringLiteral("^ $"), { "Return" });
    endWithEsc(*restore, window);
    testing::expectRestoredAs(tree, source, 4);
}

} // namespace
} // namespace krm::e2e
