#include "db/DbError.h"

#include <gtest/gtest.h>

namespace krm::db {
namespace {

// The one-line forms that the restore's reports and the copy of a database in use are made of.
TEST(DbErrorTextTest, OneLineForms)
{
    const DbError tooLong(jet::FieldTooSmall, QStringLiteral("工事名"));
    const DbError held(jet::Locked, QStringLiteral("BEXLIN.MDB"));
    const DbError unreadable(jet::DiskError, QString());
    struct Case {
        const char* name;
        QString actual;
        QString expected;
    };
    const Case cases[] = {
        { "numbered line", tooLong.numberedLine(),
            QStringLiteral("エラー番号＝3163 フィールドのサイズが小さすぎるため、データを格納できません。（工事名）") },
        { "numbered line without detail", unreadable.numberedLine(),
            QStringLiteral("エラー番号＝3043 ディスクの読み書きでエラーが発生しました。") },
        { "failure of a step", held.failureOf(QStringLiteral("工事テーブルに書き込めません")),
            QStringLiteral("工事テーブルに書き込めません（エラー番号＝3218）: "
                           "他のユーザーがロックしているため、更新できません。（BEXLIN.MDB）") },
        { "read failure of a held database", held.readFailureAt(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")),
            QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB は他のプログラムが使用中です。") },
        { "read failure otherwise", tooLong.readFailureAt(QStringLiteral("\\KRM\\DATA\\BEXLIN.MDB")),
            QStringLiteral(
                "\\KRM\\DATA\\BEXLIN.MDB: "
                "データベースを読み込めません（フィールドのサイズが小さすぎるため、データを格納できません。）。") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.actual);
    }
}

} // namespace
} // namespace krm::db
