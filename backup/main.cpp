// QVBACKUP: backs up one project's data to a chosen drive as a backup set.

#include "backup/BackupWindow.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProgramSetup.h"
#include "platform/QtMessageBoxes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    krm::setUpProgram(QStringLiteral("QVBACKUP"));
    krm::QtMessageBoxes boxes;
    krm::HostProcessLauncher launcher;
    krm::BackupWindow window(boxes, launcher);
    boxes.setParent(&window);
    if (!window.startUp())
        return 0;
    QObject::connect(&window, &krm::BackupWindow::ended, &app, &QApplication::quit);
    window.showAsMainWindow();
    return app.exec();
}
