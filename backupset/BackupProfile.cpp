/*
 * Turns a program's settings into the volume writer's choices for a run: the volume size follows
 * the floppy flag, writes and asksForMedia decide per kind, and the two factories fill the fields
 * for each program.
 */
#include "backupset/BackupProfile.h"

#include "backupset/BackupSetFormat.h"

namespace krm {

qint64 BackupProfile::volumeSize() const
{
    return floppy ? backupset::FloppyVolumeSize : backupset::HardDiskVolumeSize;
}

bool BackupProfile::writes(BackupKind kind) const
{
    // Only the takeoff kind depends on the switch; every other kind is written whatever
    // takeoffSwitchOn holds.
    return kind != BackupKind::Takeoff || takeoffSwitchOn;
}

bool BackupProfile::asksForMedia(BackupKind kind, int volumeCount) const
{
    if (kind == BackupKind::Processing && !processingMediumPrompt)
        return false;
    // Off the floppy drive a medium is asked for only when the source spans volumes: one volume of
    // 100,000,000 bytes needs no prompt, two do.
    return floppy || volumeCount > 1;
}

BackupProfile BackupProfile::backupProgram(const QString& targetDrive)
{
    BackupProfile profile;
    profile.drive = targetDrive;
    profile.floppy = backupset::isFloppyDrive(targetDrive);
    return profile;
}

BackupProfile BackupProfile::resetProgram(const QString& appDrive, const QString& hiroiSw)
{
    BackupProfile profile;
    profile.drive = appDrive;
    profile.floppy = false;
    profile.processingMediumPrompt = false;
    profile.closingMessages = false;
    // Any text other than exactly "OFF" turns the switch on, an empty one included; the comparison
    // is case-sensitive.
    profile.takeoffSwitchOn = hiroiSw != QLatin1String("OFF");
    profile.cleansBackupFolder = false;
    return profile;
}

} // namespace krm
