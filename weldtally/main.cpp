// Velmo: tallies the pressure-weld joints of the current project by floor, part and size pair.

#include "weldtally/TallyWindow.h"

#include "forms/FirstPaintNotice.h"
#include "forms/ProgramSetup.h"
#include "forms/QtMessageBoxes.h"
#include "forms/QtPrinterDevices.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "printing/Printers.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    krm::setUpProgram(QStringLiteral("Velmo"));
    krm::QtMessageBoxes boxes;
    krm::IniSettingsStore store;
    krm::SystemClock clock;
    krm::QtPrinterDevices devices;
    krm::Printers printers(devices);
    krm::TallyWindow window(boxes, store, clock, printers);
    boxes.setParent(&window);
    if (!window.startUp())
        return 0;
    QObject::connect(&window, &krm::TallyWindow::ended, &app, &QApplication::quit);
    krm::noticeFirstPaint(window);
    window.show();
    return app.exec();
}
