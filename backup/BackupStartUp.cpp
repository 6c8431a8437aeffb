/*
 * Stops with false before touching the view when no project is found; otherwise prepares the view,
 * then checks the names up to 4.
 */
#include "backup/BackupStartUp.h"

#include "office/FamilyStartUp.h"
#include "platform/Services.h"

namespace krm::backup {

bool startBackupProgram(FamilyState& state, const Services& services, StartUpView& view)
{
    FamilyStartUp startUp(state, services.boxes, services.launcher);
    if (!startUp.findProject())
        return false;
    view.centreAndPreviewKeys();
    startUp.checkSdNames(4);
    return true;
}

} // namespace krm::backup
