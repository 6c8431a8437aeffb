#pragma once
// Private-profile (INI) files such as \KRM\DATA\STEEL.INI and NEXTPRG.INI, as the Windows calls read and write
// them: CP932 text with CR LF, sections and keys without regard to case, the default when the file, section or
// key is missing, and the caller's buffer size capping what comes back (a buffer of 80 gives at most 79 bytes,
// never half a double-byte character). A write creates the file or section, replaces the key in place and
// keeps every other line; the file is replaced by a temporary file renamed into place, so a crash never leaves
// half a file.

#include "platform/Result.h"

#include <QString>

namespace krm::profile {

// Fails when the file exists but cannot be read or does not hold CP932 text.
Result<QString> readString(
    const QString& section, const QString& key, const QString& defaultValue, int bufferSize, const QString& winPath);

// Fails when the folder cannot be written, the file does not hold CP932 text (it is then left alone), or the
// value has characters that CP932 cannot hold.
Status writeString(const QString& section, const QString& key, const QString& value, const QString& winPath);

} // namespace krm::profile
