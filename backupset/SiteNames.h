#pragma once
// The names the backup family derives from a project's data path (データパス), e.g. "GENBA001.MDB":
//   site folder name  characters 1 to 8   "GENBA001"  (hand-drawn folder, backup folder)
//   site number       characters 6 to 8   "001"       (floor-plan and wooden file names)
//   site suffix       characters 6 to 12  "001.MDB"
//   takeoff name      "Hiroi" + suffix    "Hiroi001.MDB"
// The names are taken by character position, also when the path is not GENBA plus three digits; shorter
// paths give shorter or empty parts.
//
// A data path comes from the registry database, and one with separators, ".." or wildcards would steer the
// backup, restore or wipe to other files. It is checked once, where a run reads it (ProjectDataPath); the names
// exist only for a checked path, so the code below the runs takes them and never checks again.

#include "platform/Result.h"

#include <QString>

namespace krm {

class ProjectDataPath;

class SiteNames {
public:
    const QString& dataPath() const { return m_dataPath; }
    const QString& siteFolderName() const { return m_siteFolderName; }
    const QString& siteNumber() const { return m_siteNumber; }
    const QString& siteSuffix() const { return m_siteSuffix; }
    const QString& takeoffName() const { return m_takeoffName; }

    bool operator==(const SiteNames&) const = default;

private:
    friend class ProjectDataPath;
    explicit SiteNames(const QString& dataPath);

    QString m_dataPath;
    QString m_siteFolderName;
    QString m_siteNumber;
    QString m_siteSuffix;
    QString m_takeoffName;
};

// The site folder name of project number's data path: "GENBA" and the number in three digits.
QString siteFolderNameOf(qint64 number);
// The site folder name a data path names, checked or not (characters 1 to 8): where a listing looks for its set.
QString siteFolderNameOf(const QString& dataPath);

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
    const QString& text() const { return m_names.dataPath(); }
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
