#pragma once
// Which file a name stands for, told by its device and inode: a write lock is a lock on the content of the file
// a connection has open, while a rename goes by name, so a holder that is about to rename a held file checks
// first that the name still is that file.
//
// fileIdentityOf reads the identity through the engine's own handle of the file (no second handle is opened:
// closing one would give up the process's locks on it); it throws 3051 when it cannot be read. identityAt does
// not follow a link: a name that is a link, a folder or anything but a regular file has no identity.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace krm::db {

class Database;

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity fileIdentityOf(const Database& database);
std::optional<FileIdentity> identityAt(const QString& hostPath);

} // namespace krm::db
