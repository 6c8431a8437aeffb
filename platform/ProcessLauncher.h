#pragma once
// Starting the outside programs of the main system by their Windows paths (\KRM\DBTOOL\DB.exe,
// \krm\QVSENDBF.exe). The path resolves through the drive map; the resolved file, or the same name without
// ".exe", must be an executable regular file. A missing or non-executable program is a failure the caller sees.

#include "platform/Result.h"

#include <QString>

namespace krm {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program and returns at once.
    virtual Status startDetached(const QString& winPath) = 0;
    // Starts the program and returns when its process has ended, without a time limit.
    virtual Status runAndWait(const QString& winPath) = 0;
};

class HostProcessLauncher final : public ProcessLauncher {
public:
    Status startDetached(const QString& winPath) override;
    Status runAndWait(const QString& winPath) override;

    // The host executable a Windows program path stands for.
    static Result<QString> executableFor(const QString& winPath);
};

} // namespace krm
