// Archives are outside input: damaged, truncated and hostile archives fail with a message, write nothing
// outside the destination, leave no partial file and leave older files of a member's name as they were.

#include "lha/ArchiveExtractor.h"
#include "lha/ArchiveWriter.h"
#include "tests/lha/LhaTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace krm::lha {
namespace {

using testing::Extended;
using testing::level0Member;
using testing::level2Member;

class HostileArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(path("dest"));
        testing::writeFile(path("dest/keep.txt"), "older file of a member's name");
        testing::writeFile(path("outside.txt"), "next to the destination");
        m_before = testing::treeListing(m_dir.path());
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    QByteArray packed(const std::vector<std::pair<QString, QByteArray>>& members)
    {
        for (const auto& [name, content] : members)
            testing::writeFile(path("src/") + name, content);
        ArchiveWriter writer(path("src.lzh"));
        EXPECT_TRUE(writer.open().ok());
        for (const auto& [name, content] : members)
            EXPECT_TRUE(writer.addFile(path("src/") + name, name).ok());
        EXPECT_TRUE(writer.commit().ok());
        QFile file(path("src.lzh"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QDir(path("src")).removeRecursively();
        file.remove();
        return bytes;
    }

    // Extracts the bytes as an archive; the extraction must fail and change nothing on disk.
    void expectRefused(const QByteArray& archive, const QString& messagePart)
    {
        testing::writeFile(path("bad.lzh"), archive);
        const Status status = extractFlat(path("bad.lzh"), path("dest"));
        QFile::remove(path("bad.lzh"));
        EXPECT_FALSE(status.ok());
        EXPECT_TRUE(status.message().contains(messagePart)) << status.message().toStdString();
        EXPECT_EQ(m_before, testing::treeListing(m_dir.path()));
        EXPECT_EQ("older file of a member's name", testing::folderContents(path("dest"))["keep.txt"]);
    }

    QTemporaryDir m_dir;
    QList<QByteArray> m_before;
};

TEST_F(HostileArchive, AFlippedByteInAMemberIsACrcError)
{
    const QByteArray compressed = packed({ { "keep.txt", testing::sampleText(60000, 11) } });
    const QByteArray stored = packed({ { "keep.txt", testing::randomBytes(5000, 12) } });
    struct Case {
        const char* label;
        QByteArray archive;
        qsizetype at;
    };
    // Offsets inside the data, past the header of "keep.txt"; the last byte before the end mark may hold padding.
    const Case cases[] = {
        { "-lh5- data, early", compressed, 200 },
        { "-lh5- data, middle", compressed, compressed.size() / 2 },
        { "-lh5- data, next to last byte", compressed, compressed.size() - 3 },
        { "-lh0- data", stored, 2000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QByteArray damaged = c.archive;
        damaged[c.at] = char(~damaged[c.at]);
        expectRefused(damaged, QStringLiteral("壊れています"));
    }
}

TEST_F(HostileArchive, ATruncatedArchiveIsAnErrorWhereverItIsCut)
{
    const QByteArray archive
        = packed({ { "keep.txt", testing::sampleText(3000, 13) }, { "b.bin", testing::randomBytes(300, 14) } });
    for (qsizetype cut = 0; cut < archive.size(); ++cut) {
        SCOPED_TRACE(cut);
        expectRefused(archive.left(cut), cut == 0 ? QStringLiteral("空のファイル") : QStringLiteral("壊れています"));
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST_F(HostileArchive, DataThatIsNoArchiveIsAnError)
{
    const QByteArray good = packed({ { "keep.txt", "good data" } });
    expectRefused("This is a text file, not an archive.\r\n", QStringLiteral("壊れています"));
    // The library would skip ahead to the next thing that looks like a header.
    expectRefused("junk before the first header" + good, QStringLiteral("壊れています"));
    QByteArray firstHeaderBroken = packed({ { "keep.txt", "first" }, { "second.txt", "second" } });
    firstHeaderBroken[2] = 'x';
    expectRefused(firstHeaderBroken, QStringLiteral("壊れています"));
}

TEST_F(HostileArchive, MembersThatAreNoPlainFlatFileAreRefused)
{
    const QByteArray data = "payload";
    // Unix modes in the permission header: a character device, a symbolic link.
    const QByteArray deviceMode = QByteArray::fromHex("a421");
    const QByteArray linkMode = QByteArray::fromHex("ffa1");
    struct Case {
        const char* label;
        QByteArray member;
        const char* reason;
    };
    const Case cases[] = {
        { "level 0, parent folder", level0Member("..\\keep.txt", data), "「.」や「..」" },
        { "level 0, rooted", level0Member("/etc/keep.txt", data), "絶対パス" },
        { "level 0, rooted with backslash", level0Member("\\etc\\keep.txt", data), "絶対パス" },
        { "level 0, drive", level0Member("c:keep.txt", data), "ドライブ" },
        { "level 0, current folder", level0Member(".\\keep.txt", data), "「.」や「..」" },
        { "level 0, folder only", level0Member("dir\\", data), "名前がありません" },
        { "level 0, control character", level0Member("kee\x01p.txt", data), "制御文字" },
        { "level 0, a name Windows refuses", level0Member("ke*p.txt", data), "ファイル名として使えません" },
        { "level 2, parent folder in the name", level2Member({ { 0x01, "../keep.txt" } }, data), "「.」や「..」" },
        { "level 2, rooted folder header",
            level2Member({ { 0x01, "keep.txt" },
                             { 0x02,
                                 "\xFF"
                                 "etc\xFF" } },
                data),
            "絶対パス" },
        { "level 2, parent folder header", level2Member({ { 0x01, "keep.txt" }, { 0x02, "..\xFF" } }, data),
            "「.」や「..」" },
        // The library itself refuses a header without a name.
        { "level 2, empty name", level2Member({ { 0x01, "" } }, data), "書庫" },
        { "level 2, folder", level2Member({ { 0x02, "sub\xFF" } }, QByteArray(), "-lhd-"), "フォルダ" },
        { "level 2, link",
            level2Member({ { 0x01, "keep.txt|/etc/passwd" }, { 0x50, linkMode } }, QByteArray(), "-lhd-", 'U'),
            "リンク" },
        { "level 2, device", level2Member({ { 0x01, "keep.txt" }, { 0x50, deviceMode } }, data), "通常のファイル" },
        { "not CP932", level2Member({ { 0x01, "\x81\x20.txt" } }, data), "CP932" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectRefused(c.member + QByteArray(1, '\0'), QString::fromUtf8(c.reason));
    }
}

// A member with folders is extracted under its last name only.
TEST_F(HostileArchive, FoldersOfAPlainMemberAreDropped)
{
    const QByteArray archive = level0Member("sub\\deeper\\new.txt", "level 0")
        + level2Member({ { 0x01, "new2.txt" },
                           { 0x02,
                               "sub\xFF"
                               "deeper\xFF" } },
            "level 2")
        + '\0';
    testing::writeFile(path("flat.lzh"), archive);
    const Status status = extractFlat(path("flat.lzh"), path("dest"));
    ASSERT_TRUE(status.ok()) << status.message().toStdString();
    const auto contents = testing::folderContents(path("dest"));
    EXPECT_EQ(3u, contents.size());
    EXPECT_EQ("level 0", contents.at("new.txt"));
    EXPECT_EQ("level 2", contents.at("new2.txt"));
}

} // namespace
} // namespace krm::lha
