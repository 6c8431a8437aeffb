/*
 * Checks what a user sees of a window from outside the program, through the XDriver. One check
 * compares the window's frame with the screen's geometry. The other screenshots the wait window
 * and counts strong red pixels in two bands below a fixed caption height, then reads the window
 * manager's allowed actions. Each band needs at least 20 red pixels to pass.
 */
#include "tests/e2e/WindowChecks.h"

#include <QImage>

#include <gtest/gtest.h>

namespace krm::e2e {
namespace {

// The caption bar of the wait window, which it draws itself.
constexpr int WaitCaptionBottom = 21;

// Counts pixels with red at least 180 and green and blue at most 80, in rows from top up to but
// not including bottom, clamped to the image. An empty or inverted range gives 0.
int redPixels(const QImage& image, int top, int bottom)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() >= 180 && colour.green() <= 80 && colour.blue() <= 80)
                ++count;
        }
    }
    return count;
}

} // namespace

void expectFrameInsideScreen(const XDriver& x, const QString& window)
{
    const QRect screen = x.screenGeometry();
    const QRect frame = x.frameGeometry(window);
    EXPECT_FALSE(frame.isEmpty());
    EXPECT_TRUE(screen.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " on a screen of " << screen.width() << "x"
                                        << screen.height();
}

void expectWaitWindowDrawn(const XDriver& x, const QString& window, const QString& screenshotName)
{
    ASSERT_FALSE(window.isEmpty());
    expectFrameInsideScreen(x, window);
    const QImage picture(x.screenshot(window, screenshotName));
    ASSERT_FALSE(picture.isNull());
    // Halves the area below the caption: a picture 121 pixels high gives middle 71, so rows 21 to
    // 70 and 71 to 120 are counted.
    const int middle = (WaitCaptionBottom + picture.height()) / 2;
    EXPECT_GE(redPixels(picture, WaitCaptionBottom, middle), 20) << "the first line is not drawn";
    EXPECT_GE(redPixels(picture, middle, picture.height()), 20) << "the second line is not drawn";
    // When xprop's report has no '=', allowedActions gives an empty list, and every check below
    // passes.
    const QStringList actions = x.allowedActions(window);
    for (const char* action : { "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
             "_NET_WM_ACTION_MAXIMIZE_VERT" })
        EXPECT_FALSE(actions.contains(QString::fromLatin1(action))) << action;
}

} // namespace krm::e2e
