#pragma once
// The stand-ins for the platform that a program's logic and windows call, made once: in each main.cpp the
// real ones (forms/ProgramMain.h), in the tests their doubles. Passed by value; the boxes, the launcher, the
// settings store, the printers and the clock are referred to, not owned.

#include "platform/ArchiverCall.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"

namespace krm {

class MessageBoxes;
class PrinterDevices;
class ProcessLauncher;
class SettingsStore;

struct Services {
    MessageBoxes& boxes;
    ProcessLauncher& launcher;
    // The per-user settings (GetSetting/SaveSetting).
    SettingsStore& settings;
    // The system's printers and the PDF printers.
    PrinterDevices& printers;
    // The LHA archiver's command line (lha::Run_Unlha in the programs).
    ArchiverCall archiver;
    // The pump of one run: the real one keeps user input out of the program's windows while it lives.
    EventPumpFactory makeEventPump;
    // Date and time stamps; a test pins it.
    const Clock& clock = systemClock();
};

} // namespace krm
