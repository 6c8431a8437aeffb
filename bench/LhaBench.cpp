// Packs and extracts a corpus like a project's hand-drawn and database data: a site database with 200,000
// rows of the processing table and five 1700 x 1200 24-bit BMP drawings (38 MB), made here. Prints, from
// alternating rounds of the same run (medians): our parallel pack against gzip -6 of the same bytes and against
// jlha, our sequential pack, our packed size against jlha's and our extraction against lhasa's. The parallel
// archive must be byte for byte the sequential one, and lhasa and jlha must read it back.
//
//   lha_bench [--quick] [--rounds N, default 5] [rows, default 200000]
#include "fixtures/DrawingBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "lha/ArchiveExtractor.h"
#include "lha/ArchiveWriter.h"

#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <random>

namespace {

using namespace krm;

// Builds the site database from generated rows, then writes the drawings. It returns the file
// names relative to folder, database first, in the order pack adds them and checkSame compares
// them.
QStringList makeCorpus(const QString& folder, int rows, int drawings, int drawingWidth, int drawingHeight)
{
    fixtures::SiteSpec wanted;
    // The fixed seed makes the rows, and with them the database, the same on every run.
    std::mt19937 random(2024);
    const int diameters[] = { 10, 13, 16, 19, 22, 25, 29, 32 };
    for (int i = 0; i < rows; ++i) {
        fixtures::ProcessingRow row;
        // Row fields by range: floor 1..30, part 1..9, diameter one of the eight listed and joints
        // 0..23.
        row.floor = 1 + int(random() % 30);
        row.part = 1 + int(random() % 9);
        row.diameter = diameters[random() % 8];
        row.joints = int(random() % 24);
        // About one row in five (random() % 5 == 0) also gets a second diameter.
        if (random() % 5 == 0)
            row.otherDiameter = diameters[random() % 8];
        row.addNo = int(random() % 3);
        // The sent number rises by one every 500 rows: rows 0..499 give 1, and row 500 gives 2.
        row.sentNo = 1 + i / 500;
        // The month is 1 + i / 20000, so rows 0..19999 fall in month 01 and 200,000 rows reach
        // month 10. Days stay in 01..28, so every date exists.
        row.sentDate = QStringLiteral("2021%1%2")
                           .arg(1 + i / 20000, 2, 10, QLatin1Char('0'))
                           .arg(1 + int(random() % 28), 2, 10, QLatin1Char('0'));
        wanted.rows.push_back(row);
    }
    fixtures::buildSiteDatabase(folder + "/GENBA001.MDB", wanted);
    QStringList names { "GENBA001.MDB" };
    for (int i = 1; i <= drawings; ++i) {
        // The number is zero-padded to two digits: drawing01.bmp, drawing02.bmp, and so on.
        const QString name = QStringLiteral("drawing%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
        QFile file(folder + '/' + name);
        // Each drawing gets its index as the seed, so the drawings differ from one another.
        if (!file.open(QIODevice::WriteOnly)
            || file.write(fixtures::buildDrawingBmp(drawingWidth, drawingHeight, std::uint32_t(i))) < 0)
            bench::fail("cannot write " + name);
        names << name;
    }
    return names;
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
        // Both files are read whole into memory. A file missing from the extraction fails its open
        // and so fails the benchmark.
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
            bench::fail(QStringLiteral("%1 did not give back %2").arg(QString::fromLatin1(who), name));
    }
}

void pack(const QString& archive, const QString& corpus, const QStringList& names, int threads)
{
    // The old archive is removed so that each round writes a new one.
    QFile::remove(archive);
    lha::ArchiveWriter writer(archive, threads);
    Status status = writer.open();
    // Status carries the first failure: later files are skipped, commit runs only when every add
    // succeeded, and the failure message ends the benchmark.
    for (const QString& name : names) {
        if (status)
            status = writer.addFile(corpus + '/' + name, name);
    }
    if (status)
        status = writer.commit();
    if (!status)
        bench::fail(status.message());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        bench::fail("cannot read " + path);
    return file.readAll();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::setName(QStringLiteral("lha_bench"));
    const bench::Options options = bench::parseOptions(app.arguments().mid(1), 5);
    // A rows argument that is not a number reads as 0, which the check below refuses.
    const int rows = options.quick ? 2000 : options.arguments.value(0, QStringLiteral("200000")).toInt();
    const int drawings = options.quick ? 2 : 5;
    const int width = options.quick ? 340 : 1700;
    const int height = options.quick ? 240 : 1200;
    const int threads = QThread::idealThreadCount();
    QTemporaryDir work;
    if (!work.isValid() || rows < 1)
        bench::fail("cannot make a temporary folder, or no rows asked for");
    const QString corpus = work.filePath("corpus");
    QDir().mkpath(corpus);
    std::printf("making the corpus (%d rows, %d drawings of %d x %d)...\n", rows, drawings, width, height);
    const QStringList names = makeCorpus(corpus, rows, drawings, width, height);
    qint64 total = 0;
    for (const QString& name : names) {
        const qint64 size = QFileInfo(corpus + '/' + name).size();
        total += size;
        std::printf("  %-14s %11lld bytes\n", qPrintable(name), static_cast<long long>(size));
    }
    std::printf("  %-14s %11lld bytes, %d rounds, medians; parallel packing on %d threads\n\n", "total",
        static_cast<long long>(total), options.rounds, threads);

    const QString parallel = work.filePath("parallel.lzh");
    const QString sequential = work.filePath("sequential.lzh");
    const QString theirs = work.filePath("jlha.lzh");
    const QString gzipped = work.filePath("corpus.gz");
    // The steps are parallel pack, sequential pack, jlha and gzip. The figures read their medians
    // by these indexes, packs[0] to packs[3], and each round starts one step later in the list.
    const std::vector<double> packs = bench::alternate(options.rounds,
        {
            [&] { return bench::timeSeconds([&] { pack(parallel, corpus, names, threads); }); },
            [&] { return bench::timeSeconds([&] { pack(sequential, corpus, names, 1); }); },
            [&] {
                // jlha's old archive is removed outside the timed part, so the removal does not
                // count in jlha's time.
                QFile::remove(theirs);
                return bench::timeSeconds([&] {
                    bench::runProgram("jlha", QStringList { "aq1y", theirs } + names, corpus);
                });
            },
            [&] {
                return bench::timeSeconds([&] {
                    // gzip -c writes to stdout, which runProgram sends into the gzipped file.
                    bench::runProgram("gzip", QStringList { "-6", "-c" } + names, corpus, gzipped);
                });
            },
        });
    // This runs after all rounds, so it compares the archives written in the last round.
    if (bytesOf(parallel) != bytesOf(sequential))
        bench::fail("the parallel archive differs from the sequential one");

    const QString byOurs = work.filePath("by-ours");
    const QString byLhasa = work.filePath("by-lhasa");
    const QString byJlha = work.filePath("by-jlha");
    const auto [oursExtract, lhasaExtract] = bench::alternate(
        options.rounds,
        [&] {
            // Each extraction starts in an emptied folder, and the emptying happens outside the
            // timed part.
            freshFolder(byOurs);
            return bench::timeSeconds([&] {
                if (const Status status = lha::extractFlat(parallel, byOurs); !status)
                    bench::fail(status.message());
            });
        },
        [&] {
            freshFolder(byLhasa);
            return bench::timeSeconds([&] { bench::runProgram("lhasa", { "xqf", parallel }, byLhasa); });
        });
    // jlha's extraction is not timed; it only shows that jlha reads the archive.
    freshFolder(byJlha);
    bench::runProgram("jlha", { "xq1y", parallel }, byJlha);
    checkSame(corpus, byOurs, names, "our extraction");
    checkSame(corpus, byLhasa, names, "lhasa");
    checkSame(corpus, byJlha, names, "jlha");

    const double oursSize = double(QFileInfo(parallel).size());
    const double jlhaSize = double(QFileInfo(theirs).size());
    bench::figure("packed bytes", oursSize, "jlha", jlhaSize, "B", 1.0);
    // The 0.5 target applies only on four or more threads. With fewer, the target is 0 and the
    // line is printed for comparison only.
    bench::figure("pack, parallel", packs[0], "gzip -6", packs[3], "s", threads >= 4 ? 0.5 : 0);
    bench::figure("pack, parallel", packs[0], "jlha", packs[2], "s", 0.4);
    bench::figure("pack, sequential", packs[1], "gzip -6", packs[3], "s");
    bench::figure("extract", oursExtract, "lhasa", lhasaExtract, "s", 1.2);
    std::printf("the parallel archive is the sequential one byte for byte; lhasa and jlha read it back\n");
    return bench::finish();
}
