#include "platform/PrivateProfile.h"
#include "platform/Cp932.h"
#include "platform/Drives.h"
#include "platform/SettingsStore.h"
#include "tests/support/TempDriveTree.h"

#include <QFile>

#include <gtest/gtest.h>

namespace krm {
namespace {

using testing::TempDriveTree;

const QString steelIni = QStringLiteral("\\KRM\\DATA\\STEEL.INI");

QByteArray sjis(const QString& text)
{
    return *cp932::encode(text);
}

TEST(PrivateProfile, WriteCreatesTheFileInCp932WithCrLf)
{
    TempDriveTree tree;
    tree.makeFolder(QStringLiteral("\\KRM\\DATA"));
    ASSERT_TRUE(profile::writeString(
        QStringLiteral("データ"), QStringLiteral("選択ＤＢ名"), QStringLiteral("GENBA001.MDB"), steelIni)
                    .ok());
    EXPECT_EQ(sjis(QStringLiteral("[データ]\r\n選択ＤＢ名=GENBA001.MDB\r\n")), tree.readFile(steelIni));
    // "データ" is 83 66 81 5B 83 5E on disk and reads back unchanged, in any case of the names.
    EXPECT_TRUE(tree.readFile(steelIni).contains(QByteArray::fromHex("8366815b835e")));
    EXPECT_EQ(QStringLiteral("GENBA001.MDB"),
        *profile::readString(QStringLiteral("データ"), QStringLiteral("選択ＤＢ名"), QString(), 80,
            QStringLiteral("\\krm\\data\\steel.ini")));
}

TEST(PrivateProfile, ValuesWithTrailByte5CSurvive)
{
    TempDriveTree tree;
    tree.makeFolder(QStringLiteral("\\KRM\\DATA"));
    const QString value = QStringLiteral("ソフト表示\\機能"); // ソ and 表 end in the byte 0x5C
    ASSERT_TRUE(profile::writeString(QStringLiteral("自社名"), QStringLiteral("会社名"), value, steelIni).ok());
    EXPECT_EQ(value, *profile::readString(QStringLiteral("自社名"), QStringLiteral("会社名"), QString(), 80, steelIni));
}

TEST(PrivateProfile, ReadsAsWindowsDoes)
{
    TempDriveTree tree;
    tree.writeFile(steelIni,
        sjis(QStringLiteral("; settings\r\n[データ]\r\n  選択ＤＢ名 =  \"GENBA007.MDB\"  \r\nname='quoted'\r\n"
                            "Key=Value\r\n[other]\r\nkey=elsewhere\r\n")));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        { "データ", "選択ＤＢ名", "GENBA007.MDB" }, // trimmed, quotes stripped
        { "データ", "NAME", "quoted" },
        { "デ－タ", "key", "default" }, // another section name
        { "データ", "KEY", "Value" }, // keys without regard to case
        { "OTHER", "key", "elsewhere" },
        { "データ", "missing", "default" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(QString::fromUtf8(c.expected),
            *profile::readString(
                QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("default"), 80, steelIni));
    }
    EXPECT_EQ(QStringLiteral("none"),
        *profile::readString(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("none"), 80,
            QStringLiteral("\\KRM\\DATA\\NEXTPRG.INI")));
}

// A buffer of 80 holds 79 bytes and the terminator; a double-byte character never comes back halved.
TEST(PrivateProfile, BufferSizeCapsTheValue)
{
    TempDriveTree tree;
    const QString longAscii(100, QLatin1Char('x'));
    const QString longJapanese = QString(40, QChar(0x5DE5)); // 工 ×40 = 80 bytes
    tree.writeFile(steelIni,
        sjis(QStringLiteral("[s]\r\na=") + longAscii + QStringLiteral("\r\nb=") + longJapanese
            + QStringLiteral("\r\n")));
    EXPECT_EQ(QString(79, QLatin1Char('x')),
        *profile::readString(QStringLiteral("s"), QStringLiteral("a"), QString(), 80, steelIni));
    EXPECT_EQ(QString(39, QChar(0x5DE5)),
        *profile::readString(QStringLiteral("s"), QStringLiteral("b"), QString(), 80, steelIni));
    EXPECT_EQ(
        QStringLiteral("xxx"), *profile::readString(QStringLiteral("s"), QStringLiteral("a"), QString(), 4, steelIni));
}

TEST(PrivateProfile, WriteReplacesTheKeyInPlaceAndKeepsEveryOtherLine)
{
    TempDriveTree tree;
    const QString before = QStringLiteral(
        "; 設定ファイル\r\n[データ]\r\n選択ＤＢ名=GENBA001.MDB\r\n\r\n; 自社\r\n[自社名]\r\n会社名=鉄筋工業\r\n");
    tree.writeFile(steelIni, sjis(before));
    ASSERT_TRUE(profile::writeString(
        QStringLiteral("データ"), QStringLiteral("選択ｄｂ名"), QStringLiteral("GENBA003.MDB"), steelIni)
                    .ok());
    ASSERT_TRUE(
        profile::writeString(QStringLiteral("データ"), QStringLiteral("KOJNO"), QStringLiteral("3"), steelIni).ok());
    ASSERT_TRUE(profile::writeString(
        QStringLiteral("データ送信"), QStringLiteral("PathNa"), QStringLiteral("GENBA003.MDB"), steelIni)
                    .ok());
    EXPECT_EQ(sjis(QStringLiteral("; 設定ファイル\r\n[データ]\r\n選択ＤＢ名=GENBA003.MDB\r\nKOJNO=3\r\n\r\n; "
                                  "自社\r\n[自社名]\r\n会社名=鉄筋工業\r\n"
                                  "[データ送信]\r\nPathNa=GENBA003.MDB\r\n")),
        tree.readFile(steelIni));
}

TEST(PrivateProfile, BadFilesAndValuesFailWithoutChangingTheFile)
{
    TempDriveTree tree;
    const QByteArray notCp932 = QByteArray("[s]\r\nk=") + QByteArray::fromHex("8320") + "\r\n";
    tree.writeFile(steelIni, notCp932);
    const auto read = profile::readString(QStringLiteral("s"), QStringLiteral("k"), QString(), 80, steelIni);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.message().contains(QStringLiteral("STEEL.INI")));
    EXPECT_FALSE(profile::writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), steelIni).ok());
    EXPECT_EQ(notCp932, tree.readFile(steelIni));

    tree.writeFile(steelIni, "[s]\r\nk=v\r\n");
    EXPECT_FALSE(profile::writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("😀"), steelIni).ok());
    EXPECT_EQ(QByteArray("[s]\r\nk=v\r\n"), tree.readFile(steelIni));

    EXPECT_FALSE(profile::writeString(
        QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("e:\\STEEL.INI"))
                     .ok());
    EXPECT_FALSE(profile::writeString(
        QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("\\no\\folder\\STEEL.INI"))
                     .ok());
}

