#pragma once
// The frame of the tally window's tests: the small office on a temporary drive tree, scripted boxes, a clock
// pinned to 7 May 2024 09:05:03, the user's settings and recording printers (no PDF or system printer of
// the environment takes part), and the program's fonts for the Windows font names, as the program has them.

#include "tests/weldtally/TallyTestOffice.h"

#include "weldtally/TallyWindow.h"

#include "forms/UiMetrics.h"
#include "platform/SettingsStore.h"
#include "tests/support/FixedClock.h"
#include "tests/support/RecordingPrinterDevices.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestServices.h"
#include "tests/support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace krm::testing {

class TallyWindowFixture : public ::testing::Test {
protected:
    TallyWindowFixture()
    {
        env.unset("KRM_PDF_PRINTERS");
        env.unset("KRM_SYSTEM_PRINTERS");
        installFontSubstitutions();
    }

    Services services() { return windowServices(boxes, store, devices, clock); }

    // The window after its start-up (which must succeed), shown and active unless show is false; dialogs
    // replace what the command buttons open.
    std::unique_ptr<weldtally::TallyWindow> startWindow(bool show = true, weldtally::TallyDialogs dialogs = {})
    {
        auto window = std::make_unique<weldtally::TallyWindow>(services(), std::move(dialogs));
        EXPECT_TRUE(window->startUp());
        if (show)
            showAndActivate(window.get());
        return window;
    }

    ScopedEnvironment env;
    TallyTestOffice office;
    ScriptedMessageBoxes boxes;
    FixedClock clock { QDateTime(QDate(2024, 5, 7), QTime(9, 5, 3)) };
    IniSettingsStore store;
    RecordingPrinterDevices devices;
};

} // namespace krm::testing
