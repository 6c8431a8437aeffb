// The summary at the end of a reset run: each refused or failed project with every line of its reason, so that
// the cause below a first line ("…を他のプログラムの書き込みから守れません。") is shown too.

#include "reset/ResetOutcome.h"

#include <gtest/gtest.h>

namespace krm::reset {
namespace {

TEST(ResetOutcomeTest, TheSummaryShowsEveryLineOfEachReason)
{
    const std::vector<ProjectResult> results = {
        ProjectResult::done(1, QStringLiteral("一")),
        ProjectResult::refused(2, QStringLiteral("二"), QStringLiteral("データベースの確保"),
            QStringLiteral("c:\\KRM\\DATA\\GENBA002.MDB を他のプログラムの書き込みから守れません。\r"
                           "(3027) 書き込みできません。")),
        ProjectResult::failed(3, QStringLiteral("三"), QStringLiteral("伏図データの削除"),
            QStringLiteral("c:\\HEIMEN\\DATA\\HEIMEN3D003.MDB を削除できません。\r\n(3051) 使用中です。"),
            QStringLiteral("c:\\krmback\\GENBA003")),
    };
    EXPECT_EQ(
        QStringList({
            QStringLiteral("ごわさんできなかった工事があります。"),
            QStringLiteral("完了 1件　取りやめ 0件　中止 1件　失敗 1件"),
            QStringLiteral("( 2 ) 二：データベースの確保で中止しました。"),
            QStringLiteral("　　c:\\KRM\\DATA\\GENBA002.MDB を他のプログラムの書き込みから守れません。"),
            QStringLiteral("　　(3027) 書き込みできません。"),
            QStringLiteral("( 3 ) 三：伏図データの削除で失敗しました。"),
            QStringLiteral("　　c:\\HEIMEN\\DATA\\HEIMEN3D003.MDB を削除できません。"),
            QStringLiteral("　　(3051) 使用中です。"),
            QStringLiteral("　　c:\\krmback\\GENBA003 に消す前の全部のデータがあります。もう一度ごわさんする前に、"
                           "そのバックアップをリストアしてください。"),
        }),
        resetSummaryText(results).split(QLatin1Char('\r')));
}

} // namespace
} // namespace krm::reset
