#pragma once
// The services of a test: the test's boxes and launcher, the programs' own archiver and, unless the test
// passes others, the real event pump (window tests drive the real window) and the system clock.

#include "forms/QtEventPump.h"
#include "lha/Unlha.h"
#include "platform/Services.h"

namespace krm::testing {

inline Services testServices(MessageBoxes& boxes, ProcessLauncher& launcher,
    EventPumpFactory pump = QtEventPump::factory(), ArchiverCall archiver = lha::Run_Unlha,
    const Clock& clock = systemClock())
{
    return Services { boxes, launcher, std::move(archiver), std::move(pump), clock };
}

} // namespace krm::testing
