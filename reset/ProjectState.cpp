/*
 * Turns a project into comparable text lines: the widest wipe scope is expanded into the files
 * that exist, each is digested, the lines are ordered by path, and the registry row's line is
 * added last.
 */
#include "reset/ProjectState.h"

#include "office/ProjectRow.h"
#include "platform/Drives.h"
#include "platform/FileDigest.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "reset/ProjectWipe.h"
#include "reset/WipeGuard.h"

#include <set>

namespace krm::reset {

Result<QStringList> projectFilesStateOf(const SiteNames& names)
{
    // Everything a wipe may delete or empty, on its widest request.
    WipeRequest widest;
    // These three settings put every optional path into the scope: mode 1 adds the takeoff
    // database, flag 1 the per-floor patterns and the floor-plan database, and the wooden flag the
    // wooden databases.
    widest.mode = 1;
    widest.floorPlanFlag = 1;
    widest.deleteWooden = true;
    const WipeScope scope = wipeScope(names, widest);
    // A database appears both in scope.databases and in scope.deleted, for example the floor-plan
    // database under flag 1; the set keeps one line for it and orders the lines by path.
    std::set<QString> files; // Windows paths, on the drive they lie on
    for (const QString& pattern : scope.deleted + scope.databases) {
        // Patterns may hold wildcards ("name.*", "\*.*"); the listed bare names are joined to the
        // pattern's folder.
        const QString absolute = Drives::instance().absolute(pattern);
        const auto found = winfs::list(absolute);
        // The first listing or digest failure returns its status, and no partial lines are
        // returned.
        if (!found)
            return found.status();
        for (const QString& name : *found)
            files.insert(winpath::append(winpath::parent(absolute), name));
    }
    QStringList lines;
    for (const QString& file : files) {
        const auto digest = fileDigest(file);
        if (!digest)
            return digest.status();
        lines << file + QLatin1Char('\t') + QString::fromLatin1(digest->toHex());
    }
    return lines;
}

QString projectRowStateOf(const ProjectRow& row)
{
    QStringList values;
    // Every field goes in, in field order, so a change in any field changes the line.
    for (int i = 0; i < ProjectRow::FieldCount; ++i)
        values << row.value(i).toText(); // numbers too: SD10 ..., 支給形態, MK10 ...
    return QStringLiteral("row\t") + values.join(QLatin1Char('\t'));
}

Result<QStringList> projectStateOf(const SiteNames& names, const ProjectRow& row)
{
    Result<QStringList> lines = projectFilesStateOf(names);
    // The row line is added only on success; a failure passes through unchanged.
    if (lines)
        *lines << projectRowStateOf(row);
    return lines;
}

} // namespace krm::reset
