#include "restore/MediumListing.h"

#include "backupset/BackupKinds.h"
#include "backupset/BackupSetFormat.h"
#include "backupset/KindFiles.h"
#include "platform/HostEntries.h"
#include "platform/WinFs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace krm::restore {
namespace {

// The folders of the backup folder that may be sets, in name order: reached without a link, hidden names (work
// folders of a set being written) left out. Read by the folder's own entry types: a thousand sets need no
// status call each.
QStringList setFolderNames(const QString& hostRoot)
{
    QStringList names;
    const auto entries = hostentries::listFolder(hostRoot);
    if (!entries)
        return names;
    for (const hostentries::FolderEntry& entry : *entries) {
        if (!entry.name.startsWith(QLatin1Char('.')) && entry.kind == hostentries::EntryKind::Folder)
            names << entry.name;
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

MediumListing MediumListing::of(const QString& drive)
{
    MediumListing listing;
    listing.m_drive = drive;
    const QString root = backupRootOn(drive);
    if (!winfs::refuseLinks(root) || !winfs::folderExists(root))
        return listing;
    const auto host = winfs::hostPath(root);
    if (!host)
        return listing;
    listing.m_hostRoot = *host;
    for (const QString& folder : setFolderNames(*host)) {
        listing.m_setFolders[folder.toCaseFolded()] << folder;
        // A kept set is named by its project's site folder name, a point and the time it was kept.
        const qsizetype point = folder.indexOf(QLatin1Char('.'));
        if (point < 0)
            continue;
        const QString siteFolderName = folder.left(point);
        if (auto kept = keptSetOf(folder, siteFolderName))
            listing.m_keptSets[siteFolderName.toCaseFolded()].push_back(std::move(*kept));
    }
    for (auto& kept : listing.m_keptSets) {
        std::sort(kept.begin(), kept.end(), [](const KeptSet& a, const KeptSet& b) {
            return a.keptAt != b.keptAt ? a.keptAt > b.keptAt : a.sequence > b.sequence;
        });
    }
    return listing;
}

QString MediumListing::setFolder(const QString& name) const
{
    const auto found = m_setFolders.constFind(name.toCaseFolded());
    if (found == m_setFolders.constEnd())
        return QString();
    const QString& spelling = found->contains(name) ? name : found->first();
    return m_hostRoot + QLatin1Char('/') + spelling;
}

Result<ProjectRecord> MediumListing::readRecord(const QString& setFolderName) const
{
    const QString shown = backupset::projectRecordCopyPath(setFolderOf(m_drive, setFolderName));
    const QString folder = setFolder(setFolderName);
    if (folder.isEmpty())
        return Status::failure(QStringLiteral("%1: ファイルが見つかりません。").arg(shown));
    // The record as the writers spell it, opened once; another spelling only when that one is not there.
    const QString name = setnames::projectRecordCopy();
    const QString exact = folder + QLatin1Char('/') + name;
    Result<ProjectRecord> record = readProjectRecordAt(exact, shown);
    if (record || QFileInfo(exact).exists())
        return record;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (QString::compare(entry, name, Qt::CaseInsensitive) == 0)
            return entry == name ? record : readProjectRecordAt(folder + QLatin1Char('/') + entry, shown);
    }
    return record;
}

const std::vector<KeptSet>& MediumListing::keptSetsOf(const QString& siteFolderName) const
{
    static const std::vector<KeptSet> none;
    // Most media keep no set of a reset: then no name is folded for the look-up.
    if (m_keptSets.isEmpty())
        return none;
    const auto found = m_keptSets.constFind(siteFolderName.toCaseFolded());
    return found == m_keptSets.constEnd() ? none : *found;
}

} // namespace krm::restore
