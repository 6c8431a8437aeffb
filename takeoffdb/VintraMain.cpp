// Vintra: upgrades the takeoff template of its data folder to the newer layout, keeping a copy of the old one.

#include "forms/ProgramSetup.h"
#include "forms/QtMessageBoxes.h"
#include "takeoffdb/VintraWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    krm::setUpProgram(QStringLiteral("Vintra"));
    krm::QtMessageBoxes boxes;
    krm::VintraWindow window(boxes);
    boxes.setParent(&window);
    QObject::connect(&window, &krm::VintraWindow::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
