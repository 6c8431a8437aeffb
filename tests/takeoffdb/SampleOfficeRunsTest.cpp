// The sample office that scripts/start.sh makes: the template converter and the selector work on it as they stand.

#include "takeoffdb/ConversionRun.h"
#include "takeoffdb/SpecificationSelector.h"

#include "db/Database.h"
#include "tests/support/SampleOfficeCopy.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"
#include "tests/takeoffdb/TakeoffTestSupport.h"

#include <gtest/gtest.h>

namespace krm::takeoffdb {
namespace {

TEST(SampleOfficeRunsTest, TheTemplateConvertsAndASetIsCopied)
{
    testing::TempDriveTree tree;
    // The converter and the selector below run on a copy of the sample office made inside the
    // temporary drive tree, so the test stops at once if that copy could not be made.
    ASSERT_EQ(sample::OfficeReport::Outcome::Made, testing::copySampleOffice().outcome);
    testing::ScriptedMessageBoxes boxes;
    testing::RecordingView view;
    ConversionRun conversion(testing::DataFolder, boxes, view);
    // One run takes the template from version 6.4 to 6.6 and leaves a backup at BackupPath.
    EXPECT_EQ(ConversionRun::End::Converted, conversion.run());
    EXPECT_EQ(6.4, conversion.oldVersion());
    EXPECT_EQ(6.6, conversion.newVersion());
    EXPECT_TRUE(tree.exists(testing::BackupPath));
    db::Database registry = db::Database::open(tree.host("c:\\KRM\\DATA\\BEXLIN.MDB"));
    // Counts the registry's 工事テーブル rows that have a 工事名 but an empty 長い工事名; after the conversion
    // there must be none.
    EXPECT_EQ(0, registry.query("SELECT * FROM 工事テーブル WHERE 工事名 <> '' AND 長い工事名 = ''").rowCount());

    SpecificationSelector selector(boxes);
    ASSERT_TRUE(selector.load());
    EXPECT_EQ(QStringLiteral("\\KRM\\DATA\\Hiroi001.mdb"), selector.takeoffDbPath());
    // setNames() is zero-based while sets are numbered from 1, so index 1 holds the name of set 2.
    EXPECT_EQ(QStringLiteral("公共建築仕様"), selector.setNames()[1]);
    EXPECT_TRUE(selector.confirm(2));
    // confirm(2) writes the chosen set number, 2, into the first row of Sevrin№ in the takeoff
    // database that load() found.
    EXPECT_EQ(std::vector<db::Value>({ 2 }), testing::firstRow(tree.host(selector.takeoffDbPath()), "Sevrin№"));
}

} // namespace
} // namespace krm::takeoffdb
