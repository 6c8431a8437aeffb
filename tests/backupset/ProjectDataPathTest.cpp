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
        // Paths that would steer the writers, the collectors and the placing to other files: they get no names,
        // so nothing below the runs ever sees them.
        { 1, "GENBA001.MDB\\..\\..\\KRM", "データパスが正しくありません。\rGENBA001.MDB\\..\\..\\KRM" },
        { 1, "..", "データパスが正しくありません。\r.." },
        { 1, "GENBA*.MDB", "データパスが正しくありません。\rGENBA*.MDB" },
        { 1, "GENBA?.MDB", "データパスが正しくありません。\rGENBA?.MDB" },
        { 1, "d:GENBA1", "データパスが正しくありません。\rd:GENBA1" },
        { 1, "GENBA001.MDB/x", "データパスが正しくありません。\rGENBA001.MDB/x" },
        { 3, "GENBA003\\..\\..\\BEXLIN.MDB", "データパスが正しくありません。\rGENBA003\\..\\..\\BEXLIN.MDB" },
        { 1, "GENBA001\\..\\..\\DATA\\BEXLIN.MDB",
            "データパスが正しくありません。\rGENBA001\\..\\..\\DATA\\BEXLIN.MDB" },
        { 3, "GENBA00?.MDB", "データパスが正しくありません。\rGENBA00?.MDB" },
        { 3, "c:GENBA003.MDB", "データパスが正しくありません。\rc:GENBA003.MDB" },
        { 3, "", "データパスが正しくありません。\r" },
        { 3, "genba003.mdb\t", "データパスが正しくありません。\rgenba003.mdb\t" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataPath);
        const auto checked = ProjectDataPath::check(c.number, QString::fromLatin1(c.dataPath));
        if (*c.refusal == '\0') {
            ASSERT_TRUE(checked.ok()) << checked.message().toStdString();
            EXPECT_EQ(QString::fromLatin1(c.dataPath), checked->text());
            EXPECT_EQ(c.number, checked->names().siteNumber().toLongLong());
        } else {
            ASSERT_FALSE(checked.ok());
            EXPECT_EQ(QString::fromUtf8(c.refusal), checked.message());
        }
    }
}

} // namespace
} // namespace krm
