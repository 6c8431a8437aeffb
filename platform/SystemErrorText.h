#pragma once
// The reason of a failed system call as the programs' boxes say it: in Japanese, whatever the locale, for the
// causes a file operation of the programs meets (no right to write, a read-only or full drive, a missing or
// busy file, a disk error, ...); any other cause is named by its number.

#include <QString>

namespace krm {

// error: the errno of the failed call.
QString systemErrorText(int error);

} // namespace krm
