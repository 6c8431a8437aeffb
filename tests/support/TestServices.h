#pragma once
// The services of a test: the test's boxes and launcher, the programs' own archiver and, unless the test
// passes another, the real event pump (window tests drive the real window).

#include "forms/QtEventPump.h"
#include "lha/Unlha.h"
#include "platform/Services.h"

namespace krm::testing {

inline Services testServices(MessageBoxes& boxes, ProcessLauncher& launcher,
    EventPumpFactory pump = QtEventPump::factory(), ArchiverCall archiver = lha::Run_Unlha)
{
    return Services { boxes, launcher, std::move(archiver), std::move(pump) };
}

} // namespace krm::testing
