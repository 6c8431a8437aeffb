// The converter's window, offscreen: it starts the conversion as soon as it is shown, shows the result and ends
// by itself.

#include "takeoffdb/VintraWindow.h"

#include "forms/UiMetrics.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestServices.h"
#include "tests/support/WindowTestSupport.h"
#include "tests/takeoffdb/TakeoffTestSupport.h"

#include <QLabel>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace krm::takeoffdb {
namespace {

using testing::child;
using testing::Office;
using End = ConversionRun::End;

TEST(VintraWindowTest, ConvertsWhenShownAndEndsAfterThePause)
{
    Office office;
    office.oldTemplate();
    office.newTemplate();
    VintraWindow window(testing::windowServices(office.boxes), std::chrono::milliseconds(200));
    QSignalSpy ended(&window, &VintraWindow::ended);
    window.show();
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(1, ended.count());
    EXPECT_EQ(End::Converted, window.lastEnd());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(office.tree.exists(testing::NewTemplatePath));
    EXPECT_TRUE(office.tree.exists(testing::BackupPath));

    // What the pause shows: the banner gone, the detail line empty, the phase line the result.
    EXPECT_TRUE(child<QLabel>(&window, "Label1")->isHidden());
    EXPECT_EQ(QString(), child<QLabel>(&window, "Label3")->text());
    EXPECT_EQ(QStringLiteral("コンバート完了"), child<QLabel>(&window, "Label2")->text());
    EXPECT_TRUE(QFile::exists(testing::saveScreenshot(&window, QStringLiteral("Vintra"))));
}

TEST(VintraWindowTest, AStopEndsAtOnceWithoutTheResult)
{
    Office office;
    office.oldTemplate();
    office.boxes.expectContaining(QStringLiteral("新しいテンプレート（Compact.mdb）がありません。"));
    VintraWindow window(testing::windowServices(office.boxes), std::chrono::hours(1));
    QSignalSpy ended(&window, &VintraWindow::ended);
    window.show();
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(End::NoNewTemplate, window.lastEnd());
    EXPECT_TRUE(child<QLabel>(&window, "Label1")->isHidden());
    EXPECT_NE(QStringLiteral("コンバート完了"), child<QLabel>(&window, "Label2")->text());
}

TEST(VintraWindowTest, LaysOutTheDialog)
{
    testing::TempDriveTree tree;
    testing::ScriptedMessageBoxes boxes;
    VintraWindow window(testing::windowServices(boxes));
    EXPECT_EQ(QStringLiteral("データコンバート"), window.windowTitle());
    EXPECT_EQ(QSize(twipsToPixels(6700), twipsToPixels(4750)), window.size());
    // The left edge is 4330 twips whatever the screen's width; the top edge is centred on its height.
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(screen.x() + twipsToPixels(4330), window.x());
    EXPECT_EQ(screen.y() + twipsToPixels((screen.height() * 15 - 4750) / 2), window.y());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    const QLabel* banner = child<QLabel>(&window, "Label1");
    EXPECT_EQ(QStringLiteral("処 理 中"), banner->text());
    EXPECT_EQ(QPoint(twipsToPixels(1920), twipsToPixels(360)), banner->pos());
    EXPECT_EQ(36.0, banner->font().pointSizeF());
    EXPECT_EQ(twipsRect(1260, 1500, 4155, 285), child<QLabel>(&window, "Label2")->geometry());
    EXPECT_EQ(twipsRect(1900, 2220, 2900, 285), child<QLabel>(&window, "Label3")->geometry());
    EXPECT_TRUE(child<QLabel>(&window, "Label2")->isHidden());
    EXPECT_EQ(QColor(0x00, 0x00, 0x80), child<QLabel>(&window, "Label3")->palette().color(QPalette::WindowText));
    EXPECT_TRUE(QFile::exists(testing::saveScreenshot(&window, QStringLiteral("Vintra-start"))));
}

} // namespace
} // namespace krm::takeoffdb
