#include "tests/support/RenameStop.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::string& armedPattern()
{
    static std::string pattern = [] {
        const char* given = std::getenv("KRM_STOP_AFTER_RENAME_TO");
        return given ? std::string(given) : std::string();
    }();
    return pattern;
}

bool& inTwoSteps()
{
    static bool twoSteps = [] {
        const char* given = std::getenv("KRM_RENAME_IN_TWO_STEPS");
        return given != nullptr && std::strcmp(given, "1") == 0;
    }();
    return twoSteps;
}

// The flags that a file system without one-step swaps and refusals does not know.
constexpr unsigned int OneStepFlags = RENAME_EXCHANGE | RENAME_NOREPLACE;

} // namespace

namespace krm::testing {

void stopAfterRenameTo(const char* pattern)
{
    armedPattern() = pattern ? pattern : "";
}

void renameInTwoSteps(bool twoSteps)
{
    inTwoSteps() = twoSteps;
}

} // namespace krm::testing

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    if ((flags & OneStepFlags) != 0 && inTwoSteps()) {
        errno = EINVAL;
        return -1;
    }
    const long result = ::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags);
    const int error = errno;
    const std::string& pattern = armedPattern();
    if (result == 0 && !pattern.empty()) {
        const char* slash = std::strrchr(to, '/');
        if (::fnmatch(pattern.c_str(), slash ? slash + 1 : to, 0) == 0)
            ::raise(SIGKILL);
    }
    errno = error;
    return static_cast<int>(result);
}

// The second roads rename without flags: a stop armed for their names comes after them too.
extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept
{
    return renameat2(fromFolder, from, toFolder, to, 0);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
}
