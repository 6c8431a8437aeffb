// QVRESTOR killed in the middle of a restore of project 2's set into project 4, once before each of the renames
// and unlinks that a whole restore makes on drive c: (KillPoint.cpp) from its first staging step to its end.
// After every kill project 4 is either as it was, or restored in full, or marked: the next start names it, and
// a second restore completes it, after which the start names nothing.

#include "backup/BackupRun.h"
#include "db/Database.h"
#include "office/FamilyStartUp.h"
#include "office/FamilyState.h"
#include "platform/EventPump.h"
#include "platform/WorkNames.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/restore/ProjectBackup.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/support/DriveContents.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace krm::e2e {
namespace {

const QString MainCaption = QStringLiteral("データバックアップ");
const QString ProgramBox = QStringLiteral("^QVRESTOR$");
const QString UnfinishedMark = QStringLiteral("c:\\KRM\\DATA\\QVRESTOR.UNF");

// Project 4's own files: every name that carries its number, the restore's staging and work files left out.
std::map<QString, QByteArray> projectFiles(const std::map<QString, QByteArray>& files)
{
    std::map<QString, QByteArray> project;
    for (const auto& [path, bytes] : files) {
        const QString name = QFileInfo(path).fileName();
        if (worknames::isWorkName(name) || path.contains(QStringLiteral("/krmlha/"), Qt::CaseInsensitive)
            || path.contains(QStringLiteral("/.genbabmp/")))
            continue;
        if (name.contains(QStringLiteral("004")) || path.contains(QStringLiteral("GENBA004/")))
            project[path] = bytes;
    }
    return project;
}

class KilledRestoreEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        // As the kill point sees it: the descriptors' paths are canonical.
        m_c = QFileInfo(tree.host(QStringLiteral("c:\\"))).canonicalFilePath();
        ASSERT_FALSE(m_c.isEmpty());
    }

    // QVRESTOR with the kill point preloaded: it kills itself before the killAt-th change below c: (0: never)
    // and logs each change into log (empty: no log).
    std::unique_ptr<ProgramUnderTest> startKillable(long killAt, const QString& log = QString()) const
    {
        testing::ScopedEnvironment environment;
        environment.set(
            "LD_PRELOAD", qEnvironmentVariable("KRM_BINARY_DIR") + QStringLiteral("/tests/libkrm_kill_point.so"));
        // The kill point is loaded before the sanitizers' runtime.
        environment.set("ASAN_OPTIONS", QStringLiteral("verify_asan_link_order=0"));
        environment.set("KRM_KILL_POINT_UNDER", m_c);
        environment.set("KRM_KILL_POINT_AT", QString::number(killAt));
        if (!log.isEmpty())
            environment.set("KRM_KILL_POINT_LOG", log);
        return std::make_unique<ProgramUnderTest>(QStringLiteral("QVRESTOR"), server.display(), tree.root());
    }

    // The restore of 2 into 4 by keys in a program started by startKillable.
    QString restoreIn(ProgramUnderTest& program)
    {
        const QString window = x.waitForWindow(program.pid(), QLatin1Char('^') + MainCaption + QLatin1Char('$'));
        EXPECT_FALSE(window.isEmpty()) << program.output().toStdString();
        if (!window.isEmpty())
            restoreByKeys(program, window, QStringLiteral("2"), QStringLiteral("4"));
        return window;
    }

    void putBack(const std::map<QString, QByteArray>& files) const
    {
        ASSERT_TRUE(QDir(m_c).removeRecursively());
        for (const auto& [name, bytes] : files) {
            const QString path = m_c + name;
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
            ASSERT_EQ(bytes.size(), file.write(bytes));
        }
    }

    // The next start: the box that names the unfinished project when one is marked, then the restore by keys,
    // which completes.
    void startAgainAndRestore(bool marked)
    {
        auto program = std::make_unique<ProgramUnderTest>(QStringLiteral("QVRESTOR"), server.display(), tree.root());
        if (marked) {
            const QString told = x.readAndAnswerBox(program->pid(), ProgramBox, { "Return" });
            EXPECT_TRUE(told.contains(QStringLiteral("前回のリストアは途中で止まりました。"))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("工事番号 004（GENBA004.MDB）"))) << told.toStdString();
        }
        const QString window = restoreIn(*program);
        ASSERT_FALSE(window.isEmpty());
        endRestore(*program, window, 4);
    }

    const QString& c() const { return m_c; }

