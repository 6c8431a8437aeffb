#pragma once
// The environment of every test executable, set by its main before any fixture, QApplication, Drives or
// Printers reads it, so that a run does the same whatever the calling shell exported:
//
// - LANG C.UTF-8 and the KRM_SOURCE_DIR and KRM_BINARY_DIR of this build, unless the caller set them;
// - no drive map and no program folder (KRM_DRIVES, KRM_APP_PATH): drive c: follows XDG_DATA_HOME;
// - the user's settings, data and runtime folders (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR) in an
//   empty folder of the process's own, removed at its end, so that no test reaches the caller's;
// - no PDF printer (KRM_PDF_PRINTERS), the system's printers left out (KRM_SYSTEM_PRINTERS=none) and no other
//   print spooler (CUPS_SERVER), so that nothing a test prints reaches a real printer;
// - no first-paint notice (KRM_FIRST_PAINT_NOTICE).
//
// A test that needs another state sets it for itself (TempDriveTree, PdfPrinterEnvironment,
// SystemPrinterEnvironment, ScopedEnvironment). Linking it also gives the leak checks of the sanitizer build
// their suppressions.

#include <QTemporaryDir>

namespace krm::testing {

class TestEnvironment {
public:
    TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

private:
    QTemporaryDir m_home;
};

} // namespace krm::testing
