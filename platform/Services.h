#pragma once
// The stand-ins for the platform that a program's logic and windows call, made once: in each main.cpp the
// real ones, in the tests their doubles. Passed by value; the boxes, the launcher and the clock are referred to,
// not owned.

#include "platform/ArchiverCall.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"

namespace krm {

class MessageBoxes;
class ProcessLauncher;

struct Services {
    MessageBoxes& boxes;
    ProcessLauncher& launcher;
    // The LHA archiver's command line (lha::Run_Unlha in the programs).
    ArchiverCall archiver;
    // The pump of one run: the real one keeps user input out of the program's windows while it lives.
    EventPumpFactory makeEventPump;
    // Date and time stamps; a test pins it.
    const Clock& clock = systemClock();
};

} // namespace krm
