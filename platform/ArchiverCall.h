#pragma once
// The archiver as the collectors call it: a command line in the archiver's own form (" -n a archive
// folder\*.*"), true exactly when the archiver reports success. The programs pass Run_Unlha; tests may pass
// their own.

#include <QString>

#include <functional>

namespace krm {

using ArchiverCall = std::function<bool(const QString& commandLine)>;

} // namespace krm
