// Our archives against two independent LHA implementations: what we pack, lhasa and jlha extract byte for
// byte; what jlha packs (every header level and method it writes), we extract byte for byte.

#include "fixtures/DrawingBuilder.h"
#include "lha/ArchiveExtractor.h"
#include "lha/ArchiveReader.h"
#include "lha/ArchiveWriter.h"
#include "platform/Cp932.h"
#include "tests/lha/LhaTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>

namespace krm::lha {
namespace {

using testing::folderContents;

const QDateTime Modified = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);

// Repeats at the edge of the window (distance 8191 reachable, 8192 and 9000 not) and literal frequencies
// that follow the Fibonacci numbers, so that unlimited Huffman codes would be longer than 16 bits.
QByteArray windowEdges()
{
    QByteArray data;
    for (int distance : { 8191, 8192, 9000 }) {
        const QByteArray block = testing::randomBytes(distance, std::uint32_t(distance));
        data += block + block;
    }
    std::vector<char> skewed;
    std::uint32_t a = 1;
    std::uint32_t b = 1;
    for (int symbol = 0; symbol < 24; ++symbol) {
        skewed.insert(skewed.end(), a, char(symbol));
        const std::uint32_t next = a + b;
        a = b;
        b = next;
    }
    std::shuffle(skewed.begin(), skewed.end(), std::mt19937(7));
    data += QByteArray(skewed.data(), qsizetype(skewed.size()));
    return data;
}

// A database-like file: fixed-size records with counters and repeated text.
QByteArray records(int count)
{
    QByteArray data;
    for (int i = 0; i < count; ++i) {
        QByteArray record
            = QByteArray::number(i).rightJustified(8, '0') + *cp932::encode(QStringLiteral("柱 D22 SD345 圧接"));
        record += QByteArray::number((i * 7919) % 12000).rightJustified(6, ' ');
        data += record.leftJustified(64, '\0');
    }
    return data;
}

struct Sample {
    QString name;
    QByteArray content;
    const char* method;
};

std::vector<Sample> samples()
{
    return {
        { QStringLiteral("HEIMEN2DataFile-1"), testing::sampleText(20000, 1), "-lh5-" },
        { QStringLiteral("HEIMEN2DataFile00"), testing::sampleText(5000, 2), "-lh5-" },
        { QStringLiteral("HEIMEN2DataFile12"), testing::sampleText(70000, 3), "-lh5-" },
        { QStringLiteral("HEIMEN2DataFile12.dat"), testing::randomBytes(3000, 4), "-lh0-" },
        { QStringLiteral("HEIMEN3D"), records(6000), "-lh5-" },
        { QStringLiteral("MokuzoData"), QByteArray(), "-lh0-" },
        // CP932 trail bytes 0x5C ('\') in the name.
        { QStringLiteral("ソ表.bmp"), fixtures::buildDrawingBmp(300, 200, 5), "-lh5-" },
        { QStringLiteral("加工帳データ.txt"), QByteArray("A"), "-lh0-" },
        { QStringLiteral("zeros.bin"), QByteArray(1200000, '\0'), "-lh5-" },
        { QStringLiteral("window.bin"), windowEdges(), "-lh5-" },
        // The header of this name is 256 bytes long: a low byte of 0 that readers would take for the end mark.
        { QString(218, QLatin1Char('N')) + QStringLiteral(".dat"), testing::sampleText(1000, 7), "-lh5-" },
    };
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const Sample& sample : samples())
            testing::writeFile(path("src/") + sample.name, sample.content, Modified);
    }

    // lhasa leaves CP932 names that QTemporaryDir cannot remove.
    void TearDown() override { testing::removeTreeContents(m_dir.path()); }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // Packs every sample, in the order of samples(); threads 0 takes one per core.
    void packSamples(const QString& archive, int threads = 0)
    {
        ArchiveWriter writer(archive, threads);
        ASSERT_TRUE(writer.open().ok());
        for (const Sample& sample : samples()) {
            const Status added = writer.addFile(path("src/") + sample.name, sample.name);
            ASSERT_TRUE(added.ok()) << added.message().toStdString();
        }
        const Status committed = writer.commit();
        ASSERT_TRUE(committed.ok()) << committed.message().toStdString();
    }

    // The samples as a folder holds them, names in CP932 or UTF-8.
    static std::map<QByteArray, QByteArray> expected(bool cp932Names)
    {
        std::map<QByteArray, QByteArray> contents;
        for (const Sample& sample : samples())
            contents[cp932Names ? *cp932::encode(sample.name) : sample.name.toUtf8()] = sample.content;
        return contents;
    }

    QTemporaryDir m_dir;
};

