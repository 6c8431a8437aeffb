// Which file a name stands for: the identity of the file a held connection has open, read through the engine's
// handle, against what lies under the name now. A file renamed over the name, a link put in its place and a
// file moved away each tell apart from the held file; the hold stays in place throughout.

#include "DbTestSupport.h"

#include "db/FileIdentity.h"
#include "db/WriteLock.h"
#include "tests/support/DatabaseWriter.h"

#include <QFile>

namespace krm::db {
namespace {

class FileIdentityTest : public dbtest::TempFolderTest {
protected:
    void SetUp() override { Database::create(path).execute(QStringLiteral("CREATE TABLE 登録名 (番号 INTEGER)")); }

    const QString path = pathOf(QStringLiteral("Compact.mdb"));
};

TEST_F(FileIdentityTest, TheHeldFileIsTheFileUnderItsNameUntilAnotherTakesIt)
{
    WriteLock held = WriteLock::take(path);
    const FileIdentity identity = fileIdentityOf(held.database());
    EXPECT_EQ(identity, identityAt(path));

    Database::create(pathOf(QStringLiteral("other.mdb")));
    ASSERT_TRUE(QFile::rename(path, pathOf(QStringLiteral("moved.mdb"))));
    EXPECT_EQ(std::nullopt, identityAt(path));
    EXPECT_EQ(identity, identityAt(pathOf(QStringLiteral("moved.mdb"))));

    // A link to the held file under the name is not the file.
    ASSERT_TRUE(QFile::link(pathOf(QStringLiteral("moved.mdb")), path));
    EXPECT_EQ(std::nullopt, identityAt(path));
    ASSERT_TRUE(QFile::remove(path));

    ASSERT_TRUE(QFile::rename(pathOf(QStringLiteral("other.mdb")), path));
    ASSERT_TRUE(identityAt(path).has_value());
    EXPECT_NE(identity, *identityAt(path));
    // Still the held file's identity, and still held.
    EXPECT_EQ(identity, fileIdentityOf(held.database()));
    EXPECT_EQ(testing::OtherWrite::Locked,
        testing::writeFromAnotherProgram(pathOf(QStringLiteral("moved.mdb")), "INSERT INTO 登録名 VALUES (1)"));
}

} // namespace
} // namespace krm::db
