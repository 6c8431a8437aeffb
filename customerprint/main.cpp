// HALVprt: prints the customer list and sheets of twelve address labels.

#include "customerprint/CustomerSelectionWindow.h"
#include "forms/ProgramSetup.h"
#include "forms/QtMessageBoxes.h"
#include "forms/QtPrinterDevices.h"
#include "platform/SettingsStore.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    krm::setUpProgram(QStringLiteral("HALVprt"));
    krm::QtMessageBoxes boxes;
    krm::QtPrinterDevices devices;
    krm::IniSettingsStore settings;
    krm::CustomerSelectionWindow window(boxes, devices, settings);
    boxes.setParent(&window);
    QObject::connect(&window, &krm::CustomerSelectionWindow::ended, &app, &QApplication::exit, Qt::QueuedConnection);
    window.startUp();
    window.showThenLoadCustomers();
    return app.exec();
}
