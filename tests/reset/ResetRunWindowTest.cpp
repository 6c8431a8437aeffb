// The reset window while its run is in progress: no key, click or close of the user cuts in.

#include "tests/reset/ResetWindowTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>

#include <functional>

namespace krm::testing {
namespace {

// Boxes that answer the mark's warning Yes, and at the run's overall question first try what a user might
// try in the middle of a run, then answer No.
class InterferingBoxes final : public MessageBoxes {
public:
    MsgAnswer show(const MessageBox& box) override
    {
        texts << box.text;
        if (box.text == QStringLiteral(" ごわさんします　よろしいですか？")) {
            interfere();
            return MsgAnswer::No;
        }
        return MsgAnswer::Yes;
    }
    std::function<void()> interfere;
    QStringList texts;
};

class ResetRunWindowTest : public ResetWindowTest { };

TEST_F(ResetRunWindowTest, KeysClicksAndCloseAreRefusedWhileTheRunIsInProgress)
{
    office(projects(5));
    InterferingBoxes interfering;
    reset::ResetWindow window(testServices(interfering, launcher));
    ASSERT_TRUE(window.startUp());
    showAndActivate(&window);
    QSignalSpy ended(&window, &reset::ResetWindow::ended);
    child<QCheckBox>(&window, QStringLiteral("Goasan_Check"))->setChecked(true);
    registry().execute(QStringLiteral("UPDATE 工事テーブル SET 予備 = 1 WHERE 番号 IN (2, 3)"));
    auto* numberBox = child<QLineEdit>(&window, QStringLiteral("txtKojNo"));
    const QString numberText = numberBox->text();

    int questions = 0;
    interfering.interfere = [&] {
        ++questions;
        window.close();
        EXPECT_TRUE(window.isVisible());
        window.setFocus();
        for (Qt::Key key : { Qt::Key_F1, Qt::Key_F3, Qt::Key_Escape })
            QTest::keyClick(&window, key);
        auto* grid = child<QTableView>(&window, QStringLiteral("dbgKoj"));
        const QRect cell = grid->visualRect(grid->model()->index(3, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClicks(numberBox, QStringLiteral("4"));
        QTest::keyClick(numberBox, Qt::Key_Return);
    };
    QTest::keyClick(&window, Qt::Key_F1);

    EXPECT_EQ(1, questions); // F1 started no second run
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(0, ended.count());
    EXPECT_EQ(0, window.resetState().rangeMode);
    EXPECT_EQ(numberText, numberBox->text());
    EXPECT_EQ((std::vector<int> { 2, 3 }), flagged()); // No kept the flags; no click or Enter toggled one
}

} // namespace
} // namespace krm::testing
