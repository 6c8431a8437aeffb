// QVBACKUP: backs up one project's data to a chosen drive as a backup set.

#include "backup/BackupWindow.h"
#include "forms/ProgramSetup.h"
#include "forms/QtEventPump.h"
#include "forms/QtMessageBoxes.h"
#include "lha/Unlha.h"
#include "platform/ProcessLauncher.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    krm::setUpProgram(QStringLiteral("QVBACKUP"));
    krm::QtMessageBoxes boxes;
    krm::HostProcessLauncher launcher;
    const krm::Services services { boxes, launcher, krm::lha::Run_Unlha, krm::QtEventPump::factory() };
    krm::BackupWindow window(services);
    boxes.setParent(&window);
    if (!window.startUp())
        return 0;
    QObject::connect(&window, &krm::BackupWindow::ended, &app, &QApplication::quit);
    window.showAsMainWindow();
    return app.exec();
}
