#pragma once
// The scan of a backup medium: for each project number 1 to 999 known to this computer's registry, the
// backup folder named after the first eight characters of the project's data path is looked for on the
// medium's drive (the set named GENBAnnn, with its copy of the project record); every folder whose record reads
// becomes the next row of the source list, with the number and name that the record holds, in ascending order
// of the local project number. After every project's current set come the sets the reset kept (KeptSets.h),
// project by project in the same order, the most recently kept first, each with the time it was kept before its
// name ("〔26/12/16 17:18:44〕本町三丁目ビル新築工事"); a kept set is listed only when its record holds the
// number its folder is named after (GENBA001.… : 1). The list holds at most 500: the sets a fuller medium has no
// row for are counted (SourceList::leftOutCount), and the window says so.
//
// A project whose data path is Null or not a plain GENBA file name, and a record that cannot be read or holds
// fewer than 17 readable values, are skipped and the scan goes on. A drive that is not ready finds nothing.
// A registry that cannot be queried fails the scan; the list is then left empty.

#include "platform/Result.h"

#include <QString>

namespace krm::db {
class Database;
}

namespace krm {
struct KeptSet;
} // namespace krm

namespace krm::restore {

class SourceList;

inline constexpr int FirstScannedNumber = 1;
inline constexpr int LastScannedNumber = 999;

// Empties the list, then fills it; gives the number of sets listed.
Result<int> scanBackupMedia(db::Database& registry, const QString& sourceDrive, SourceList& list);

// The name column of a kept set: the time it was kept, then the name its record holds.
QString keptSetLabel(const KeptSet& kept, const QString& name);

} // namespace krm::restore
