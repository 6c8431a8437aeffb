#pragma once
// A kill at a chosen point of a run, for the tests of what a killed run leaves: armed with a file-name
// pattern, the process kills itself (SIGKILL, as a power cut would end it) right after a rename that gives an
// entry a name that matches. The programs move folders with renameat2 (platform/FolderSwap.cpp); this file's
// renameat2 stands in for the C library's in every test executable that arms it, and in a program started
// with the module krm_rename_stop preloaded (LD_PRELOAD), armed by the environment variable
// KRM_STOP_AFTER_RENAME_TO. Unarmed, it renames as the C library does.

namespace krm::testing {

// pattern: a shell pattern of the new name without its folder ("GENBA001.2*"); empty disarms.
void stopAfterRenameTo(const char* pattern);

} // namespace krm::testing
