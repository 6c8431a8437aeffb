// QVRESTOR: puts a project's backup set from a chosen drive back into a project of this computer.

#include "platform/ProcessLauncher.h"
#include "platform/ProgramSetup.h"
#include "platform/QtMessageBoxes.h"
#include "restore/RestoreWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    krm::setUpProgram(QStringLiteral("QVRESTOR"));
    krm::QtMessageBoxes boxes;
    krm::HostProcessLauncher launcher;
    krm::RestoreWindow window(boxes, launcher);
    boxes.setParent(&window);
    if (!window.startUp())
        return 0;
    QObject::connect(&window, &krm::RestoreWindow::ended, &app, &QApplication::quit);
    window.showAsMainWindow();
    return app.exec();
}