private:
    QString m_c;
};

TEST_F(KilledRestoreEndToEndTest, AKilledRestoreIsToldAtTheNextStartAndTheNextRestoreCompletesIt)
{
    const QString name = testing::backUpToDriveD(2);
    const testing::BackedUpProject source = testing::backedUpProject(tree, 2, name);
    const std::map<QString, QByteArray> initial = testing::filesUnder(c());
    const auto projectBefore = projectFiles(initial);

    // A whole run with every change logged.
    const QString logPath = tree.root() + QStringLiteral("/kill-point.log");
    {
        auto program = startKillable(0, logPath);
        const QString window = restoreIn(*program);
        ASSERT_FALSE(window.isEmpty());
        endRestore(*program, window, 4);
    }
    testing::expectRestoredAs(tree, source, 4);
    EXPECT_FALSE(tree.exists(UnfinishedMark));
    QFile logFile(logPath);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QStringList log = QString::fromUtf8(logFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The points: the renames and unlinks from the run's first staging step on (the start-up writes the
    // registry before it).
    std::vector<long> candidates;
    bool running = false;
    long markWritten = 0;
    long markCleared = 0;
    for (qsizetype i = 0; i < log.size(); ++i) {
        running = running || log[i].contains(QStringLiteral("/krmlha"), Qt::CaseInsensitive);
        const bool renameOrUnlink
            = log[i].startsWith(QStringLiteral("rename ")) || log[i].startsWith(QStringLiteral("unlink "));
        if (running && renameOrUnlink)
            candidates.push_back(static_cast<long>(i + 1));
        if (log[i].startsWith(QStringLiteral("rename ")) && log[i].endsWith(QStringLiteral("/QVRESTOR.UNF")))
            markWritten = static_cast<long>(i + 1);
        if (log[i].startsWith(QStringLiteral("unlink ")) && log[i].endsWith(QStringLiteral("/QVRESTOR.UNF")))
            markCleared = static_cast<long>(i + 1);
    }
    ASSERT_GT(markWritten, 0) << log.join(u'\n').toStdString();
    ASSERT_GT(markCleared, markWritten) << log.join(u'\n').toStdString();
    // Placing is the last step: no database is stamped once the mark is written, the registry's refill aside.
    for (long i = markWritten; i < markCleared; ++i) {
        EXPECT_FALSE(log[i - 1].contains(QStringLiteral("kbackup.mdb-journal"))) << log[i - 1].toStdString();
        EXPECT_FALSE(log[i - 1].contains(QStringLiteral("Hbackup.mdb-journal"))) << log[i - 1].toStdString();
    }

    std::printf("%zu renames and unlinks below c: in a restore, each a kill point (the mark written at change "
                "%ld of %lld, cleared at %ld)\n",
        candidates.size(), markWritten, static_cast<long long>(log.size()), markCleared);
    std::fflush(stdout);
    for (const long killAt : candidates) {
        SCOPED_TRACE(QStringLiteral("killed before change %1: %2").arg(killAt).arg(log[killAt - 1]).toStdString());
        putBack(initial);
        {
            auto program = startKillable(killAt);
            restoreIn(*program);
            ASSERT_TRUE(program->waitForExit());
            EXPECT_TRUE(program->crashed()) << program->output().toStdString();
        }
        const bool marked = tree.exists(UnfinishedMark);
        EXPECT_EQ(killAt > markWritten && killAt <= markCleared, marked);
        if (!marked) {
            // Unmarked, the project is as it was or restored in full.
            const auto projectNow = projectFiles(testing::filesUnder(c()));
            if (projectNow != projectBefore)
                testing::expectRestoredAs(tree, source, 4);
        }
        startAgainAndRestore(marked);
        testing::expectRestoredAs(tree, source, 4);
        EXPECT_FALSE(tree.exists(UnfinishedMark));
    }

    // Once completed, the start names nothing: the window comes up without a box.
    QString window;
    auto program = start(QStringLiteral("QVRESTOR"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(x.windows(program->pid(), ProgramBox).isEmpty());
    endWithEsc(*program, window);
}

} // namespace
} // namespace krm::e2e
