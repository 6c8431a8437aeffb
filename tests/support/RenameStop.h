#pragma once
// Renames as a test needs them, for the tests of what a killed run leaves and of the file systems' second
// roads. The programs move folders and files with renameat2 and rename (platform/FolderSwap.cpp); this file's
// renameat2, renameat and rename stand in for the C library's in every test executable that arms them, and in
// a program started with the module krm_rename_stop preloaded (LD_PRELOAD), armed by the environment. Unarmed,
// they rename as the C library does.
//
// A kill at a chosen point of a run: armed with a file-name pattern, the process kills itself (SIGKILL, as a
// power cut would end it) right after a rename that gives an entry a name that matches
// (KRM_STOP_AFTER_RENAME_TO in the environment).
//
// A file system that can do neither in one step: neither swap two entries (RENAME_EXCHANGE) nor refuse a name
// that is taken (RENAME_NOREPLACE). Armed, renameat2 with either flag fails with EINVAL, as on such a file
// system, and the callers take their two-step roads (KRM_RENAME_IN_TWO_STEPS=1 in the environment).

namespace krm::testing {

// pattern: a shell pattern of the new name without its folder ("GENBA001.2*"); empty disarms.
void stopAfterRenameTo(const char* pattern);

// true: renames as a file system without RENAME_EXCHANGE and RENAME_NOREPLACE; false: as this one.
void renameInTwoSteps(bool twoSteps);

} // namespace krm::testing
