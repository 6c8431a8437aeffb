#pragma once
// What a user sees of a window on the X server's screen, checked from outside the program: for the end-to-end
// tests and for the window tests on a real X server.

#include "tests/e2e/XServer.h"

#include <QString>

namespace krm::e2e {

// The whole frame of the window, with the title bar and borders a window manager put around it, lies inside
// the screen.
void expectFrameInsideScreen(const XDriver& x, const QString& window);

// The wait window WAITDLG as the user must see it while the program waits: on the screen with both red lines
// drawn (red in the upper and in the lower half of the area below its caption bar), and nothing a window
// manager offers to close, minimise or maximise it. Saves a screenshot of it under the name.
void expectWaitWindowDrawn(const XDriver& x, const QString& window, const QString& screenshotName);

} // namespace krm::e2e
