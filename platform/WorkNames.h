#pragma once
// The hidden work names of the programs: a file or folder that is being made, or set aside, lies beside the
// one it stands for under ".<name>~<process>-<16 hex digits>.<tag>" (tags: "tmp" a file being written, "new"
// a set being written, "old" a set set aside). The random part makes the name unpredictable; the process
// number lets a later run tell what a killed run left (its process is gone) from the work of a run that is
// still going, so that the leftovers can be removed at the next run's start.

#include "platform/Result.h"

#include <QString>

namespace krm::worknames {

// A new name for the work copy of baseName (cut to 100 characters, so the name stays short enough).
QString make(const QString& baseName, const QString& tag);

// The name (no folder) is a work name of this kind; with a tag, of that tag only.
bool isWorkName(const QString& name, const QString& tag = QString());
// A work name of baseName (compared without regard to case) with that tag.
bool isWorkNameOf(const QString& name, const QString& baseName, const QString& tag);

// The name a work name stands for ("GENBA001" of ".GENBA001~123-....new"); empty for other names.
QString baseOf(const QString& name);
// The tag of a work name; empty for other names.
QString tagOf(const QString& name);

// The work name's process is no longer running: gone, or ended and not yet collected by its parent.
bool isLeftOver(const QString& name);

// Removes what killed runs left in a host folder: work files, and work folders with everything below them
// (links are removed, never followed). A folder that does not exist holds nothing. Gives how many entries of
// the folder went; fails with the first that could not be removed.
Result<int> removeLeftOvers(const QString& hostFolder);

// Removes what killed runs left in a host folder of one kind only: regular files whose work name has that tag
// (folders, links and other entries of the shape, and work names of other tags, stay). Gives how many went;
// fails with the first that could not be removed.
Result<int> removeLeftOverFiles(const QString& hostFolder, const QString& tag);

// Removes a host folder and everything below it, never following a link (a link is removed as a file), each
// entry by the bytes of its name, whatever its encoding. A failure names the folder by its host path, or
// names shownName instead when one is given (the folder as the user knows it).
Status removeTree(const QString& hostFolder, const QString& shownName = QString());

} // namespace krm::worknames
