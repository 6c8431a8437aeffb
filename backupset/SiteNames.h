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
// the backup, restore or wipe to other files. The programs take a project's data path as a ProjectDataPath,
// which holds that check and one more: the characters that name the project's files must be its own number.

#include "platform/Result.h"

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

// "データパスと工事番号が一致しません。" + CR + the data path.
QString mismatchedDataPathMessage(const QString& dataPath);

// A project's data path as the backup, the restore and the reset may use it: a plain GENBA file name
// (isAcceptableDataPath) whose characters 6 to 8, the site number that names the project's floor-plan,
// wooden and takeoff files, are the project's own number in three digits. GENBA0021.MDB names project 2's
// files, so it is no data path of project 4. Made only by check(): a value of this type is always checked.
class ProjectDataPath {
public:
    // Fails with refusedDataPathMessage or mismatchedDataPathMessage; nothing is touched by the check.
    static Result<ProjectDataPath> check(qint64 projectNumber, const QString& dataPath);

    qint64 projectNumber() const { return m_number; }
    const QString& text() const { return m_names.dataPath; }
    const SiteNames& names() const { return m_names; }

private:
    ProjectDataPath(qint64 number, SiteNames names)
        : m_number(number)
        , m_names(std::move(names))
    {
    }

    qint64 m_number;
    SiteNames m_names;
};

} // namespace krm
