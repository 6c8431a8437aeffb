#pragma once
// The start-up of the backup program up to its grid, as the window's load handler runs it: the shared steps
// to the selected project, the window centred with its key preview on, then the steel-grade codes 1 to 4.
// False when the program must end without showing its window.

namespace krm {
struct FamilyState;
struct Services;
class StartUpView;
} // namespace krm

namespace krm::backup {

bool startBackupProgram(FamilyState& state, const Services& services, StartUpView& view);

} // namespace krm::backup
