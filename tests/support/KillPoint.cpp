// A kill at a chosen file operation of a built program, for the kill tests (preloaded with LD_PRELOAD, like
// krm_rename_stop): the calls that change what lies below the folder KRM_KILL_POINT_UNDER are counted in the
// order the program makes them: write, pwrite, ftruncate, fsync and fdatasync on a descriptor of a file or
// folder there, and rename, unlink, mkdir and rmdir (and their *at forms) of a path there. With
// KRM_KILL_POINT_AT=n the process kills itself (SIGKILL, as a power cut would end it) just before the n-th such
// call; KRM_KILL_POINT_LOG names a file outside that folder that gets one line per call as it is made,
// "<call> <path>" ("rename <from> <to>"). Without KRM_KILL_POINT_UNDER every call passes through untouched.
//
// Each call goes to the kernel itself (syscall), so the module needs nothing of the C library's own versions
// and stands before the sanitizers' runtime.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

struct Settings {
    std::string under;
    long killAt = 0;
    int log = -1;
};

const Settings& settings()
{
    static const Settings read = [] {
        Settings s;
        if (const char* under = std::getenv("KRM_KILL_POINT_UNDER"))
            s.under = under;
        if (const char* at = std::getenv("KRM_KILL_POINT_AT"))
            s.killAt = std::atol(at);
        if (const char* log = std::getenv("KRM_KILL_POINT_LOG"))
            s.log = static_cast<int>(
                ::syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
        return s;
    }();
    return read;
}

std::atomic<long> counted { 0 };

bool isBelow(const std::string& path)
{
    const std::string& under = settings().under;
    if (under.empty() || path.compare(0, under.size(), under) != 0)
        return false;
    return path.size() == under.size() || path[under.size()] == '/';
}

std::string pathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

std::string pathAt(int folder, const char* path)
{
    if (path == nullptr)
        return {};
    if (path[0] == '/')
        return path;
    std::string base;
    if (folder == AT_FDCWD) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) != nullptr)
            base = cwd;
    } else {
        base = pathOf(folder);
    }
    return base + '/' + path;
}

// Counts a call on a path below the folder; logs it ("<call> <path>", a rename with both paths) and kills the
// process where it is armed to.
void reach(const char* call, const std::string& path, const std::string& logged = {})
{
    if (!isBelow(path))
        return;
    const long n = ++counted;
    const Settings& s = settings();
    if (s.log >= 0) {
        const std::string line = std::string(call) + ' ' + (logged.empty() ? path : logged) + '\n';
        ::syscall(SYS_write, s.log, line.data(), line.size());
    }
    if (s.killAt > 0 && n == s.killAt)
        ::raise(SIGKILL);
}

void reachFd(const char* call, int fd)
{
    if (!settings().under.empty())
        reach(call, pathOf(fd));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size)
{
    reachFd("write", fd);
    return ::syscall(SYS_write, fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    reachFd("pwrite", fd);
    return ::syscall(SYS_pwrite64, fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset)
{
    reachFd("pwrite", fd);
    return ::syscall(SYS_pwrite64, fd, data, size, offset);
}

int ftruncate(int fd, off_t length) noexcept
{
    reachFd("ftruncate", fd);
    return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}

int ftruncate64(int fd, off64_t length) noexcept
{
    reachFd("ftruncate", fd);
    return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}

int fsync(int fd)
{
    reachFd("fsync", fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

int fdatasync(int fd)
{
    reachFd("fsync", fd);
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    if (!settings().under.empty()) {
        const std::string source = pathAt(fromFolder, from);
        const std::string target = pathAt(toFolder, to);
        reach("rename", isBelow(source) ? source : target, source + ' ' + target);
    }
    return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept
{
    return renameat2(fromFolder, from, toFolder, to, 0);
}

int rename(const char* from, const char* to) noexcept
{
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int unlinkat(int folder, const char* path, int flags) noexcept
{
    if (!settings().under.empty())
        reach((flags & AT_REMOVEDIR) != 0 ? "rmdir" : "unlink", pathAt(folder, path));
    return static_cast<int>(::syscall(SYS_unlinkat, folder, path, flags));
}

int unlink(const char* path) noexcept
{
    return unlinkat(AT_FDCWD, path, 0);
}

int rmdir(const char* path) noexcept
{
    return unlinkat(AT_FDCWD, path, AT_REMOVEDIR);
}

int mkdirat(int folder, const char* path, mode_t mode) noexcept
{
    if (!settings().under.empty())
        reach("mkdir", pathAt(folder, path));
    return static_cast<int>(::syscall(SYS_mkdirat, folder, path, mode));
}

int mkdir(const char* path, mode_t mode) noexcept
{
    return mkdirat(AT_FDCWD, path, mode);
}

} // extern "C"
