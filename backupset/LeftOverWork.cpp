/*
 * Gathers, from the kind table, every folder where a backup run writes a project's data and asks
 * worknames to remove the leftover work entries in each. workFolders builds the folder list for
 * one drive prefix. removeLeftOverWork runs it for the current drive (empty prefix) and for c:,
 * maps each folder to a host path, and cleans each host folder once.
 */
#include "backupset/LeftOverWork.h"

#include "backupset/KindFiles.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "platform/WorkNames.h"

#include <QSet>
#include <QStringList>

namespace krm {
namespace {

QStringList workFolders(const SiteNames& names, const QString& drive)
{
    QStringList folders { drive + winpath::parent(setnames::projectRecordPath()) };
    for (BackupKind kind : allBackupKinds()) {
        const BackupKindInfo& info = backupKindInfo(kind);
        folders << carrierFolder(kind, drive);
        if (!info.staging.isEmpty())
            folders << stagingRoot(kind, drive) << stagingFolder(kind, drive);
        if (!info.projectFolder.isEmpty())
            folders << drive + projectFolder(kind, names);
        if (!info.projectDatabase.isEmpty())
            folders << drive + winpath::parent(projectDatabase(kind, names));
        // Passing HighestFloor as the lowest floor gives each per-floor member a single entry,
        // which is enough to learn its folder.
        for (const KindFile& file : kindFiles(kind, names, HighestFloor))
            folders << drive + winpath::parent(file.projectPath);
    }
    return folders;
}

} // namespace

int removeLeftOverWork(const SiteNames& names)
{
    QSet<QString> done;
    int removed = 0;
    // Both drives can map to the same host folder; the done set skips repeats, a folder with no
    // host path is passed over, and a failed cleaning adds 0.
    for (const QString& drive : { QString(), QStringLiteral("c:") }) {
        for (const QString& folder : workFolders(names, drive)) {
            const auto host = winfs::hostPath(folder);
            if (!host || done.contains(*host))
                continue;
            done.insert(*host);
            removed += worknames::removeLeftOvers(*host).valueOr(0);
        }
    }
    return removed;
}

} // namespace krm
