#pragma once
// A process launcher that records which programs were started and how, and starts nothing; a test can make
// the start fail to see what the caller does then.

#include "platform/ProcessLauncher.h"

#include <QStringList>

#include <functional>

namespace krm::testing {

class RecordingProcessLauncher final : public ProcessLauncher {
public:
    Status startDetached(const QString& winPath) override
    {
        detached << winPath;
        return fail ? Status::failure(QStringLiteral("start failed")) : Status::success();
    }
    Status runAndWait(const QString& winPath) override
    {
        waited << winPath;
        if (whileRunning)
            whileRunning();
        return fail ? Status::failure(QStringLiteral("start failed")) : Status::success();
    }

    QStringList detached;
    QStringList waited;
    bool fail = false;
    // Runs in place of the waited-for program (a test can look at what the program would see).
    std::function<void()> whileRunning;
};

} // namespace krm::testing
