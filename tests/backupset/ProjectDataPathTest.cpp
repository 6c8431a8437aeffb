// A project's data path is taken only when it names the project's own files.

#include "backupset/SiteNames.h"

#include <gtest/gtest.h>

namespace krm {
namespace {

TEST(ProjectDataPath, TheCharactersThatNameTheFilesMustBeTheProjectsOwnNumber)
{
    struct Case {
        qint64 number;
        const char* dataPath;
        const char* refusal; // empty: taken
    };
    const Case cases[] = {
        { 4, "GENBA004.MDB", "" },
        { 12, "genba012.mdb", "" },
        { 2, "GENBA0021.MDB", "" }, // longer, but its files are project 2's own
        { 4, "GENBA0021.MDB", "データパスと工事番号が一致しません。\rGENBA0021.MDB" },
        { 4, "GENBA002.MDB", "データパスと工事番号が一致しません。\rGENBA002.MDB" },
        { 4, "GENBA04.MDB", "データパスと工事番号が一致しません。\rGENBA04.MDB" },
        { 1000, "GENBA100.MDB", "データパスと工事番号が一致しません。\rGENBA100.MDB" },
        { 4, "..\\GENBA004.MDB", "データパスが正しくありません。\r..\\GENBA004.MDB" },
        { 4, "BEXLIN.MDB", "データパスが正しくありません。\rBEXLIN.MDB" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataPath);
        const auto checked = ProjectDataPath::check(c.number, QString::fromLatin1(c.dataPath));
        if (*c.refusal == '\0') {
            ASSERT_TRUE(checked.ok()) << checked.message().toStdString();
            EXPECT_EQ(QString::fromLatin1(c.dataPath), checked->text());
            EXPECT_EQ(c.number, checked->names().siteNumber.toLongLong());
        } else {
            ASSERT_FALSE(checked.ok());
            EXPECT_EQ(QString::fromUtf8(c.refusal), checked.message());
        }
    }
}

} // namespace
} // namespace krm
