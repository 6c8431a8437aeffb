// Packs and extracts a corpus like a project's hand-drawn and database data: a site database with 200,000
// rows of the processing table and five 1700 x 1200 24-bit BMP drawings, made here. Prints, measured in the
// same run (median of the rounds): our packed size against jlha's, our pack time against jlha's and against
// gzip -6 of the same bytes, our extraction time against lhasa's, each ratio beside its target.
//
//   lha_bench [rounds, default 3] [rows, default 200000]

#include "fixtures/DrawingBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "lha/ArchiveExtractor.h"
#include "lha/ArchiveWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

using namespace krm;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "lha_bench: %s\n", qPrintable(message));
    std::exit(2);
}

QStringList makeCorpus(const QString& folder, int rows)
{
    fixtures::SiteSpec wanted;
    std::mt19937 random(2024);
    const int diameters[] = { 10, 13, 16, 19, 22, 25, 29, 32 };
    for (int i = 0; i < rows; ++i) {
        fixtures::ProcessingRow row;
        row.floor = 1 + int(random() % 30);
        row.part = 1 + int(random() % 9);
        row.diameter = diameters[random() % 8];
        row.joints = int(random() % 24);
        if (random() % 5 == 0)
            row.otherDiameter = diameters[random() % 8];
        row.addNo = int(random() % 3);
        row.sentNo = 1 + i / 500;
        row.sentDate = QStringLiteral("2021%1%2")
                           .arg(1 + i / 20000, 2, 10, QLatin1Char('0'))
                           .arg(1 + int(random() % 28), 2, 10, QLatin1Char('0'));
        wanted.rows.push_back(row);
    }
    fixtures::buildSiteDatabase(folder + "/GENBA001.MDB", wanted);
    QStringList names { "GENBA001.MDB" };
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("drawing%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
        QFile file(folder + '/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(fixtures::buildDrawingBmp(1700, 1200, std::uint32_t(i))) < 0)
            fail("cannot write " + name);
        names << name;
    }
    return names;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median wall time in seconds of rounds of the step; prepare runs before each round, untimed.
double timed(int rounds, const std::function<void()>& prepare, const std::function<void()>& step)
{
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        step();
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    return median(seconds);
}

void run(const QString& program, const QStringList& arguments, const QString& folder, const QString& output = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    else
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAllStandardError())));
}

void freshFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

void checkSame(const QString& corpus, const QString& extracted, const QStringList& names, const char* who)
{
    for (const QString& name : names) {
        QFile a(corpus + '/' + name);
        QFile b(extracted + '/' + name);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
            fail(QStringLiteral("%1 did not give back %2").arg(QString::fromLatin1(who), name));
    }
}

void report(const char* what, double ours, double reference, const char* referenceName, double target)
{
    const double ratio = ours / reference;
    std::printf("%-13s ours %12.3f   %-8s %12.3f   ratio %.3f   target <= %.2f   %s\n", what, ours, referenceName,
        reference, ratio, target, ratio <= target ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int rows = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200000;
    QTemporaryDir work;
    if (!work.isValid())
        fail("cannot make a temporary folder");
    const QString corpus = work.filePath("corpus");
    QDir().mkpath(corpus);
    std::printf("making the corpus (%d rows, 5 drawings)...\n", rows);
    const QStringList names = makeCorpus(corpus, rows);
    qint64 total = 0;
    for (const QString& name : names) {
        const qint64 size = QFileInfo(corpus + '/' + name).size();
        total += size;
        std::printf("  %-14s %11lld bytes\n", qPrintable(name), static_cast<long long>(size));
    }
    std::printf("  %-14s %11lld bytes, %d rounds, medians\n\n", "total", static_cast<long long>(total), rounds);

    const QString ours = work.filePath("ours.lzh");
    const QString theirs = work.filePath("jlha.lzh");
    const QString gzipped = work.filePath("corpus.gz");
    const double oursPack = timed(
        rounds, [&] { QFile::remove(ours); },
        [&] {
            lha::ArchiveWriter writer(ours);
            Status status = writer.open();
            for (const QString& name : names) {
                if (status)
                    status = writer.addFile(corpus + '/' + name, name);
            }
            if (status)
                status = writer.commit();
            if (!status)
                fail(status.message());
        });
    const double jlhaPack = timed(
        rounds, [&] { QFile::remove(theirs); },
        [&] {
            run("jlha", QStringList { "aq1y", theirs } + names, corpus);
        });
    const double gzipPack = timed(
        rounds, [] {},
        [&] {
            run("gzip", QStringList { "-6", "-c" } + names, corpus, gzipped);
        });

    const QString byOurs = work.filePath("by-ours");
    const QString byLhasa = work.filePath("by-lhasa");
    const double oursExtract = timed(
        rounds, [&] { freshFolder(byOurs); },
        [&] {
            if (const Status status = lha::extractFlat(ours, byOurs); !status)
                fail(status.message());
        });
    const double lhasaExtract = timed(
        rounds, [&] { freshFolder(byLhasa); },
        [&] {
            run("lhasa", { "xqf", ours }, byLhasa);
        });
    checkSame(corpus, byOurs, names, "our extraction");
    freshFolder(byLhasa);
    run("lhasa", { "xqf", ours }, byLhasa);
    QDir(byLhasa).removeRecursively();

    const qint64 oursSize = QFileInfo(ours).size();
    const qint64 jlhaSize = QFileInfo(theirs).size();
    std::printf("%-13s ours %12lld   %-8s %12lld   ratio %.3f   target <= %.2f   %s   (gzip -6 %lld)\n", "packed bytes",
        static_cast<long long>(oursSize), "jlha", static_cast<long long>(jlhaSize), double(oursSize) / double(jlhaSize),
        1.0, oursSize <= jlhaSize ? "met" : "MISSED", static_cast<long long>(QFileInfo(gzipped).size()));
    report("pack s", oursPack, jlhaPack, "jlha", 0.4);
    std::printf(
        "%-13s ours %12.3f   %-8s %12.3f   ratio %.3f\n", "pack s", oursPack, "gzip -6", gzipPack, oursPack / gzipPack);
    report("extract s", oursExtract, lhasaExtract, "lhasa", 1.2);
    const bool met = oursSize <= jlhaSize && oursPack <= 0.4 * jlhaPack && oursExtract <= 1.2 * lhasaExtract;
    return met ? 0 : 1;
}
