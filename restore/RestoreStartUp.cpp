#include "restore/RestoreStartUp.h"

#include "office/FamilyStartUp.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "restore/NameSplitColumnUpgrade.h"
#include "restore/UnfinishedRestores.h"

namespace krm::restore {

bool startRestoreProgram(FamilyState& state, const Services& services, StartUpView& view)
{
    FamilyStartUp startUp(state, services.boxes, services.launcher);
    if (!startUp.findProject())
        return false;
    upgradeNameSplitColumn(state.registry());
    view.centreAndPreviewKeys();
    startUp.checkSdNames(10);
    // A restore that stopped on the way left projects with part of their data restored.
    if (const auto unfinished = unfinishedRestores(); !unfinished.empty())
        services.boxes.inform(unfinishedRestoreText(unfinished));
    return true;
}

} // namespace krm::restore
