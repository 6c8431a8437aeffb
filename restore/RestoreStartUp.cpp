#include "restore/RestoreStartUp.h"

#include "office/FamilyStartUp.h"
#include "platform/Services.h"
#include "restore/NameSplitColumnUpgrade.h"

namespace krm::restore {

bool startRestoreProgram(FamilyState& state, const Services& services, StartUpView& view)
{
    FamilyStartUp startUp(state, services.boxes, services.launcher);
    if (!startUp.findProject())
        return false;
    upgradeNameSplitColumn(state.registry());
    view.centreAndPreviewKeys();
    startUp.checkSdNames(10);
    return true;
}

} // namespace krm::restore
