#pragma once
// What the stock-length tests share: a drive tree with an empty \KRM\DATA\, scripted boxes, the path of the
// combination database and its rows read back.

#include "db/Database.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"

#include <QString>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace krm::stocklength::test {

// One stored row: 材質, グループ, 太さ, 開始切り寸, 終了切り寸, 定尺 (備考 must be Null).
using StoredTuple = std::tuple<qint64, QString, qint64, qint64, qint64, qint64>;

class StockLengthTest : public ::testing::Test {
protected:
    void SetUp() override { tree.makeFolder(QStringLiteral("\\KRM\\DATA")); }

    QString dbHost() const { return tree.host(QStringLiteral("\\KRM\\DATA\\ZRTeijyaku.mdb")); }

    // Every row of 固定定尺テーブル ordered by 太さ and 開始切り寸 (optionally of one 太さ).
    std::vector<StoredTuple> storedRows(int diameter = 0) const
    {
        db::Database database = db::Database::open(dbHost());
        const QString where = diameter ? QStringLiteral(" WHERE 太さ = ?") : QString();
        const db::Database::Params params = diameter ? db::Database::Params { diameter } : db::Database::Params {};
        const db::QueryResult rows = database.query(
            QStringLiteral("SELECT 材質, グループ, 太さ, 開始切り寸, 終了切り寸, 定尺, 備考 FROM 固定定尺テーブル")
                + where + QStringLiteral(" ORDER BY 太さ, 開始切り寸"),
            params);
        std::vector<StoredTuple> result;
        for (const db::QueryResult::Row& row : rows.rows()) {
            EXPECT_TRUE(row[6].isNull());
            result.emplace_back(row[0].integer(), row[1].text(), row[2].integer(), row[3].integer(), row[4].integer(),
                row[5].integer());
        }
        return result;
    }

    testing::TempDriveTree tree;
    testing::ScriptedMessageBoxes boxes;
};

} // namespace krm::stocklength::test
