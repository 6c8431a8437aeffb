#pragma once
// The archiver as the programs call it: one command line, run to its end in the calling thread.
//
//   [-n] a <archive> <pattern>   adds every regular file that matches the pattern (a Windows path whose last
//                                component may hold wildcards) to a new archive under the file's own name;
//   [-n] e <archive>             extracts every member flat into the current folder of the current drive.
//
// Paths are Windows paths, completed with the current drive and its current folder. Words are separated by
// blanks; a word that holds blanks is written in double quotes. The switch -n (no progress window) is
// accepted and changes nothing here; it may stand anywhere.
//
// Failure modes, each with a message: an unknown command or switch, missing or extra words; paths that do not
// resolve (an unmapped drive or one that is not ready, a name Windows refuses); for a: an archive that exists
// already (adding to an existing archive is not supported: the callers delete the old archive first), a pattern
// that matches more files than an archive may hold (MaxMembers, ArchiveExtractor.h), any
// packing failure of ArchiveWriter; for e: a missing archive or destination folder, any failure of
// extractFlat. A pattern that matches no file makes no archive and succeeds: the caller then finds no data.

#include <QString>

namespace krm::lha {

enum UnlhaStatus { UnlhaOk = 0, UnlhaBadCommand = 1, UnlhaFailed = 2 };

// 0 exactly on success; message, when given, receives the reason of a failure.
int Unlha(const QString& commandLine, QString* message = nullptr);

// True exactly when Unlha returns 0; the reason of a failure goes to the log, and is kept for the caller.
bool Run_Unlha(const QString& commandLine);
// Why the last Run_Unlha of this thread failed (which member, and why), and forgets it; empty after a success.
QString takeUnlhaFailure();

} // namespace krm::lha
