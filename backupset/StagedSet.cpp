#include "backupset/StagedSet.h"

#include "backupset/BackupKinds.h"
#include "backupset/KindFiles.h"
#include "backupset/ResetMark.h"
#include "platform/FolderSwap.h"
#include "platform/Wildcard.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "platform/WorkNames.h"

#include <QDir>
#include <QFileInfo>

namespace krm {
namespace {

using folderswap::Entry;
using folderswap::entryAt;

const QString NewTag = QStringLiteral("new");
const QString OldTag = QStringLiteral("old");
// Kept names tried after the one given: "-2" to "-99".
constexpr int KeptNameAttempts = 99;

// The names a backup writes into its set; anything else in the folder is someone else's.
bool isSetFile(const QString& name)
{
    return name.compare(setnames::projectRecordCopy(), Qt::CaseInsensitive) == 0
        || name.compare(resetMarkFileName(), Qt::CaseInsensitive) == 0 || matchesWildcard(name, QStringLiteral("*.inf"))
        || matchesWildcard(name, QStringLiteral("*.0??"));
}

QString takenText(const QString& set)
{
    return QStringLiteral("%1: 同じ名前のものがあるため、新しいバックアップに名前を付けられません。").arg(set);
}

QString inFolder(const QString& hostFolder, const QString& name)
{
    return hostFolder + QLatin1Char('/') + name;
}

} // namespace

StagedSet::StagedSet(QString drive, QString siteFolderName)
    : m_drive(std::move(drive))
    , m_siteFolderName(std::move(siteFolderName))
{
}

StagedSet::~StagedSet()
{
    abandon();
}

QString StagedSet::setFolder() const
{
    return setFolderOf(m_drive, m_siteFolderName);
}

QString StagedSet::shown(const QString& name) const
{
    return winpath::append(backupRootOn(m_drive), name);
}

QString StagedSet::asTheSet(QString message) const
{
    if (m_folder.isEmpty())
        return message;
    return message.replace(m_hostFolder + QLatin1Char('/'), setFolder() + QLatin1Char('\\'))
        .replace(m_hostFolder, setFolder())
        .replace(m_folder, setFolder(), Qt::CaseInsensitive);
}

Status StagedSet::recoverAndSweep(const QString& hostRoot) const
{
    const QStringList names
        = QDir(hostRoot).entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!worknames::isLeftOver(name))
            continue;
        // An earlier set that a killed run had moved aside, with nothing in its place: it is the set.
        const QString base = worknames::baseOf(name);
        if (worknames::tagOf(name) == OldTag && winpath::isValidName(base)
            && entryAt(inFolder(hostRoot, base)) == Entry::None && entryAt(inFolder(hostRoot, name)) == Entry::Folder) {
            const auto put
                = folderswap::renameUnlessTaken(inFolder(hostRoot, name), inFolder(hostRoot, base), shown(base));
            if (put && *put)
                continue;
        }
        // The failure names the set whose work it was, not the hidden folder.
        const QString leftOver
            = QStringLiteral("%1 の作業用フォルダ %2（前に止まった実行の残り）").arg(shown(base), shown(name));
        if (Status removed = worknames::removeTree(inFolder(hostRoot, name), leftOver); !removed)
            return removed;
    }
    return Status::success();
}

Status StagedSet::begin()
{
    abandon();
    m_keptAs.clear();
    m_newKeptAside = false;
    const QString root = backupRootOn(m_drive);
    const QString set = setFolder();
    if (Status links = winfs::refuseLinks(set); !links)
        return links;
    m_madeRoot = !winfs::folderExists(root);
    if (Status made = winfs::ensureFolder(root); !made)
        return made;
    const auto hostRoot = winfs::hostPath(root);
    if (!hostRoot)
        return hostRoot.status();
    if (Status swept = recoverAndSweep(*hostRoot); !swept)
        return swept;
    const auto hostSet = winfs::hostPath(set);
    if (!hostSet)
        return hostSet.status();
    const Entry earlier = entryAt(*hostSet);
    m_hadEarlier = earlier != Entry::None;
    if (earlier == Entry::Other)
        return Status::failure(QStringLiteral("%1 はフォルダではありません。").arg(set));

    const QString name = worknames::make(QFileInfo(*hostSet).fileName(), NewTag);
    const QString host = inFolder(*hostRoot, name);
    // A folder made new: never one planted under this name.
    // Named as the set it would have become: the drive's set folder itself is there.
    if (Status made = folderswap::makeNewFolder(host, set); !made)
        return made;
    m_hostFolder = host;
    m_folder = winpath::append(root, name);
    m_committed = false;
    return Status::success();
}

Status StagedSet::carryForeignFiles(const QString& hostSet) const
{
    const QFileInfoList entries
        = QDir(hostSet).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const QString to = inFolder(m_hostFolder, name);
        if (isSetFile(name) || worknames::isWorkName(name) || entryAt(to) != Entry::None)
            continue;
        // A second name for the same file: the earlier set keeps its own until it is gone.
        if (!folderswap::linkOrCopy(entry.filePath(), to, winpath::append(setFolder(), name)))
            return Status::failure(QStringLiteral("%1: %2 を新しいバックアップに移せません。").arg(setFolder(), name));
    }
    return Status::success();
}

