// QVRESTOR: puts a project's backup set from a chosen drive back into a project of this computer.

#include "forms/ProgramSetup.h"
#include "forms/QtEventPump.h"
#include "forms/QtMessageBoxes.h"
#include "lha/Unlha.h"
#include "platform/ProcessLauncher.h"
#include "restore/RestoreWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    krm::setUpProgram(QStringLiteral("QVRESTOR"));
    krm::QtMessageBoxes boxes;
    krm::HostProcessLauncher launcher;
    const krm::Services services { boxes, launcher, krm::lha::Run_Unlha, krm::QtEventPump::factory() };
    krm::RestoreWindow window(services);
    boxes.setParent(&window);
    if (!window.startUp())
        return 0;
    QObject::connect(&window, &krm::RestoreWindow::ended, &app, &QApplication::quit);
    window.showAsMainWindow();
    return app.exec();
}
