#pragma once
// The message of a write that failed, for every writer of the programs: a full disk (or a full quota) is named
// as such, "ディスクの空き容量が足りません。"; other causes are named in Japanese too (SystemErrorText.h).

#include <QString>

class QFileDevice;

namespace krm {

inline const QString DiskFullText = QStringLiteral("ディスクの空き容量が足りません。");

// what: the file concerned; error: the errno of the failed call.
QString writeFailureText(const QString& what, int error);
// After a write or flush of file failed: call at once, while errno still holds the cause.
QString writeFailureText(const QString& what, const QFileDevice& file);

} // namespace krm
