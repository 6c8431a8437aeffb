// The archiver's command lines as the backup family passes them, on a temporary drive tree.

#include "lha/Unlha.h"
#include "lha/ArchiveExtractor.h"
#include "lha/ArchiveReader.h"
#include "platform/Cp932.h"
#include "platform/Drives.h"
#include "tests/lha/LhaTestSupport.h"
#include "tests/support/TempDriveTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

#include <gtest/gtest.h>

namespace krm::lha {
namespace {

class UnlhaTest : public ::testing::Test {
protected:
    // Member names of an archive, in their order.
    QStringList members(const QString& winPath) const
    {
        ArchiveReader reader;
        EXPECT_TRUE(reader.open(m_drives.host(winPath)).ok());
        QStringList names;
        for (;;) {
            const auto next = reader.next();
            EXPECT_TRUE(next.ok()) << next.message().toStdString();
            if (!next.ok() || !next->has_value())
                return names;
            names << *cp932::decode((*next)->fileName);
        }
    }

    QStringList entries(const QString& winPath) const
    {
        return QDir(m_drives.host(winPath))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    int unlha(const QString& commandLine)
    {
        m_message.clear();
        return Unlha(commandLine, &m_message);
    }

    krm::testing::TempDriveTree m_drives;
    QString m_message;
};

TEST_F(UnlhaTest, HandDrawnDataPacksAndExtractsByItsCommandLines)
{
    const QByteArray drawing = testing::randomBytes(4000, 1) + QByteArray(20000, '\xFF');
    m_drives.writeFile("c:\\KRM\\DATA\\GENBA001\\図面01.BMP", drawing);
    m_drives.writeFile("c:\\KRM\\DATA\\GENBA001\\ソ表.bmp", "second");
    m_drives.makeFolder("c:\\KRM\\DATA\\GENBA001\\sub");
    ASSERT_TRUE(Drives::instance().setCurrentFolder("\\krm\\data").ok());

    ASSERT_EQ(0, unlha(" -n a \\krm\\data\\genbabmp.lzh \\krm\\data\\GENBA001\\*.*")) << m_message.toStdString();
    EXPECT_EQ((QStringList { "ソ表.bmp", "図面01.BMP" }), members("\\krm\\data\\genbabmp.lzh"));
    EXPECT_EQ((QStringList { "GENBA001", "genbabmp.lzh" }), entries("\\KRM\\DATA"));

    m_drives.makeFolder("c:\\KRM\\DATA\\GENBA002");
    ASSERT_TRUE(Drives::instance().setCurrentFolder("\\KRM\\DATA\\GENBA002").ok());
    ASSERT_EQ(0, unlha(" -n e ..\\genbabmp.lzh")) << m_message.toStdString();
    EXPECT_EQ((QStringList { "ソ表.bmp", "図面01.BMP" }), entries("\\KRM\\DATA\\GENBA002"));
    EXPECT_EQ(drawing, m_drives.readFile("\\KRM\\DATA\\GENBA002\\図面01.BMP"));
    EXPECT_EQ("second", m_drives.readFile("\\KRM\\DATA\\GENBA002\\ソ表.bmp"));
}

TEST_F(UnlhaTest, FloorPlanArchiveGoesToDriveCFromAnotherDrive)
{
    for (const char* name :
        { "HEIMEN2DataFile-1", "HEIMEN2DataFile00", "HEIMEN2DataFile12", "HEIMEN2DataFile12.dat", "HEIMEN3D" })
        m_drives.writeFile(QStringLiteral("c:\\krmlha\\heimen\\") + name, QByteArray("floor ") + name);
    m_drives.makeFolder("d:\\KRM");
    ASSERT_TRUE(Drives::instance().setCurrentDrive('d').ok());

    ASSERT_EQ(0, unlha(" -n a c:\\krmlha\\heimen.lzh c:\\krmlha\\heimen\\*.*")) << m_message.toStdString();
    EXPECT_TRUE(m_drives.exists("c:\\krmlha\\heimen.lzh"));
    EXPECT_EQ((QStringList {
                  "HEIMEN2DataFile-1", "HEIMEN2DataFile00", "HEIMEN2DataFile12", "HEIMEN2DataFile12.dat", "HEIMEN3D" }),
        members("c:\\krmlha\\heimen.lzh"));
    EXPECT_TRUE(entries("d:\\").contains("KRM"));
    EXPECT_EQ(1, entries("d:\\").size());
}

TEST_F(UnlhaTest, ExtractionReusesTheSpellingOfAnExistingFile)
{
    m_drives.writeFile("\\krmlha\\Mokuzo\\MokuzoKoji", "new wooden data");
    ASSERT_TRUE(Drives::instance().setCurrentFolder("\\krmlha\\Mokuzo").ok());
    ASSERT_EQ(0, unlha(" a \\krmlha\\Mokuzo.lzh \\krmlha\\Mokuzo\\*.*")) << m_message.toStdString();

    QFile::remove(m_drives.host("\\krmlha\\Mokuzo") + "/MokuzoKoji");
    m_drives.writeFile("\\krmlha\\Mokuzo\\mokuzokoji", "old");
    ASSERT_EQ(0, unlha(" e ..\\mokuzo.lzh")) << m_message.toStdString();
    EXPECT_EQ(QStringList { "mokuzokoji" }, entries("\\krmlha\\Mokuzo"));
    EXPECT_EQ("new wooden data", m_drives.readFile("\\krmlha\\Mokuzo\\mokuzokoji"));
}

// Archives of many tiny members, as a medium may bring them: one of as many members as an archive may hold is
// extracted in seconds (the figure is printed), one of 20,000 is refused before any of its files takes its name.
TEST_F(UnlhaTest, AnArchiveOfManyTinyMembersIsExtractedInSecondsOrRefused)
{
    const auto archiveOf = [](int members) {
        QByteArray bytes;
        for (int i = 0; i < members; ++i)
            bytes
                += testing::level0Member(QByteArray("tegaki") + QByteArray::number(i) + ".bmp", QByteArray::number(i));
        return bytes + QByteArray(1, '\0');
    };
    for (const int count : { MaxMembers, 20000 }) {
        SCOPED_TRACE(count);
        const QString folder = m_drives.host("c:\\KRM\\DATA") + QStringLiteral("/GENBA001");
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        m_drives.writeFile("c:\\KRM\\DATA\\many.lzh", archiveOf(count));
        ASSERT_TRUE(Drives::instance().setCurrentFolder("\\KRM\\DATA\\GENBA001").ok());
        QElapsedTimer timer;
        timer.start();
        const int code = unlha(" -n e ..\\many.lzh");
        std::printf("an archive of %d members of a few bytes: %s in %.2f s\n", count,
            code == UnlhaOk ? "extracted" : "refused", static_cast<double>(timer.elapsed()) / 1000);
        const QStringList extracted = entries("c:\\KRM\\DATA\\GENBA001");
        if (count <= MaxMembers) {
            EXPECT_EQ(UnlhaOk, code) << m_message.toStdString();
            EXPECT_EQ(count, extracted.size());
        } else {
            EXPECT_EQ(UnlhaFailed, code);
            EXPECT_TRUE(m_message.contains(QString::number(MaxMembers))) << m_message.toStdString();
            EXPECT_EQ(QStringList(), extracted);
        }
    }
}

TEST_F(UnlhaTest, APatternThatMatchesNothingMakesNoArchiveAndSucceeds)
{
    m_drives.makeFolder("\\krmlha\\heimen");
    EXPECT_EQ(0, unlha(" a \\krmlha\\heimen.lzh \\krmlha\\heimen\\*.*")) << m_message.toStdString();
    EXPECT_EQ(0, unlha(" a \\krmlha\\heimen.lzh \\krmlha\\nofolder\\*.*")) << m_message.toStdString();
    EXPECT_EQ(QStringList { "heimen" }, entries("\\krmlha"));
    EXPECT_TRUE(Run_Unlha(" -n a \\krmlha\\heimen.lzh \\krmlha\\heimen\\*.*"));
}

TEST_F(UnlhaTest, CommandLinesThatCannotRunFail)
{
    m_drives.writeFile("\\krmlha\\heimen\\HEIMEN3D", "data");
    m_drives.writeFile("\\krmlha\\old.lzh", "an older archive");
    m_drives.writeFile("\\krmlha\\broken.lzh", "not an archive");
    ASSERT_TRUE(Drives::instance().setCurrentFolder("\\krmlha\\heimen").ok());
    struct Case {
        const char* commandLine;
        int expected;
        const char* messagePart;
    };
    const Case cases[] = {
        { "", UnlhaBadCommand, "コマンドがありません" },
        { " -n", UnlhaBadCommand, "コマンドがありません" },
        { " x ..\\old.lzh", UnlhaBadCommand, "コマンド x" },
        { " -r a ..\\new.lzh *.*", UnlhaBadCommand, "スイッチ -r" },
        { " a ..\\new.lzh", UnlhaBadCommand, "一つずつ" },
        { " e", UnlhaBadCommand, "一つだけ" },
        { " e ..\\old.lzh more", UnlhaBadCommand, "一つだけ" },
        { " a ..\\old.lzh *.*", UnlhaFailed, "既にあります" },
        { " a q:\\new.lzh *.*", UnlhaFailed, "q:" },
        { " a ..\\new.lzh q:\\*.*", UnlhaFailed, "q:" },
        { " e ..\\missing.lzh", UnlhaFailed, "ありません" },
        { " e ..\\broken.lzh", UnlhaFailed, "壊れています" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(c.expected, unlha(QString::fromUtf8(c.commandLine)));
        EXPECT_TRUE(m_message.contains(QString::fromUtf8(c.messagePart))) << m_message.toStdString();
    }
    EXPECT_EQ("an older archive", m_drives.readFile("\\krmlha\\old.lzh"));
    EXPECT_EQ((QStringList { "broken.lzh", "heimen", "old.lzh" }), entries("\\krmlha"));
    EXPECT_EQ(QStringList { "HEIMEN3D" }, entries("\\krmlha\\heimen"));
    EXPECT_FALSE(Run_Unlha(" e ..\\broken.lzh"));
}

TEST_F(UnlhaTest, QuotedWordsMayHoldBlanks)
{
    m_drives.writeFile("\\krm\\data\\my drawings\\a b.bmp", "drawing");
    ASSERT_EQ(0, unlha(" a \"\\krm\\data\\all drawings.lzh\" \"\\krm\\data\\my drawings\\*.*\""))
        << m_message.toStdString();
    EXPECT_EQ(QStringList { "a b.bmp" }, members("\\krm\\data\\all drawings.lzh"));
}

} // namespace
} // namespace krm::lha
