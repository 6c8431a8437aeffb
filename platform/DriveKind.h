#pragma once
// What kind of medium a drive letter stands for, for the picture before its name in a drive list: a: and b:
// are floppy drives, as on Windows; any other drive is judged by the medium under its folder (a CD or DVD
// file system, a device the system marks removable, else a fixed disk). A drive that is not ready is fixed.

#include <QChar>

namespace krm {

enum class DriveKind { Floppy, Fixed, Removable, CdRom };

DriveKind driveKind(QChar drive);

} // namespace krm