TEST(PrivateProfile, UnwritableFolderFails)
{
    TempDriveTree tree;
    // As root a folder's permissions stop nothing, so the drive is mapped onto a file system nobody can write.
    qputenv("KRM_DRIVES", "c=/proc");
    Drives::instance().reload();
    const Status status = profile::writeString(
        QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("c:\\STEEL.INI"));
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.message().isEmpty());
}

TEST(SettingsStore, KeepsJapaneseNamesReadableInUtf8)
{
    TempDriveTree tree;
    IniSettingsStore store;
    EXPECT_EQ(QStringLiteral("EPSON"),
        store.get(QStringLiteral("Voviz"), QStringLiteral("プリンタ"), QStringLiteral("集計用ドライバ名"),
            QStringLiteral("EPSON")));
    ASSERT_TRUE(
        store.save(QStringLiteral("Voviz"), QStringLiteral("平面"), QStringLiteral("平面"), QStringLiteral("1")).ok());
    ASSERT_TRUE(store
                    .save(QStringLiteral("Voviz"), QStringLiteral("プリンタ"), QStringLiteral("集計用ドライバ名"),
                        QStringLiteral("PDF"))
                    .ok());
    EXPECT_EQ(QStringLiteral("1"),
        store.get(QStringLiteral("Voviz"), QStringLiteral("平面"), QStringLiteral("平面"), QString()));
    EXPECT_EQ(QStringLiteral("PDF"),
        store.get(QStringLiteral("Voviz"), QStringLiteral("プリンタ"), QStringLiteral("集計用ドライバ名"), QString()));
    QFile file(IniSettingsStore::filePath(QStringLiteral("Voviz")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QStringLiteral("[平面]\n平面=1\n[プリンタ]\n集計用ドライバ名=PDF\n"), QString::fromUtf8(file.readAll()));
    EXPECT_TRUE(file.fileName().startsWith(tree.root()));
}

} // namespace
} // namespace krm
