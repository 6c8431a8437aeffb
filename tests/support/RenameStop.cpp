#include "tests/support/RenameStop.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

} // namespace

namespace krm::testing {

void stopAfterRenameTo(const char* pattern)
{
    armedPattern() = pattern ? pattern : "";
}

} // namespace krm::testing

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    const long result = ::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags);
    const std::string& pattern = armedPattern();
    if (result == 0 && !pattern.empty()) {
        const char* slash = std::strrchr(to, '/');
        if (::fnmatch(pattern.c_str(), slash ? slash + 1 : to, 0) == 0)
            ::raise(SIGKILL);
    }
    return static_cast<int>(result);
}
