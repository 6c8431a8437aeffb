#pragma once
// What a killed run of the backup family leaves behind is removed at the next run's start: the work files and
// folders (WorkNames.h) in every folder where the runs write a project's data, taken from the kind table: the
// data folder, the project's floor-plan, wooden and hand-drawn folders, the folders of the kinds' archives and
// joined databases, and the staging folders, on the current drive and on c: (where the backup program packs
// the floor plan). Work of a run that is still going is left alone.

#include "backupset/SiteNames.h"

namespace krm {

// Gives how many entries went; a folder that cannot be cleaned is passed over.
int removeLeftOverWork(const SiteNames& names);

} // namespace krm