TEST_F(RoundTrip, OurArchivesExtractByteForByteWithLhasaJlhaAndOurs)
{
    packSamples(path("ours.lzh"));
    QDir().mkpath(path("by-lhasa"));
    QDir().mkpath(path("by-jlha"));
    QDir().mkpath(path("by-ours"));

    const auto lhasa = testing::runTool("lhasa", { "xqf", path("ours.lzh") }, path("by-lhasa"));
    ASSERT_EQ(0, lhasa.exitCode) << lhasa.output.toStdString();
    // lhasa writes names as stored: the CP932 bytes.
    EXPECT_EQ(expected(true), folderContents(path("by-lhasa")));

    const auto jlha = testing::runTool("jlha", { "xq1y", path("ours.lzh") }, path("by-jlha"));
    ASSERT_EQ(0, jlha.exitCode) << jlha.output.toStdString();
    EXPECT_EQ(expected(false), folderContents(path("by-jlha")));

    const Status ours = extractFlat(path("ours.lzh"), path("by-ours"));
    ASSERT_TRUE(ours.ok()) << ours.message().toStdString();
    EXPECT_EQ(expected(false), folderContents(path("by-ours")));

    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name.toStdString());
        EXPECT_EQ(Modified, QFileInfo(path("by-ours/") + sample.name).lastModified().toUTC());
        struct stat info { };
        ASSERT_EQ(0, ::stat((QFile::encodeName(path("by-lhasa/")) + *cp932::encode(sample.name)).constData(), &info));
        EXPECT_EQ(Modified.toSecsSinceEpoch(), info.st_mtime);
    }
    const auto test = testing::runTool("jlha", { "tq1y", path("ours.lzh") }, path("."));
    EXPECT_EQ(0, test.exitCode) << test.output.toStdString();
}

// Members packed side by side are written in the order they were added, each as one thread would have packed
// it; nothing of the scratch files stays beside the archive.
TEST_F(RoundTrip, TheArchiveIsTheSameWhateverTheNumberOfThreads)
{
    const auto bytesOf = [](const QString& archive) {
        QFile file(archive);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    packSamples(path("one.lzh"), 1);
    const QByteArray sequential = bytesOf(path("one.lzh"));
    ASSERT_FALSE(sequential.isEmpty());
    for (int threads : { 2, 3, 16 }) {
        SCOPED_TRACE(threads);
        const QString archive = path(QStringLiteral("by-%1.lzh").arg(threads));
        packSamples(archive, threads);
        EXPECT_TRUE(sequential == bytesOf(archive));
    }
    const QStringList left = QDir(path(".")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ((QStringList { "by-16.lzh", "by-2.lzh", "by-3.lzh", "one.lzh" }), left);
}

TEST_F(RoundTrip, MembersAreStoredWhenCompressionDoesNotPay)
{
    packSamples(path("ours.lzh"));
    ArchiveReader reader;
    ASSERT_TRUE(reader.open(path("ours.lzh")).ok());
    std::map<QByteArray, QByteArray> methods;
    for (;;) {
        const auto next = reader.next();
        ASSERT_TRUE(next.ok()) << next.message().toStdString();
        if (!next->has_value())
            break;
        const ArchiveMember& member = **next;
        methods[member.fileName] = member.method;
        EXPECT_TRUE(member.folder.isEmpty());
    }
    std::map<QByteArray, QByteArray> expectedMethods;
    for (const Sample& sample : samples())
        expectedMethods[*cp932::encode(sample.name)] = sample.method;
    EXPECT_EQ(expectedMethods, methods);
}

TEST_F(RoundTrip, JlhaArchivesOfEveryLevelAndMethodExtractByteForByte)
{
    QStringList names;
    for (const Sample& sample : samples()) {
        if (sample.name.size() < 100) // level-0 and level-1 names hold at most 233 bytes with their folder
            names << sample.name;
    }
    std::map<QByteArray, QByteArray> wanted;
    for (const auto& [name, content] : expected(false)) {
        if (names.contains(QString::fromUtf8(name)))
            wanted[name] = content;
    }
    // y: names in CP932; 0/1/2: header level; o5/o6/o7: -lh5-, -lh6-, -lh7-.
    for (const char* options : { "aq1y0", "aq1y1", "aq1y2", "aq1yo6", "aq1yo7" }) {
        SCOPED_TRACE(options);
        const QString archive = path(QStringLiteral("jlha-%1.lzh").arg(options));
        const QString folder = path(QStringLiteral("out-%1").arg(options));
        const auto packed = testing::runTool("jlha", QStringList { options, archive } + names, path("src"));
        ASSERT_EQ(0, packed.exitCode) << packed.output.toStdString();
        QDir().mkpath(folder);
        const Status extracted = extractFlat(archive, folder);
        ASSERT_TRUE(extracted.ok()) << extracted.message().toStdString();
        EXPECT_EQ(wanted, folderContents(folder));
    }
}

} // namespace
} // namespace krm::lha
