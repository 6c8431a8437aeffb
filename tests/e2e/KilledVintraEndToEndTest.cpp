// Vintra killed at random points of its run on the sample office, over and over: the kill comes just before
// one of the calls that change the data folder (a write, a sync, a rename, an unlink, a folder made or removed),
// drawn at random from those a whole run makes, one in each of equal slices of them. After every kill the
// folder holds exactly one sound template, the old one or the converted one, and Bak the old one or nothing
// else; the next start removes what the killed run left and converts, or says that there is no new template
// when the kill came after the rename.
//
// The kill points come from a generator whose seed is printed; KRM_KILL_SEED=<seed> draws the same ones again.

#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/DatabaseContents.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/takeoffdb/TakeoffTestSupport.h"

#include "platform/WorkNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace krm::e2e {
namespace {

constexpr int Rounds = 30;
const QString BoxTitle = QStringLiteral("^-- 確認メッセージ --$");

class KilledVintraEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        // As the kill point sees it: the descriptors' paths are canonical.
        m_data = QFileInfo(tree.host(testing::DataFolder)).canonicalFilePath();
        ASSERT_TRUE(m_data.startsWith(QFileInfo(tree.root()).canonicalFilePath() + u'/')) << m_data.toStdString();
    }

    // The data folder on the host.
    const QString& dataHost() const { return m_data; }

    // Vintra with the kill point preloaded: it kills itself before the killAt-th change of the data folder (0:
    // never) and logs each change into log (empty: no log).
    std::unique_ptr<ProgramUnderTest> startVintra(long killAt, const QString& log = QString()) const
    {
        testing::ScopedEnvironment environment;
        environment.set(
            "LD_PRELOAD", qEnvironmentVariable("KRM_BINARY_DIR") + QStringLiteral("/tests/libkrm_kill_point.so"));
        // The kill point is loaded before the sanitizers' runtime.
        environment.set("ASAN_OPTIONS", QStringLiteral("verify_asan_link_order=0"));
        environment.set("KRM_KILL_POINT_UNDER", dataHost());
        environment.set("KRM_KILL_POINT_AT", QString::number(killAt));
        if (!log.isEmpty())
            environment.set("KRM_KILL_POINT_LOG", log);
        return std::make_unique<ProgramUnderTest>(QStringLiteral("Vintra"), server.display(), tree.root());
    }

    // Waits for a Vintra to end; the text of the box it showed on the way (answered), empty without one.
    QString waitForEnd(ProgramUnderTest& program) const
    {
        QString text;
        QElapsedTimer timer;
        timer.start();
        while (program.isRunning() && timer.elapsed() < 60000) {
            const QStringList boxes = x.windows(program.pid(), BoxTitle);
            if (boxes.isEmpty()) {
                // The program's end reaches its state through the event loop.
                QThread::msleep(50);
                QCoreApplication::processEvents();
                continue;
            }
            text += x.boxText(boxes.first());
            x.answer(boxes.first(), { QStringLiteral("Return") });
        }
        EXPECT_TRUE(program.waitForExit());
        EXPECT_FALSE(program.crashed()) << program.output().toStdString();
        EXPECT_EQ(0, program.exitCode()) << program.output().toStdString();
        return text;
    }

    void restoreData(const std::map<QString, QByteArray>& files) const
    {
        ASSERT_TRUE(QDir(dataHost()).removeRecursively());
        for (const auto& [name, bytes] : files) {
            const QString path = dataHost() + name;
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
            ASSERT_EQ(bytes.size(), file.write(bytes));
        }
    }

    // Work files and journals in the data folder and below.
    QStringList leftOvers() const
    {
        QStringList found;
        QDirIterator it(dataHost(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (worknames::isWorkName(it.fileName()) || it.fileName().endsWith(QStringLiteral("-journal")))
                found << it.filePath();
        }
        return found;
    }

    QString host(const QString& winPath) const { return tree.host(winPath); }

private:
    QString m_data;
};

// The index of the first log line from `from` on that is the text, or starts with it; -1 when there is none.
qsizetype lineFrom(const QStringList& log, const QString& text, qsizetype from = 0, bool whole = false)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < log.size(); ++i) {
        if (whole ? log[i] == text : log[i].startsWith(text))
            return i;
    }
    return -1;
}