Status StagedSet::replaceEarlier(const QString& hostSet, QString& earlier)
{
    const QString set = setFolder();
    const auto exchanged = folderswap::exchange(m_hostFolder, hostSet, set);
    if (!exchanged)
        return exchanged.status();
    if (*exchanged) {
        earlier = m_hostFolder;
        return Status::success();
    }
    // Two steps: a run killed between them leaves the earlier set under its work name, which the next begin()
    // puts back.
    earlier = inFolder(QFileInfo(m_hostFolder).absolutePath(), worknames::make(QFileInfo(hostSet).fileName(), OldTag));
    if (Status moved = folderswap::renameOver(hostSet, earlier, set); !moved)
        return moved;
    if (Status named = folderswap::renameOver(m_hostFolder, hostSet, set); !named) {
        // Put back; what cannot be is put back by the next begin().
        (void)folderswap::renameOver(earlier, hostSet, set);
        return named;
    }
    return Status::success();
}

Result<QString> StagedSet::moveToKeptName(const QString& hostFrom, const QString& asideName, const QString& which)
{
    const QString hostRoot = QFileInfo(m_hostFolder).absolutePath();
    for (int attempt = 1; attempt <= KeptNameAttempts; ++attempt) {
        const QString name = attempt == 1 ? asideName : asideName + QStringLiteral("-%1").arg(attempt);
        const auto moved = folderswap::renameUnlessTaken(hostFrom, inFolder(hostRoot, name), shown(name));
        if (!moved)
            return moved.status();
        if (*moved)
            return name;
    }
    return Status::failure(
        QStringLiteral("%1: %2の移し先 %3 はどれも使われています。").arg(setFolder(), which, shown(asideName)));
}

Status StagedSet::keepEarlierAside(const QString& hostSet, const QString& asideName)
{
    const QString set = setFolder();
    const QString hostRoot = QFileInfo(m_hostFolder).absolutePath();
    // The earlier set takes its kept name in one step: from now on it is a set of its own, never a work folder.
    const Result<QString> moved = moveToKeptName(hostSet, asideName, QStringLiteral("前のバックアップ"));
    if (!moved)
        return moved.status();
    const QString keptAs = *moved;

    const auto named = folderswap::renameUnlessTaken(m_hostFolder, hostSet, set);
    if (named && *named) {
        m_keptAs = keptAs;
        return Status::success();
    }
    const QString why = named ? takenText(set) : named.message();
    // The earlier set goes back under the set's name where it can; otherwise it stays a set under its kept name.
    const auto back = folderswap::renameUnlessTaken(inFolder(hostRoot, keptAs), hostSet, set);
    if (back && *back)
        return Status::failure(why);
    m_keptAs = keptAs;
    return Status::failure(why + QStringLiteral("\r前のバックアップは %1 にあります。").arg(shown(keptAs)));
}

Status StagedSet::commit(const SetReplacement& replacement)
{
    if (m_hostFolder.isEmpty() || m_committed)
        return Status::failure(QStringLiteral("%1: 書き込み中のバックアップがありません。").arg(setFolder()));
    const bool keep = replacement.earlier == SetReplacement::Earlier::KeptAside;
    const bool takesKeptName = keep || replacement.earlier == SetReplacement::Earlier::StaysCurrent;
    if (takesKeptName && !winpath::isValidName(replacement.asideName))
        return Status::failure(
            QStringLiteral("%1: 前のバックアップの移し先「%2」は使えません。").arg(setFolder(), replacement.asideName));
    const QString set = setFolder();
    if (Status links = winfs::refuseLinks(set); !links)
        return links;
    const auto hostSet = winfs::hostPath(set);
    if (!hostSet)
        return hostSet.status();
    const QString hostRoot = QFileInfo(m_hostFolder).absolutePath();

    const Entry there = entryAt(*hostSet);
    if (there == Entry::Other)
        return Status::failure(QStringLiteral("%1 はフォルダではありません。").arg(set));
    if (there == Entry::Folder) {
        if (Status carried = carryForeignFiles(*hostSet); !carried)
            return carried;
    }
    // The set is on the medium before it takes the set's name: what a run deletes after its backup is safe.
    if (Status synced = folderswap::syncFolderAndFiles(m_hostFolder, set); !synced)
        return synced;

    QString earlier; // a work folder holding the replaced set once the new one has its name
    if (there == Entry::Folder && replacement.earlier == SetReplacement::Earlier::StaysCurrent) {
        // The new set becomes a kept one in one step; the earlier keeps the set's name.
        const Result<QString> moved
            = moveToKeptName(m_hostFolder, replacement.asideName, QStringLiteral("今回のバックアップ"));
        if (!moved)
            return moved.status();
        m_keptAs = *moved;
        m_newKeptAside = true;
    } else if (there == Entry::Folder && keep) {
        if (Status kept = keepEarlierAside(*hostSet, replacement.asideName); !kept)
            return kept;
    } else if (there == Entry::Folder) {
        if (Status replaced = replaceEarlier(*hostSet, earlier); !replaced)
            return replaced;
    } else {
        const auto named = folderswap::renameUnlessTaken(m_hostFolder, *hostSet, set);
        if (!named || !*named)
            return Status::failure(named ? takenText(set) : named.message());
    }
    m_committed = true;
    m_hostFolder.clear();
    m_folder.clear();
    // What cannot be removed now is a work folder that the next run removes.
    if (!earlier.isEmpty())
        (void)worknames::removeTree(earlier);
    if (Status synced = folderswap::syncFolder(hostRoot, backupRootOn(m_drive)); !synced)
        return synced;
    // A drive's set folder made by this run is an entry of the drive's root.
    return m_madeRoot ? folderswap::syncFolder(QFileInfo(hostRoot).absolutePath(), m_drive + QLatin1Char('\\'))
                      : Status::success();
}

void StagedSet::abandon()
{
    if (!m_hostFolder.isEmpty() && !m_committed)
        (void)worknames::removeTree(m_hostFolder); // what stays is removed by the next begin()
    m_hostFolder.clear();
    m_folder.clear();
}

} // namespace krm
