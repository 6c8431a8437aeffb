// QVgoasan as a user runs it: started in an X server on the sample office, two projects marked by number and
// Enter, then Esc.

#include "db/Database.h"
#include "platform/Cp932.h"
#include "tests/e2e/EndToEndSupport.h"

namespace krm::e2e {
namespace {

const QString kMainCaption = QStringLiteral("データごわさん");

class ResetEndToEndTest : public EndToEndTest {
protected:
    std::vector<qint64> flagged() const
    {
        db::Database registry = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")));
        const db::QueryResult rows
            = registry.query(QStringLiteral("SELECT 番号 FROM 工事テーブル WHERE 予備 = 1 ORDER BY 番号"));
        std::vector<qint64> numbers;
        for (const auto& row : rows.rows())
            numbers.push_back(row.at(0).integer());
        return numbers;
    }
};

TEST_F(ResetEndToEndTest, TwoProjectsAreMarkedByNumberAndEscEndsTheProgram)
{
    QString window;
    auto program = start(QStringLiteral("QVgoasan"), kMainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.screenshot(window, QStringLiteral("e2e-QVgoasan"));
    // The number box holds the selected project 1. A number and Enter mark it and go to 実行(F1); Shift+Tab
    // comes back to the number box.
    x.keys(window, { "BackSpace", "BackSpace", "BackSpace" });
    x.type(window, QStringLiteral("2"));
    x.keys(window, { "Return", "shift+Tab" });
    x.type(window, QStringLiteral("4"));
    x.keys(window, { "Return" });
    x.screenshot(window, QStringLiteral("e2e-QVgoasan-marked"));
    endWithEsc(*program, window);
    EXPECT_EQ((std::vector<qint64> { 2, 4 }), flagged());
    // The start-up took no hand-over and left the file ready for the next one.
    EXPECT_EQ(*cp932::encode(QStringLiteral("[データ]\r\nKOJNO=0\r\nひろい・加工スイッチ=hiroi\r\n")),
        tree.readFile(QStringLiteral("c:\\KRM\\DATA\\NEXTPRG.INI")));
}

} // namespace
} // namespace krm::e2e
