#pragma once
// What a project holds, as a reset compares it with what an earlier reset left (ResetMark.h): one line for each
// file a wipe deletes or empties (its Windows path and a digest of its bytes), in the order of their paths, and
// one for the project's registry row (its values). The same lines a second time mean the project holds nothing
// new since.
//
// Files are read by plain handles: never while a database of the project is held (WipeGuard.h), as closing
// such a handle would give up the hold. Fails naming a file that cannot be read.

#include "platform/Result.h"

#include <QStringList>

namespace krm {
class ProjectRow;
class SiteNames;
} // namespace krm

namespace krm::reset {

Result<QStringList> projectStateOf(const SiteNames& names, const ProjectRow& row);
// Its two parts, for a caller that reads the row where the files cannot be read: the files' lines, then the
// row's line after them.
Result<QStringList> projectFilesStateOf(const SiteNames& names);
QString projectRowStateOf(const ProjectRow& row);

} // namespace krm::reset
