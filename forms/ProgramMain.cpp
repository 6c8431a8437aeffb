/*
 * Bundles the real services, the LHA runner and the Qt event-pump factory into one Services value.
 */
#include "forms/ProgramMain.h"

#include "forms/QtEventPump.h"
#include "lha/Unlha.h"

namespace krm {

Services RealServices::services()
{
    return Services { m_boxes, m_launcher, m_settings, m_printers, lha::Run_Unlha, QtEventPump::factory() };
}

} // namespace krm
