#pragma once
// The whole of every program's main(): the QApplication, the program's set-up (ProgramSetup.h), the real
// services, the main window made with them, its load handler, and the event loop until the window ends the
// program. A main window of a program has
//   Window(Services services)  the window with the program's services
//   bool startUp()             its load handler; false: the program ends without showing the window
//   void showAsMainWindow()    shows it as the program's window
//   signal ended() or ended(int exitCode), the end of the program (exit code 0 unless given).

#include "forms/FirstPaintNotice.h"
#include "forms/ProgramSetup.h"
#include "forms/QtMessageBoxes.h"
#include "forms/QtPrinterDevices.h"
#include "platform/ProcessLauncher.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QString>

namespace krm {

// The real stand-ins of one program: message boxes over its main window, the host's processes, the
// user's settings file, the Qt printers, the LHA archiver, the Qt event pump and the system clock.
class RealServices {
public:
    Services services();
    // The boxes are shown over the program's main window.
    void showBoxesOver(QWidget& window) { m_boxes.setParent(&window); }

private:
    QtMessageBoxes m_boxes;
    HostProcessLauncher m_launcher;
    IniSettingsStore m_settings;
    QtPrinterDevices m_printers;
};

template <class Window> int runProgram(int& argc, char** argv, const QString& programName)
{
    QApplication app(argc, argv);
    setUpProgram(programName);
    RealServices real;
    Window window(real.services());
    real.showBoxesOver(window);
    // Queued, so that an end during the load handler still ends the event loop that follows it.
    QObject::connect(
        &window, &Window::ended, &app, [](auto... exitCode) { QCoreApplication::exit(exitCode...); },
        Qt::QueuedConnection);
    if (!window.startUp())
        return 0;
    noticeFirstPaint(window);
    window.showAsMainWindow();
    return app.exec();
}

} // namespace krm
