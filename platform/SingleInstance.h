#pragma once
// One running copy of a program per user. The lock is an advisory lock on a file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder); the system drops it with the process, so a crashed copy
// never blocks the next start.

#include "platform/Result.h"

#include <QString>

#include <memory>

namespace krm {

class SingleInstance {
public:
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The lock for this program, or a failure when another copy holds it (or the lock file cannot be made).
    static Result<std::shared_ptr<SingleInstance>> acquire(const QString& programName);
    static bool isRunning(const QString& programName);

private:
    explicit SingleInstance(int fd)
        : m_fd(fd)
    {
    }
    int m_fd;
};

} // namespace krm
