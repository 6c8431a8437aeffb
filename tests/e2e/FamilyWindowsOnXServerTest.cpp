// The backup family's windows on a real X server, without and with a window manager (CTest runs every test
// both ways): opened maximised, each window's whole frame lies inside the screen and every control of its
// bottom panel inside its client area; the wait window is on the screen with both its red lines drawn before
// the backup waits for the transmission program, and has nothing a window manager could close or minimise.

#include "backup/BackupWindow.h"
#include "family/DriveList.h"
#include "family/FamilyWindow.h"
#include "reset/ResetWindow.h"
#include "restore/RestoreWindow.h"
#include "tests/e2e/WindowChecks.h"
#include "tests/e2e/XServer.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/SampleOfficeCopy.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TestServices.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace krm::e2e {
namespace {

class FamilyWindowsOnXServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const sample::OfficeReport report = testing::copySampleOffice();
        ASSERT_EQ(sample::OfficeReport::Outcome::Made, report.outcome) << report.message.toStdString();
    }

    // Shows the window as its program does, and waits until it stands where it stays: a window manager frames
    // it a moment after it is shown, and the window then fits its frame into the screen.
    void showAsTheProgramDoes(FamilyWindow& window)
    {
        window.showAsMainWindow();
        const bool framed = QTest::qWaitFor(
            [&] {
                const QWindow* handle = window.windowHandle();
                return handle && handle->isExposed()
                    && (manager == WindowManager::None || !handle->frameMargins().isNull())
                    && window.screen()->availableGeometry() == window.frameGeometry();
            },
            5000);
        EXPECT_TRUE(framed) << "the window does not settle, window manager: " << toString(manager);
        QTest::qWait(200);
    }

    static QString idOf(const QWidget& window) { return QString::number(window.winId()); }

    testing::TempDriveTree tree;
    testing::ScriptedMessageBoxes boxes;
    testing::RecordingProcessLauncher launcher;
    WindowManager manager = windowManagerFromEnvironment();
    XDriver x { qEnvironmentVariable("DISPLAY") };
};

TEST_F(FamilyWindowsOnXServerTest, EachWindowOpensWithItsFrameInsideTheScreenAndItsControlsInsideTheWindow)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<FamilyWindow>(const Services&)> started;
    };
    const Case cases[] = {
        { "BACKUP2",
            [](const Services& services) {
                auto window = std::make_unique<backup::BackupWindow>(services);
                EXPECT_TRUE(window->startUp());
                return std::unique_ptr<FamilyWindow>(std::move(window));
            } },
        { "RESTORE2",
            [](const Services& services) {
                auto window = std::make_unique<restore::RestoreWindow>(services);
                EXPECT_TRUE(window->startUp());
                return std::unique_ptr<FamilyWindow>(std::move(window));
            } },
        { "QVgoasan",
            [](const Services& services) {
                auto window = std::make_unique<reset::ResetWindow>(services);
                EXPECT_TRUE(window->startUp());
                return std::unique_ptr<FamilyWindow>(std::move(window));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<FamilyWindow> window = c.started(testing::testServices(boxes, launcher));
        showAsTheProgramDoes(*window);
        x.screenshot(QString(), QStringLiteral("x-%1-%2").arg(QString::fromLatin1(c.name), toString(manager)));
        expectFrameInsideScreen(x, idOf(*window));
        // What the X server shows as the client area is the window as it laid out its controls.
        EXPECT_EQ(window->size(), x.clientGeometry(idOf(*window)).size());
        const QWidget* panel = window->findChild<QWidget*>(QStringLiteral("SSPanel2"));
        ASSERT_NE(nullptr, panel);
        QList<const QWidget*> controls { panel };
        for (const QWidget* control : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            controls << control;
        ASSERT_GT(controls.size(), 5);
        for (const QWidget* control : controls) {
            if (!control->isVisibleTo(window.get()))
                continue;
            const QRect inWindow(control->mapTo(window.get(), QPoint()), control->size());
            EXPECT_TRUE(window->rect().contains(inWindow))
                << control->objectName().toStdString() << " at " << inWindow.x() << "," << inWindow.y() << " "
                << inWindow.width() << "x" << inWindow.height() << " in " << window->width() << "x" << window->height();
        }
    }
}

TEST_F(FamilyWindowsOnXServerTest, TheWaitWindowIsDrawnBeforeTheBackupWaitsForTheTransmissionProgram)
{
    backup::BackupWindow window(testing::testServices(boxes, launcher));
    ASSERT_TRUE(window.startUp());
    showAsTheProgramDoes(window);
    window.findChild<DriveList*>(QStringLiteral("Drive1"))->setDrive(QStringLiteral("d:"));
    const QWidget* wait = window.findChild<QWidget*>(QStringLiteral("WAITDLG"));
    ASSERT_NE(nullptr, wait);
    // The run waits for the transmission program without a look at the window system.
    launcher.whileRunning = [&] {
        EXPECT_TRUE(wait->isVisible());
        expectWaitWindowDrawn(x, idOf(*wait), QStringLiteral("x-WAITDLG-%1").arg(toString(manager)));
    };
    boxes.expect(QStringLiteral("バックアップ完了"));
    window.runBackup();
    EXPECT_EQ(1, launcher.waited.size());
    EXPECT_FALSE(wait->isVisible());
}

} // namespace
} // namespace krm::e2e
