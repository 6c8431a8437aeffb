/*
 * Turns the kind table's entries into concrete Windows paths for one project and one drive.
 * Patterns from backupKindInfo go through the single helper expand, which fills in the project's
 * names and a floor label; the member, presence, database and folder lookups all rely on it. The
 * carrier, staging and packed-file helpers put a drive string in front of table paths. Each
 * function reads the table afresh, so no call order is needed.
 */
#include "backupset/KindFiles.h"

#include "platform/WinPath.h"

namespace krm {
namespace {

// The pattern is taken by value, so the table's own string is never changed; every placeholder is
// replaced in turn, and {floor} is always filled, with floorLabel(0) = "00" for callers that have
// no floor.
QString expand(QString pattern, const SiteNames& names, int floor)
{
    return pattern.replace(QLatin1String("{dataPath}"), names.dataPath())
        .replace(QLatin1String("{folder}"), names.siteFolderName())
        .replace(QLatin1String("{number}"), names.siteNumber())
        .replace(QLatin1String("{suffix}"), names.siteSuffix())
        .replace(QLatin1String("{takeoff}"), names.takeoffName())
        .replace(QLatin1String("{floor}"), floorLabel(floor));
}

} // namespace

QString floorLabel(int floor)
{
    // Examples: -3 gives "-3", 7 gives "07" and 12 gives "12"; a value above 99 is only padded to
    // two digits, so 123 stays "123".
    return floor < 0 ? QString::number(floor) : QStringLiteral("%1").arg(floor, 2, 10, QLatin1Char('0'));
}

std::vector<KindFile> kindFiles(BackupKind kind, const SiteNames& names, int lowestFloor)
{
    std::vector<KindFile> files;
    for (const KindMember& member : backupKindInfo(kind).members) {
        if (!member.perFloor) {
            // A member that is not per floor gets one entry with floor 0; its archived name is
            // copied from the table without expansion.
            files.push_back({ expand(member.projectPath, names, 0), member.archivedName, &member, 0 });
            continue;
        }
        // The range is inclusive: with the default lowest floor of -9 each per-floor member yields
        // 109 entries, with lowestFloor 99 just one, and above 99 none.
        for (int floor = lowestFloor; floor <= HighestFloor; ++floor)
            files.push_back({ expand(member.projectPath, names, floor), expand(member.archivedName, names, floor),
                &member, floor });
    }
    return files;
}

QString kindArgument(BackupKind kind, const SiteNames& names)
{
    // The switch has no default, so an argument value it does not list falls through to the empty
    // string.
    switch (backupKindInfo(kind).argument) {
    case KindArgument::DataPath:
        return names.dataPath();
    case KindArgument::TakeoffName:
        return names.takeoffName();
    case KindArgument::SiteSuffix:
        return names.siteSuffix();
    }
    return QString();
}

QString presenceOf(BackupKind kind, const SiteNames& names)
{
    const BackupKindInfo& info = backupKindInfo(kind);
    // The first member marked for presence wins and is expanded at floor 0; the folder pattern is
    // used only when no member is marked, and neither gives the empty string.
    for (const KindMember& member : info.members) {
        if (member.marksPresence)
            return expand(member.projectPath, names, 0);
    }
    if (!info.presencePattern.isEmpty())
        return winpath::append(projectFolder(kind, names), info.presencePattern);
    return QString();
}

QString projectDatabase(BackupKind kind, const SiteNames& names)
{
    return expand(backupKindInfo(kind).projectDatabase, names, 0);
}

QString projectFolder(BackupKind kind, const SiteNames& names)
{
    return expand(backupKindInfo(kind).projectFolder, names, 0);
}

QString carrierFile(BackupKind kind, const QString& drive)
{
    // The drive is put in front as it stands, with no separator added, so an empty drive leaves
    // the table path unchanged.
    return drive + backupKindInfo(kind).carrier;
}

QString carrierFolder(BackupKind kind, const QString& drive)
{
    return drive + winpath::parent(backupKindInfo(kind).carrier);
}

QString stagingFolder(BackupKind kind, const QString& drive)
{
    return drive + backupKindInfo(kind).staging;
}

QString stagingRoot(BackupKind kind, const QString& drive)
{
    return drive + winpath::parent(backupKindInfo(kind).staging);
}

QString packedFiles(BackupKind kind, const SiteNames& names, const QString& drive)
{
    const BackupKindInfo& info = backupKindInfo(kind);
    // A table pattern is expanded at floor 0 and given the drive; without one, every file of the
    // staging folder is packed.
    if (!info.packedFiles.isEmpty())
        return drive + expand(info.packedFiles, names, 0);
    return winpath::append(stagingFolder(kind, drive), QStringLiteral("*.*"));
}

QString backupRootOn(const QString& drive)
{
    // Unlike the carrier and staging helpers, this one adds a backslash after the drive, so an
    // empty drive gives a path that starts at the root.
    return drive + QLatin1Char('\\') + setnames::backupRoot();
}

QString setFolderOf(const QString& drive, const QString& siteFolderName)
{
    return winpath::append(backupRootOn(drive), siteFolderName);
}

} // namespace krm
