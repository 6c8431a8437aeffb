#include "platform/HostEntries.h"

#include "platform/SystemErrorText.h"

#include <QFile>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace krm::hostentries {
namespace {

EntryKind kindOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISREG(mode))
        return EntryKind::RegularFile;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

EntryKind kindOfEntry(DIR* dir, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::RegularFile;
    case DT_LNK:
        return EntryKind::Link;
    case DT_UNKNOWN: {
        struct stat info { };
        if (::fstatat(::dirfd(dir), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return EntryKind::Other;
        return kindOfMode(info.st_mode);
    }
    default:
        return EntryKind::Other;
    }
}

} // namespace

std::optional<EntryFacts> factsOf(const QString& hostPath, Links links)
{
    const QByteArray path = QFile::encodeName(hostPath);
    struct stat info { };
    const int rc = links == Links::Followed ? ::stat(path.constData(), &info) : ::lstat(path.constData(), &info);
    if (rc != 0)
        return std::nullopt;
    EntryFacts facts;
    facts.link = S_ISLNK(info.st_mode);
    facts.regular = S_ISREG(info.st_mode);
    facts.folder = S_ISDIR(info.st_mode);
    facts.device = static_cast<quint64>(info.st_dev);
    facts.inode = static_cast<quint64>(info.st_ino);
    facts.linkCount = static_cast<quint64>(info.st_nlink);
    return facts;
}

Result<std::vector<FolderEntry>> listFolder(const QString& hostFolder)
{
    DIR* dir = ::opendir(QFile::encodeName(hostFolder).constData());
    if (!dir)
        return Status::failure(QStringLiteral("%1: %2").arg(hostFolder, systemErrorText(errno)));
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        entries.push_back({ QFile::decodeName(name), kindOfEntry(dir, *entry) });
    }
    ::closedir(dir);
    return entries;
}

} // namespace krm::hostentries
