#pragma once
// The mark a reset leaves in the set that holds a project it wipes, so that a later run knows the set holds
// more than the project does: the file goasan.mrk in the set's folder, its first line the mark.
//   Wiping  written before the first deletion of the project: until the wipe has ended, the set holds the
//           project's data and the project only part of them (a run killed or stopped part-way leaves it);
//   Wiped   written once the wipe has ended, with what the emptied project held then (lines of the reset's
//           own, one a line): while the project holds the same, it holds nothing new.
// A set with either mark is never pushed out of its place by a set of the emptied project: the next reset of
// the number writes its own set under a kept name beside it (unless the project holds something new since a
// wipe that ended), and a backup on the same drive keeps the marked set aside under a kept name (KeptSets.h)
// instead of removing it. A mark that cannot be read counts as Wiping.

#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace krm {

enum class ResetMark { None, Wiping, Wiped };

// "goasan.mrk": a file of the set, which a new set does not carry over from the one it replaces.
QString resetMarkFileName();

struct ResetMarkContent {
    ResetMark mark = ResetMark::None;
    QStringList projectState; // Wiped: what the project held when the wipe ended
};

// The mark of the set in that folder ("c:\krmback\GENBA001").
ResetMarkContent readResetMark(const QString& setFolder);
// Writes the mark whole and on the medium (None removes it); fails naming the file.
Status writeResetMark(const QString& setFolder, ResetMark mark, const QStringList& projectState = {});

} // namespace krm
