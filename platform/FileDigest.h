#pragma once
// The SHA-256 digest of a file's bytes, for telling whether a file is still the one seen before: a failure
// names the file (by its Windows path) that could not be read.

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

namespace krm {

Result<QByteArray> fileDigest(const QString& winPath);

} // namespace krm
