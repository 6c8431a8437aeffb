#pragma once
// Extracts every member of an LHA archive flat into one folder, as the archiver's e command does: a member
// goes to its last name component only (see MemberName.h for the names that are refused), replaces a file of
// that name, and keeps its time stamp.
//
// All or nothing: every member is written beside its target under a temporary name, and only when the whole
// archive has been read and every length and CRC checked do the files take their names. A damaged archive so
// leaves the folder as it was: no partial file, older files of the members' names untouched.
//
// An archive of more than MaxMembers members is refused before anything is written (its headers are counted
// first): no data of the programs has that many files (a project's floor plan has a file or two per floor of
// 109, its wooden data two; ten thousand hand-drawn images are far beyond any project's), and the
// packer refuses to make one (Unlha.h).
//
// Failure modes: the archive cannot be opened or is damaged (truncated, a header that cannot be read, data
// that fails its CRC or runs beyond the size its header declares), a member is refused, the sizes the
// headers declare do not fit together in the room the folder's disk has ("ディスクの空き容量が足りません。":
// an archive that would fill the disk is refused before it does), the folder cannot be written (then, rarely,
// while the files take their names: those before stay in place). The first failure ends the extraction with a
// message.

#include "platform/Result.h"

#include <QString>

#include <functional>

namespace krm::lha {

inline constexpr int MaxMembers = 10000;

// Host path of the file that receives the member of that (already checked) name.
using TargetResolver = std::function<Result<QString>(const QString& memberName)>;

// Without a resolver, a member goes to folder + "/" + its name.
Status extractFlat(const QString& archivePath, const QString& folder, const TargetResolver& resolve = {});

} // namespace krm::lha
