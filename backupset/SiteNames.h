#pragma once
// The names the backup family derives from a project's data path (データパス), e.g. "GENBA001.MDB":
//   site folder name  characters 1 to 8   "GENBA001"  (hand-drawn folder, backup folder)
//   site number       characters 6 to 8   "001"       (floor-plan and wooden file names)
//   site suffix       characters 6 to 12  "001.MDB"
//   takeoff name      "Hiroi" + suffix    "Hiroi001.MDB"
// The names are taken by character position, also when the path is not GENBA plus three digits; shorter
// paths give shorter or empty parts.
//
// Every data path goes through isAcceptableDataPath before anything is written or read under its names: a data
// path comes from the registry database, and one with separators, ".." or wildcards would otherwise steer
// the backup, restore or wipe to other files.

#include <QString>

namespace krm {

struct SiteNames {
    QString dataPath;
    QString siteFolderName;
    QString siteNumber;
    QString siteSuffix;
    QString takeoffName;

    static SiteNames of(const QString& dataPath);
};

// The site folder name of project number's data path: "GENBA" and the number in three digits.
QString siteFolderNameOf(qint64 number);

// A plain file name that begins with "GENBA" in any case: no \ / : wildcard, double quote, < > | or control
// character, and not "." or "..".
bool isAcceptableDataPath(const QString& dataPath);

// The message of a refused data path: "データパスが正しくありません。" + CR + the data path.
QString refusedDataPathMessage(const QString& dataPath);

} // namespace krm
