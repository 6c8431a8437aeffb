// The host's entries seen without following a link, and the copying sink: what the medium listing, the
// template checks and the backup's volumes rely on.

#include "platform/HostEntries.h"
#include "platform/CopyingSink.h"
#include "tests/support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <unistd.h>

namespace krm {
namespace {

using hostentries::EntryKind;

class HostEntriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("GENBA001")));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".GENBA002~1-0123456789abcdef.new")));
        write(QStringLiteral("kojfile.dat"), "record");
        ASSERT_TRUE(QFile::link(path(QStringLiteral("GENBA001")), path(QStringLiteral("GENBA003"))));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("kojfile.dat")), path(QStringLiteral("linked.dat"))));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("dangling"))));
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(bytes.size(), file.write(bytes));
    }

    QTemporaryDir dir;
};

TEST_F(HostEntriesTest, AFolderListsEveryEntryByItsOwnKindAndNeverFollowsALink)
{
    const auto entries = hostentries::listFolder(dir.path());
    ASSERT_TRUE(entries.ok()) << entries.message().toStdString();
    std::map<QString, EntryKind> kinds;
    for (const hostentries::FolderEntry& entry : *entries)
        kinds[entry.name] = entry.kind;
    const std::map<QString, EntryKind> expected = {
        { QStringLiteral(".GENBA002~1-0123456789abcdef.new"), EntryKind::Folder },
        { QStringLiteral("GENBA001"), EntryKind::Folder },
        { QStringLiteral("GENBA003"), EntryKind::Link },
        { QStringLiteral("dangling"), EntryKind::Link },
        { QStringLiteral("kojfile.dat"), EntryKind::RegularFile },
        { QStringLiteral("linked.dat"), EntryKind::Link },
    };
    EXPECT_EQ(expected, kinds);

    const auto missing = hostentries::listFolder(path(QStringLiteral("absent")));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(
        path(QStringLiteral("absent")) + QStringLiteral(": ファイルまたはフォルダが見つかりません"), missing.message());
}

TEST_F(HostEntriesTest, TheFactsOfAnEntryTellALinkASecondNameAndTheSameFile)
{
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("kojfile.dat")), path(QStringLiteral("copy.dat"))));
    const auto file = hostentries::factsOf(path(QStringLiteral("kojfile.dat")));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->regular);
    EXPECT_FALSE(file->link);
    EXPECT_EQ(1u, file->linkCount);

    const auto link = hostentries::factsOf(path(QStringLiteral("linked.dat")));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->link);
    EXPECT_FALSE(link->regular);
    const auto followed = hostentries::factsOf(path(QStringLiteral("linked.dat")), hostentries::Links::Followed);
    ASSERT_TRUE(followed);
    EXPECT_TRUE(followed->regular);
    EXPECT_TRUE(followed->isSameFileAs(*file));
    EXPECT_FALSE(hostentries::factsOf(path(QStringLiteral("copy.dat")))->isSameFileAs(*file));

    EXPECT_TRUE(hostentries::factsOf(path(QStringLiteral("GENBA001")))->folder);
    EXPECT_TRUE(hostentries::factsOf(path(QStringLiteral("dangling"))));
    EXPECT_FALSE(hostentries::factsOf(path(QStringLiteral("dangling")), hostentries::Links::Followed));
    EXPECT_FALSE(hostentries::factsOf(path(QStringLiteral("absent"))));

    ASSERT_EQ(0,
        ::link(QFile::encodeName(path(QStringLiteral("kojfile.dat"))).constData(),
            QFile::encodeName(path(QStringLiteral("second.dat"))).constData()));
    EXPECT_EQ(2u, hostentries::factsOf(path(QStringLiteral("kojfile.dat")))->linkCount);
}

TEST_F(HostEntriesTest, ACopyingSinkAppendsFilesAndBytesAndNamesAShortSourceAndAFullDisk)
{
    QByteArray source(600 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i * 7 % 251);
    write(QStringLiteral("source.bin"), source);
    QFile from(path(QStringLiteral("source.bin")));
    ASSERT_TRUE(from.open(QIODevice::ReadOnly));
    QFile target(path(QStringLiteral("target.bin")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));

    CopyingSink sink;
    sink.setTarget(target.handle(), QStringLiteral("d:\\krmback\\GENBA001\\kbackup.001"));
    ASSERT_TRUE(sink.appendBytes("head", 4).ok());
    ASSERT_TRUE(sink.append(from, 500 * 1024).ok());
    ASSERT_TRUE(sink.append(from, 100 * 1024).ok());
    const Status past = sink.append(from, 1);
    EXPECT_EQ(QStringLiteral("元のファイルが途中で終わっています。"), past.message());
    target.close();
    QFile written(path(QStringLiteral("target.bin")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ("head" + source, written.readAll());

    // Across file systems the bytes go through the buffer, and a full one is named.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("small")));
    testing::SmallFileSystem small;
    if (!small.mount(path(QStringLiteral("small")), 256 * 1024))
        GTEST_SKIP() << "cannot mount a small file system here";
    QFile full(path(QStringLiteral("small/kbackup.001")));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    ASSERT_TRUE(from.seek(0));
    sink.setTarget(full.handle(), QStringLiteral("d:\\krmback\\GENBA001\\kbackup.001"));
    EXPECT_EQ(QStringLiteral("d:\\krmback\\GENBA001\\kbackup.001: ディスクの空き容量が足りません。"),
        sink.append(from, source.size()).message());
}

} // namespace
} // namespace krm
