#pragma once
// The sets kept beside a project's current one, in a sibling folder named with the time it was kept, by the
// program's clock: "GENBA001.20261216-171844", and "-2", "-3" ... after that while the name is taken. When a
// project is reset again, the set it had goes there; or, where that set holds more than the project does
// (ResetMark.h), the reset's new set does. A backup over a set a reset marked keeps that set there too. The restore
// lists them after the project's current set, so that every set the programs kept can be restored (MediumListing.h).

#include <QDateTime>
#include <QString>

#include <optional>

namespace krm {

struct KeptSet {
    QString folderName; // "GENBA001.20261216-171844-2"
    QDateTime keptAt;
    int sequence = 1; // the number after the time, 1 without one
};

// The folder name of a set of siteFolderName kept at that time (without a number after it).
QString keptSetName(const QString& siteFolderName, const QDateTime& keptAt);
// A kept set of siteFolderName, from its folder name; nothing for any other name.
std::optional<KeptSet> keptSetOf(const QString& folderName, const QString& siteFolderName);

} // namespace krm
