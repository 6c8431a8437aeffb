#pragma once
// What the backup program and the reset program each want of the volume writer: the drive of the backup
// folder, floppy behaviour, which kinds ask for the medium, the closing messages, the takeoff switch and the
// cleaning of the backup folder at the start of a run.

#include "backupset/BackupKinds.h"

#include <QString>

namespace krm {

struct BackupProfile {
    QString drive; // "d:": the backup folder is the drive's set of the project
    bool floppy = false; // volumes of 1,200,000 bytes, one medium each
    bool processingMediumPrompt = true; // the processing kind asks for its media (other kinds always may)
    bool closingMessages = true; // shown under floppy behaviour only
    bool takeoffSwitchOn = true; // off: the takeoff kind writes nothing
    bool cleansBackupFolder = true; // Make_BackupFolder removes the old information files and volumes

    qint64 volumeSize() const;
    // Whether the kind is written at all (the takeoff switch).
    bool writes(BackupKind kind) const;
    // Whether volume prompts of the kind ask for the medium when it takes volumeCount volumes.
    bool asksForMedia(BackupKind kind, int volumeCount) const;

    // The backup program: the drive chosen in the drive list; floppy behaviour on exactly "a:".
    static BackupProfile backupProgram(const QString& targetDrive);
    // The reset program: the drive of its own folder, never floppy behaviour, no medium prompt for the
    // processing kind, no closing messages, the takeoff kind only while HiroiSw is not "OFF", no cleaning.
    static BackupProfile resetProgram(const QString& appDrive, const QString& hiroiSw);
};

} // namespace krm
