#include "platform/DriveKind.h"

#include "platform/Drives.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace krm {
namespace {

constexpr long Iso9660Magic = 0x9660;
constexpr long UdfMagic = 0x15013346;

// The block device's own flag, or its parent disk's for a partition.
bool isRemovableDevice(dev_t device)
{
    const QString base = QStringLiteral("/sys/dev/block/%1:%2").arg(major(device)).arg(minor(device));
    for (const QString& path : { base + QStringLiteral("/removable"), base + QStringLiteral("/../removable") }) {
        QFile flag(path);
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

} // namespace

DriveKind driveKind(QChar drive)
{
    const QChar letter = drive.toLower();
    if (letter == QLatin1Char('a') || letter == QLatin1Char('b'))
        return DriveKind::Floppy;
    const QString root = Drives::instance().hostRoot(letter);
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return DriveKind::Fixed;
    const QByteArray native = QFile::encodeName(root);
    struct statfs fs { };
    if (statfs(native.constData(), &fs) == 0 && (fs.f_type == Iso9660Magic || fs.f_type == UdfMagic))
        return DriveKind::CdRom;
    struct stat st { };
    if (stat(native.constData(), &st) == 0 && isRemovableDevice(st.st_dev))
        return DriveKind::Removable;
    return DriveKind::Fixed;
}

} // namespace krm
