#pragma once
// The host's entries by host path, never through a link: the facts of one entry (a link, a regular file, its
// inode and its count of names), and the entries of a folder as the folder itself lists them. For code that
// must tell a link, a second name or a hard link from the file itself, and for listings of many entries where
// a status call per entry would cost more than the folder's own read. The paths are host paths (WinFs.h
// resolves the Windows ones).

#include "platform/Result.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace krm::hostentries {

// Whether the facts are those of a link itself or of what it leads to.
enum class Links { NotFollowed, Followed };

struct EntryFacts {
    bool link = false; // a symbolic link (only when links are not followed)
    bool regular = false; // a regular file
    bool folder = false;
    quint64 device = 0;
    quint64 inode = 0;
    quint64 linkCount = 0; // the file's names (more than one: hard links)

    // Both are the same file: one device, one inode.
    bool isSameFileAs(const EntryFacts& other) const { return device == other.device && inode == other.inode; }
};

// The facts of the entry at hostPath; none when there is no entry there (or nothing a followed link leads to).
std::optional<EntryFacts> factsOf(const QString& hostPath, Links links = Links::NotFollowed);

enum class EntryKind { Folder, RegularFile, Link, Other };
struct FolderEntry {
    QString name;
    EntryKind kind; // of the entry itself: a link to a folder is a Link
};

// The entries of a host folder without "." and "..", in the folder's own order. Kinds come from the folder's
// read where the file system gives them, and from a status call of the entry itself where it does not. Fails,
// naming the folder and the cause, when the folder cannot be read.
Result<std::vector<FolderEntry>> listFolder(const QString& hostFolder);

} // namespace krm::hostentries
