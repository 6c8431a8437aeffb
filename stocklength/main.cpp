// Lunder: edits the table of cut-length ranges and stock lengths per bar diameter and diameter group.

#include "forms/ProgramSetup.h"
#include "forms/QtEventPump.h"
#include "forms/QtMessageBoxes.h"
#include "stocklength/LunderWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    krm::setUpProgram(QStringLiteral("Lunder"));
    krm::QtMessageBoxes boxes;
    krm::stocklength::LunderWindow window(boxes, krm::QtEventPump::factory());
    boxes.setParent(&window);
    QObject::connect(&window, &krm::stocklength::LunderWindow::ended, &app, &QApplication::quit);
    if (!window.startUp())
        return 0;
    return app.exec();
}
