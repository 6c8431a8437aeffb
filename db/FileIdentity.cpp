#include "db/FileIdentity.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "platform/HostEntries.h"

#include <sqlite3.h>

#include <mutex>
#include <sys/stat.h>

namespace krm::db {
namespace {

// The engine learns a file's size from a status call on its own descriptor: while a capture is set, that call
// of this thread leaves its answer here as well.
thread_local struct stat* t_capture = nullptr;
sqlite3_syscall_ptr g_engineFstat = nullptr;

int capturingFstat(int fd, struct stat* into)
{
    const int result = reinterpret_cast<int (*)(int, struct stat*)>(g_engineFstat)(fd, into);
    if (result == 0 && t_capture != nullptr)
        *t_capture = *into;
    return result;
}

// The engine's files take their status calls through capturingFstat from the first identity asked on.
bool watchStatusCalls()
{
    static std::once_flag once;
    static bool watching = false;
    std::call_once(once, [] {
        sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
        if (files == nullptr || files->iVersion < 3 || files->xGetSystemCall == nullptr)
            return;
        g_engineFstat = files->xGetSystemCall(files, "fstat");
        watching = g_engineFstat != nullptr
            && files->xSetSystemCall(files, "fstat", reinterpret_cast<sqlite3_syscall_ptr>(&capturingFstat))
                == SQLITE_OK;
    });
    return watching;
}

} // namespace

FileIdentity fileIdentityOf(const Database& database)
{
    if (!watchStatusCalls())
        throw DbError(jet::CannotOpen, database.path());
    struct stat info { };
    info.st_ino = 0;
    t_capture = &info;
    try {
        (void)database.fileSize();
    } catch (...) {
        t_capture = nullptr;
        throw;
    }
    t_capture = nullptr;
    if (info.st_ino == 0)
        throw DbError(jet::CannotOpen, database.path());
    return { static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino) };
}

std::optional<FileIdentity> identityAt(const QString& hostPath)
{
    const std::optional<hostentries::EntryFacts> facts = hostentries::factsOf(hostPath);
    if (!facts || !facts->regular)
        return std::nullopt;
    return FileIdentity { facts->device, facts->inode };
}

} // namespace krm::db
