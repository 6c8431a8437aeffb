#include "lha/ArchiveWriter.h"
#include "lha/ArchiveReader.h"
#include "tests/lha/LhaTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace krm::lha {
namespace {

class ArchiveWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // A file of the given length that takes no disk space.
    void sparseFile(const QString& name, qint64 length)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(length));
    }

    QTemporaryDir m_dir;
};

TEST_F(ArchiveWriterTest, RefusesMembersOf4GiBAndLeavesNoArchive)
{
    sparseFile("huge.mdb", qint64(1) << 32);
    {
        ArchiveWriter writer(path("out.lzh"));
        ASSERT_TRUE(writer.open().ok());
        const Status added = writer.addFile(path("huge.mdb"), "huge.mdb");
        EXPECT_FALSE(added.ok());
        EXPECT_TRUE(added.message().contains(QStringLiteral("4 GiB"))) << added.message().toStdString();
        EXPECT_FALSE(writer.commit().ok());
    }
    EXPECT_EQ(
        QStringList { "huge.mdb" }, QDir(path(".")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(ArchiveWriterTest, RefusesNamesWithoutACp932Form)
{
    testing::writeFile(path("a.txt"), "data");
    ArchiveWriter writer(path("out.lzh"));
    ASSERT_TRUE(writer.open().ok());
    const Status added = writer.addFile(path("a.txt"), QStringLiteral("図面😀.bmp"));
    EXPECT_FALSE(added.ok());
    EXPECT_TRUE(added.message().contains(QStringLiteral("😀"))) << added.message().toStdString();
}

TEST_F(ArchiveWriterTest, UnfinishedArchiveNeverAppears)
{
    testing::writeFile(path("a.txt"), "data");
    {
        ArchiveWriter writer(path("out.lzh"));
        ASSERT_TRUE(writer.open().ok());
        ASSERT_TRUE(writer.addFile(path("a.txt"), "a.txt").ok());
        EXPECT_FALSE(writer.addFile(path("missing.txt"), "missing.txt").ok());
    }
    EXPECT_EQ(
        QStringList { "a.txt" }, QDir(path(".")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

long maxResidentKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A member is streamed: packing and reading back 64 MiB raise the peak memory far less than the member's size.
TEST_F(ArchiveWriterTest, MemoryStaysBoundedWhateverTheMemberSize)
{
    constexpr qint64 Size = qint64(64) << 20;
    sparseFile("zeros.mdb", Size);
    const long before = maxResidentKiB();
    ArchiveWriter writer(path("out.lzh"));
    ASSERT_TRUE(writer.open().ok());
    ASSERT_TRUE(writer.addFile(path("zeros.mdb"), "zeros.mdb").ok());
    ASSERT_TRUE(writer.commit().ok());

    ArchiveReader reader;
    ASSERT_TRUE(reader.open(path("out.lzh")).ok());
    const auto member = reader.next();
    ASSERT_TRUE(member.ok() && member->has_value());
    EXPECT_EQ("-lh5-", (*member)->method);
    qint64 total = 0;
    bool allZero = true;
    const Status read = reader.read([&](const char* data, std::size_t size) {
        total += qint64(size);
        for (std::size_t i = 0; i < size; ++i)
            allZero = allZero && data[i] == 0;
        return Status::success();
    });
    EXPECT_TRUE(read.ok()) << read.message().toStdString();
    EXPECT_EQ(Size, total);
    EXPECT_TRUE(allZero);
    EXPECT_LT(maxResidentKiB() - before, 24 * 1024);
}

} // namespace
} // namespace krm::lha
