// Sevrin: copies the chosen one of six specification sets into the current project's takeoff database.

#include "forms/ProgramSetup.h"
#include "forms/QtMessageBoxes.h"
#include "takeoffdb/SevrinWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    krm::setUpProgram(QStringLiteral("Sevrin"));
    krm::QtMessageBoxes boxes;
    krm::SevrinWindow window(boxes);
    boxes.setParent(&window);
    if (!window.startUp())
        return 0;
    QObject::connect(&window, &krm::SevrinWindow::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
