#pragma once
// The mark of a restore that did not finish. Before a run puts the first file of a project in place it marks
// the project, synced to the disk, and it takes the mark away only once every staged kind is in place, the
// project's row refilled and no kind failed or was cancelled: a run that stopped on the way (killed, a power
// cut) or left a kind old leaves the project marked, and
// every start of the restore tells the user which projects hold part old and part restored data, until a
// restore of each completes.
//
// The mark is the file \KRM\DATA\QVRESTOR.UNF on the current drive, one line per project, UTF-8: the project
// number, its data path and the set it was restored from, separated by tabs. Lines that do not read are left
// out; a project is marked once however often its restore stopped.

#include "platform/Result.h"

#include <QString>

#include <vector>

namespace krm::restore {

struct UnfinishedRestore {
    qint64 number = 0;
    QString dataPath; // GENBA004.MDB
    QString source; // the set's folder: d:\krmback\GENBA002\ .

    bool operator==(const UnfinishedRestore&) const = default;
};

// The projects marked, in the order they were marked.
std::vector<UnfinishedRestore> unfinishedRestores();

// Marks the project (replacing an older mark of it); synced to the disk when it returns.
Status markUnfinished(const UnfinishedRestore& restore);
// Takes the project's mark away; the file goes with the last one.
Status clearUnfinished(qint64 number);

// What the start of the restore tells the user about the marked projects.
QString unfinishedRestoreText(const std::vector<UnfinishedRestore>& restores);

} // namespace krm::restore
