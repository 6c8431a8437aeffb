// QVgoasan: backs up the marked projects and wipes them clean, so that their numbers can be used again.

#include "forms/ProgramSetup.h"
#include "forms/QtEventPump.h"
#include "forms/QtMessageBoxes.h"
#include "lha/Unlha.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "reset/ResetWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    krm::setUpProgram(QStringLiteral("QVgoasan"));
    krm::QtMessageBoxes boxes;
    krm::HostProcessLauncher launcher;
    krm::IniSettingsStore settings;
    const krm::Services services { boxes, launcher, krm::lha::Run_Unlha, krm::QtEventPump::factory() };
    krm::ResetWindow window(services, settings);
    boxes.setParent(&window);
    QObject::connect(&window, &krm::ResetWindow::ended, &app, &QApplication::quit);
    if (!window.startUp())
        return 0;
    window.showAsMainWindow();
    return app.exec();
}
