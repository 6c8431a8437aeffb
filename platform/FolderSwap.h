#pragma once
// The host steps by which one folder takes another's place: a folder made new, two entries swapped in one step,
// a rename that never replaces what is there, a second name for a file, and the writing of a folder's entries
// and files to the medium. Every path is a host path; shownName is how a message names the entry (its Windows
// path as the user knows it). No step follows a link, except the sync of a folder, which syncs the folder the
// path resolves to.
//
// Failure modes: each call fails with the system's reason and the shown name. exchange() and renameUnlessTaken()
// say apart, without failing, what the file system cannot do in one step or a name that is taken, so that the
// caller can take its own second road; in every failure nothing has moved.

#include "platform/Result.h"

#include <QString>

namespace krm::folderswap {

// What lies at a host path, without following a link.
enum class Entry { None, Folder, Other };
Entry entryAt(const QString& hostPath);

// Makes a folder that was not there: fails when anything is (a folder planted under the name is never taken).
Status makeNewFolder(const QString& hostPath, const QString& shownName);

// Swaps the two entries in one step. Gives false, nothing changed, where the file system cannot.
Result<bool> exchange(const QString& first, const QString& second, const QString& shownName);

// Renames from to to unless something is there. Gives false, nothing changed, when to is taken. Where the file
// system cannot refuse in one step, a file is given the name as a second one (refused just as well) and loses its
// first; where it has no second names (a folder, a FAT stick) the name is tested and then renamed (two steps).
Result<bool> renameUnlessTaken(const QString& from, const QString& to, const QString& shownName);

// Renames from over to in one step (an entry at to is replaced).
Status renameOver(const QString& from, const QString& to, const QString& shownName);

// A second name for a file (a hard link), or a copy where the file system has no second names.
Status linkOrCopy(const QString& from, const QString& to, const QString& shownName);

// The file's content reaches the medium.
Status syncFile(const QString& hostPath, const QString& shownName);
// The folder's entries reach the medium; a folder that is a link is the folder it points at. A file system that
// cannot sync a folder has nothing to sync.
Status syncFolder(const QString& hostPath, const QString& shownName);
// Every regular file directly in the folder, then the folder itself, reach the medium.
Status syncFolderAndFiles(const QString& hostPath, const QString& shownName);

} // namespace krm::folderswap