TEST_F(KilledVintraEndToEndTest, AKillAtAnyPointLeavesOneSoundTemplateAndTheNextStartConverts)
{
    const std::map<QString, QByteArray> initial = testing::filesUnder(dataHost());
    const QByteArray oldTemplate = tree.readFile(testing::TemplatePath);

    // A whole run with every change logged: how many there are, and the order of the syncs around the two
    // renames (the copy in Bak, then the template), each file on the medium before its new name, each folder
    // after it, all before the template's rename.
    const QString logPath = tree.root() + QStringLiteral("/kill-point.log");
    {
        auto program = startVintra(0, logPath);
        EXPECT_EQ(QString(), waitForEnd(*program));
    }
    QFile logFile(logPath);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QStringList log = QString::fromUtf8(logFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const long changes = log.size();
    const QString data = dataHost();
    const QString bak = data + QStringLiteral("/Bak");
    const qsizetype bakRename = lineFrom(log, QStringLiteral("rename %1/.Hiroikhn.mdb~").arg(bak));
    const qsizetype templateRename = lineFrom(log, QStringLiteral("rename %1/Compact.mdb %1/Hiroikhn.mdb").arg(data));
    ASSERT_GE(bakRename, 0) << log.join(u'\n').toStdString();
    ASSERT_GT(templateRename, bakRename) << log.join(u'\n').toStdString();
    const qsizetype bakCopySynced = lineFrom(log, QStringLiteral("fsync %1/.Hiroikhn.mdb~").arg(bak));
    EXPECT_TRUE(bakCopySynced >= 0 && bakCopySynced < bakRename);
    const qsizetype bakSynced = lineFrom(log, QStringLiteral("fsync ") + bak, bakRename, true);
    EXPECT_TRUE(bakSynced > bakRename && bakSynced < templateRename);
    // The last sync of Compact.mdb before its rename (the engine syncs it at each commit as well).
    qsizetype templateSynced = templateRename - 1;
    while (templateSynced >= 0 && log[templateSynced] != QStringLiteral("fsync %1/Compact.mdb").arg(data))
        --templateSynced;
    EXPECT_GE(templateSynced, 0);
    const qsizetype folderSynced = lineFrom(log, QStringLiteral("fsync ") + data, templateSynced + 1, true);
    EXPECT_TRUE(folderSynced > templateSynced && folderSynced < templateRename);
    EXPECT_GT(lineFrom(log, QStringLiteral("fsync ") + data, templateRename, true), templateRename);
    const testing::DatabaseContents converted = testing::contentsOf(host(testing::TemplatePath));

    const quint32 seed = qEnvironmentVariableIsSet("KRM_KILL_SEED") ? qEnvironmentVariable("KRM_KILL_SEED").toUInt()
                                                                    : QRandomGenerator::system()->generate();
    std::printf("%ld changes of the data folder in a run; kill points drawn with KRM_KILL_SEED=%u\n", changes, seed);
    std::fflush(stdout);
    QRandomGenerator random(seed);

    for (int round = 1; round <= Rounds; ++round) {
        // One point in each of Rounds equal slices of the run's changes, so that the kills cover it evenly.
        const long first = 1 + changes * (round - 1) / Rounds;
        const long last = std::max(first, changes * round / Rounds);
        const long killAt = first + static_cast<long>(random.bounded(static_cast<quint32>(last - first + 1)));
        SCOPED_TRACE(QStringLiteral("round %1, killed before change %2: %3")
                         .arg(round)
                         .arg(killAt)
                         .arg(log[killAt - 1])
                         .toStdString());
        restoreData(initial);
        {
            auto program = startVintra(killAt);
            ASSERT_TRUE(program->waitForExit());
            EXPECT_TRUE(program->crashed()) << program->output().toStdString();
        }

        // Exactly one sound template: no journal that would be applied to it, the old bytes or the converted
        // content, and Compact.mdb gone exactly when it is the converted one.
        const QString templateHost = host(testing::TemplatePath);
        ASSERT_FALSE(QFileInfo::exists(templateHost + QStringLiteral("-journal")));
        ASSERT_TRUE(QFileInfo(templateHost).isFile());
        ASSERT_FALSE(QFileInfo(templateHost).isSymLink());
        const bool convertedBefore = tree.readFile(testing::TemplatePath) != oldTemplate;
        if (convertedBefore) {
            EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(templateHost));
            testing::expectSameApartFrom(converted, testing::contentsOf(templateHost));
            EXPECT_EQ(oldTemplate, tree.readFile(testing::BackupPath));
        }
        EXPECT_EQ(!convertedBefore, tree.exists(testing::NewTemplatePath));
        if (tree.exists(testing::BackupPath)) {
            EXPECT_EQ(oldTemplate, tree.readFile(testing::BackupPath));
        }

        // The next start.
        {
            auto program = std::make_unique<ProgramUnderTest>(QStringLiteral("Vintra"), server.display(), tree.root());
            const QString box = waitForEnd(*program);
            if (convertedBefore) {
                EXPECT_TRUE(box.contains(QStringLiteral("新しいテンプレート（Compact.mdb）がありません。")))
                    << box.toStdString();
            } else {
                EXPECT_EQ(QString(), box);
            }
        }
        EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(templateHost));
        testing::expectSameApartFrom(converted, testing::contentsOf(templateHost));
        EXPECT_EQ(oldTemplate, tree.readFile(testing::BackupPath));
        EXPECT_FALSE(tree.exists(testing::NewTemplatePath));
        EXPECT_EQ(QStringList(), leftOvers());
    }
}

} // namespace
} // namespace krm::e2e
