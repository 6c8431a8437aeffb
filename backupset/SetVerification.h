#pragma once
// Whether a kind that the volume writer reports written lies in its set complete, read back as a restore
// reads it: the information file as the writer writes it for that volume count; volumes 001 to N there as
// regular files (no link) and together exactly as long as the source the writer cut them from; and the joined
// volumes sound: a database that checkDatabaseFile takes (with the tables its kind needs), an archive whose
// every member decodes with its length and CRC under a name an extraction takes. The reset wipes a project
// only after every kind it backed up passed.
//
// An archive of one volume is tested where it lies, without writing anything. Other kinds are joined into a
// work file of the set's folder (WorkNames.h), removed again whatever the result; a disk without the room for
// it fails the check, saying how much is needed. A failure names the file and what is wrong with it.

#include "backupset/BackupKinds.h"
#include "platform/Result.h"

#include <QString>

namespace krm {

// setFolder and sourcePath: Windows paths.
Status verifyWrittenKind(const QString& setFolder, BackupKind kind, int volumeCount, const QString& sourcePath);

} // namespace krm
