#pragma once
// The services of a test. testServices: the family's runs and windows, with the test's boxes and launcher, the
// programs' own archiver and, unless the test passes others, the real event pump (window tests drive the real
// window) and the system clock. windowServices: the windows of the other programs, which start no process, with
// the test's boxes, settings and printers. Where a test names none, the settings are the user's settings of the
// test's drive tree and no printer is installed.

#include "forms/QtEventPump.h"
#include "lha/Unlha.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "tests/support/RecordingPrinterDevices.h"
#include "tests/support/RecordingProcessLauncher.h"

namespace krm::testing {

// The settings file under the test's XDG_CONFIG_HOME.
inline SettingsStore& userSettings()
{
    static IniSettingsStore settings;
    return settings;
}

inline PrinterDevices& noPrinters()
{
    static RecordingPrinterDevices none { QStringList() };
    return none;
}

inline Services testServices(MessageBoxes& boxes, ProcessLauncher& launcher,
    EventPumpFactory pump = QtEventPump::factory(), ArchiverCall archiver = lha::Run_Unlha,
    const Clock& clock = systemClock())
{
    return Services { boxes, launcher, userSettings(), noPrinters(), std::move(archiver), std::move(pump), clock };
}

inline Services windowServices(MessageBoxes& boxes, SettingsStore& settings = userSettings(),
    PrinterDevices& printers = noPrinters(), const Clock& clock = systemClock(),
    EventPumpFactory pump = QtEventPump::factory())
{
    // Their windows start no process: one that did would be recorded here and started nowhere.
    static RecordingProcessLauncher noProcesses;
    return Services { boxes, noProcesses, settings, printers, lha::Run_Unlha, std::move(pump), clock };
}

} // namespace krm::testing
