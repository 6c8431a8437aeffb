#pragma once
// The scan of a backup medium: for each project number 1 to 999 known to this computer's registry, the
// backup folder named after the first eight characters of the project's data path is looked for on the
// medium's drive (the set named GENBAnnn, with its copy of the project record); every folder whose record reads
// becomes the next row of the source list, with the number and name that the record holds. The rows are in
// ascending order of the local project number; the list holds at most 500, so a medium with more lists the
// first 500.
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

class SourceList;

inline constexpr int FirstScannedNumber = 1;
inline constexpr int LastScannedNumber = 999;

// Empties the list, then fills it; gives the number of sets listed.
Result<int> scanBackupMedia(db::Database& registry, const QString& sourceDrive, SourceList& list);

} // namespace krm
