// Velmo from its start to its first full window (the window and its tally grid painted once), offscreen, on
// the sample office whose project 1 holds a takeoff of 100,000 weld rows; against the same start on the sample
// office as it comes (a few weld rows), in alternating rounds of the same run. Every round starts on a fresh
// copy of the site database, so every start stamps all its weld rows. Target: at most 0.5 s.
//
//   velmo_start_bench [--quick] [--rounds N, default 9] [weld rows, default 100000]

#include "bench/BenchSupport.h"
#include "db/Database.h"
#include "fixtures/ManyProcessingRows.h"
#include "platform/Drives.h"
#include "tools/SampleOffice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A start that has not painted by then is stuck (a box waiting for an answer, a lock): the bench gives up.
constexpr qint64 GiveUpMs = 60'000;

// Seconds from the start of the program to its notice of the first paint.
double startToFirstPaint(const QProcessEnvironment& environment)
{
    QProcess velmo;
    velmo.setProcessEnvironment(environment);
    velmo.setProcessChannelMode(QProcess::SeparateChannels);
    double seconds = 0;
    bool painted = false;
    QElapsedTimer waited;
    waited.start();
    seconds = krm::bench::timeSeconds([&] {
        velmo.start(QStringLiteral(KRM_VELMO_PATH), {});
        while (!painted && velmo.state() != QProcess::NotRunning && !waited.hasExpired(GiveUpMs)) {
            velmo.waitForReadyRead(100);
            while (velmo.canReadLine())
                painted = painted || velmo.readLine().trimmed() == "painted";
        }
    });
    if (!painted) {
        const bool running = velmo.state() != QProcess::NotRunning;
        velmo.kill();
        velmo.waitForFinished(-1);
        krm::bench::fail(
            QStringLiteral("Velmo %1 without painting its window: %2")
                .arg(running ? QStringLiteral("ran for %1 s").arg(GiveUpMs / 1000) : QStringLiteral("ended"),
                    QString::fromLocal8Bit(velmo.readAllStandardError())));
    }
    velmo.kill();
    velmo.waitForFinished(-1);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    krm::bench::setName(QStringLiteral("velmo_start_bench"));
    const krm::bench::Options options = krm::bench::parseOptions(app.arguments().mid(1), 9);
    const int weldRows = options.quick ? 2000 : options.arguments.value(0, QStringLiteral("100000")).toInt();
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/velmo-start-XXXXXX"));
    if (!work.isValid() || weldRows < 1)
        krm::bench::fail(QStringLiteral("cannot make a work folder, or no weld rows asked for"));
    for (const char* folder : { "c", "config", "data", "run" })
        QDir().mkpath(work.filePath(QString::fromLatin1(folder)));
    QFile::setPermissions(
        work.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto set = [&](const char* name, const QString& value) {
        qputenv(name, value.toUtf8());
        environment.insert(QString::fromLatin1(name), value);
    };
    set("KRM_DRIVES", QStringLiteral("c=") + work.filePath(QStringLiteral("c")));
    set("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")));
    set("XDG_DATA_HOME", work.filePath(QStringLiteral("data")));
    set("XDG_RUNTIME_DIR", work.filePath(QStringLiteral("run")));
    set("KRM_APP_PATH", QStringLiteral("c:\\KRM"));
    set("KRM_SYSTEM_PRINTERS", QStringLiteral("none"));
    set("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    set("KRM_FIRST_PAINT_NOTICE", QStringLiteral("1"));
    krm::Drives::instance().reload();
    const krm::sample::OfficeReport office = krm::sample::makeSampleOffice();
    if (office.outcome != krm::sample::OfficeReport::Outcome::Made)
        krm::bench::fail(QStringLiteral("the sample office could not be made: ") + office.message);

    // The sample office's site database as it comes, and the same with the large takeoff in its place.
    const QString site = work.filePath(QStringLiteral("c/KRM/DATA/GENBA001.MDB"));
    const QString small = work.filePath(QStringLiteral("small.mdb"));
    const QString large = work.filePath(QStringLiteral("large.mdb"));
    int largeWeldRows = 0;
    if (!QFile::copy(site, small) || !QFile::copy(site, large))
        krm::bench::fail(QStringLiteral("cannot copy ") + site);
    {
        krm::db::Database db = krm::db::Database::open(large);
        db.execute(QStringLiteral("DELETE FROM 加工テーブル"));
        // Four rows in ten are weld rows.
        krm::fixtures::addManyProcessingRows(db, weldRows * 10 / 4);
        largeWeldRows = static_cast<int>(
            db.query(QStringLiteral("SELECT COUNT(*) FROM 加工テーブル WHERE 太さ>=19 AND 圧接>0")).at(0, 0).integer());
    }
    const auto startOn = [&](const QString& database) {
        QFile::remove(site);
        if (!QFile::copy(database, site))
            krm::bench::fail(QStringLiteral("cannot copy ") + database);
        return startToFirstPaint(environment);
    };
    const auto [onLarge, onSmall] = krm::bench::alternate(
        options.rounds, [&] { return startOn(large); }, [&] { return startOn(small); });

    std::printf("Velmo, start to the first full window, offscreen, medians of %d rounds\n", options.rounds);
    const QString what = QStringLiteral("Velmo start, %1 weld rows").arg(largeWeldRows);
    krm::bench::figure(what, onLarge, QStringLiteral("budget"), 0.5, QStringLiteral("s"), 1.0);
    krm::bench::figure(what, onLarge, QStringLiteral("start on the sample office"), onSmall, QStringLiteral("s"));
    return krm::bench::finish();
}
