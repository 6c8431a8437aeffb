// The selection window's grid rows and the number boxes' keys, without the window.

#include "customerprint/CustomerPicker.h"
#include "fixtures/FixtureTables.h"
#include "fixtures/RegistryBuilder.h"
#include "tests/support/TempDriveTree.h"

#include <gtest/gtest.h>

namespace krm::customerprint {
namespace {

using Focus = CustomerPicker::EnterResult::Focus;
using Move = CustomerPicker::Move;

// Customers with these codes, in this stored order.
CustomerPicker pickerOf(const std::vector<qint64>& codes)
{
    std::vector<db::QueryResult::Row> rows;
    for (qint64 code : codes)
        rows.push_back({ code, QStringLiteral("取引先%1").arg(code) });
    CustomerPicker picker;
    picker.setRows(db::QueryResult({ "会社コード", "会社名" }, std::move(rows)));
    return picker;
}

TEST(CustomerPicker, EnterLooksTheNumberUpAndMovesTheFocusOn)
{
    CustomerPicker picker = pickerOf({ 1, 2, 3, 5, 8, 13 });
    EXPECT_EQ(picker.currentRow(), 0);

    // Not found: the focus stays, the current row too.
    CustomerPicker::EnterResult result = picker.enter(NumberBoxKind::Start, 0, "");
    EXPECT_EQ(result.focus, Focus::Stay);
    EXPECT_EQ(picker.currentRow(), 0);
    EXPECT_EQ(picker.enter(NumberBoxKind::Start, 0, "4").focus, Focus::Stay);

    // The start box proposes the last customer for the end box.
    result = picker.enter(NumberBoxKind::Start, 0, "005");
    EXPECT_EQ(result.focus, Focus::EndBox);
    EXPECT_EQ(result.endBoxText, "013");
    EXPECT_EQ(picker.currentRow(), 5);

    // The end box takes any text and reads its leading number.
    result = picker.enter(NumberBoxKind::End, 0, " 8 番");
    EXPECT_EQ(result.focus, Focus::LabelButton);
    EXPECT_FALSE(result.endBoxText.has_value());
    EXPECT_EQ(picker.currentRow(), 4);
    EXPECT_EQ(picker.enter(NumberBoxKind::End, 0, "2.5").focus, Focus::LabelButton); // halves to the even one
    EXPECT_EQ(picker.currentRow(), 1);
    EXPECT_EQ(picker.enter(NumberBoxKind::End, 0, "99999999999").focus, Focus::Stay);

    // A number box goes on when its number is found or when it holds none.
    EXPECT_EQ(picker.enter(NumberBoxKind::Label, 0, "").focus, Focus::NextLabelBox);
    EXPECT_EQ(picker.enter(NumberBoxKind::Label, 3, "000").focus, Focus::NextLabelBox);
    EXPECT_EQ(picker.enter(NumberBoxKind::Label, 4, "7").focus, Focus::Stay);
    EXPECT_EQ(picker.enter(NumberBoxKind::Label, 10, "3").focus, Focus::NextLabelBox);
    EXPECT_EQ(picker.enter(NumberBoxKind::Label, 11, "3").focus, Focus::LabelButton);
    EXPECT_EQ(picker.enter(NumberBoxKind::Label, 11, "").focus, Focus::LabelButton);
}

TEST(CustomerPicker, EnterSearchesOnFromTheCurrentRowThenFromTheFirst)
{
    // The same number twice: Enter finds the next one, then wraps round.
    CustomerPicker picker = pickerOf({ 4, 9, 4, 9 });
    picker.enter(NumberBoxKind::End, 0, "9");
    EXPECT_EQ(picker.currentRow(), 1);
    picker.enter(NumberBoxKind::End, 0, "9");
    EXPECT_EQ(picker.currentRow(), 3);
    picker.enter(NumberBoxKind::End, 0, "9");
    EXPECT_EQ(picker.currentRow(), 1);
}

TEST(CustomerPicker, ArrowAndPageKeysReachEveryRowWhateverTheNumbers)
{
    // Codes with gaps: a guard on the customer number would stop Down at the fourth row (its code 33 is not
    // below the count of 25 rows) and PageDown already at the first.
    std::vector<qint64> codes;
    for (int i = 0; i < 25; ++i)
        codes.push_back(i < 3 ? i + 1 : 30 + i);
    CustomerPicker picker = pickerOf(codes);
    struct Step {
        Move key;
        int row; // current row afterwards
        const char* text;
    } steps[] = {
        { Move::Up, 0, "001" }, // the first row does not move, but is selected and written
        { Move::PageUp, 0, "001" },
        { Move::Down, 1, "002" },
        { Move::Down, 2, "003" },
        { Move::Down, 3, "033" },
        { Move::PageDown, 13, "043" },
        { Move::PageDown, 23, "053" },
        { Move::PageDown, 23, "053" }, // fewer than ten rows below: no move
        { Move::Down, 24, "054" },
        { Move::Down, 24, "054" },
        { Move::PageUp, 14, "044" },
        { Move::PageUp, 4, "034" },
        { Move::PageUp, 4, "034" },
        { Move::Up, 3, "033" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        EXPECT_EQ(picker.move(step.key), QString::fromUtf8(step.text));
        EXPECT_EQ(picker.currentRow(), step.row);
        EXPECT_EQ(picker.selectedRows().rows(), QList<int>({ step.row }));
    }
    picker.enter(NumberBoxKind::Start, 0, "44");
    EXPECT_TRUE(picker.selectedRows().rows().isEmpty());
}

TEST(CustomerPicker, NumbersAreWrittenWithThreeDigitsAndNeverCut)
{
    EXPECT_EQ(boxCodeText(7), "007");
    EXPECT_EQ(boxCodeText(123), "123");
    EXPECT_EQ(boxCodeText(1234), "1234");
    EXPECT_EQ(boxCodeText(0), "000");

    CustomerPicker picker = pickerOf({ 1234, 5 });
    EXPECT_EQ(picker.enter(NumberBoxKind::Start, 0, "1234").endBoxText, "005");
    EXPECT_EQ(picker.move(Move::Up), "1234");
}

TEST(CustomerPicker, TheCustomerDatabaseIsReadInItsStoredOrder)
{
    testing::TempDriveTree tree;
    CustomerPicker picker;
    const Status missing = picker.load();
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.message().startsWith(QStringLiteral("データベースを開けません。\rc:\\KRM\\Data\\Kyaku.mdb\r")))
        << missing.message().toStdString();
    EXPECT_EQ(picker.currentRow(), -1);
    EXPECT_EQ(picker.move(Move::Down), std::nullopt);
    EXPECT_EQ(picker.enter(NumberBoxKind::Label, 0, "").focus, Focus::NextLabelBox);

    db::Database database = fixtures::createDatabaseFile(tree.host("c:\\KRM\\DATA\\Kyaku.mdb"));
    fixtures::createCustomerTable(database, { { 3, "三" }, { 1, "一" } });
    fixtures::insertRow(database, "T_取引先", { { "会社コード", 2 }, { "会社名", db::Value() } });
    database.close();
    ASSERT_TRUE(picker.load().ok());
    ASSERT_EQ(picker.rows().size(), 3u);
    EXPECT_EQ(picker.rows()[0].code, 3);
    EXPECT_EQ(picker.rows()[1].name, "一");
    EXPECT_EQ(picker.rows()[2].name, std::nullopt);
    EXPECT_EQ(picker.rows()[2].address1, std::nullopt);
    EXPECT_EQ(picker.currentRow(), 0);
}

} // namespace
} // namespace krm::customerprint
