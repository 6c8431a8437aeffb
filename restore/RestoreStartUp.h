#pragma once
// The start-up of the restore program up to its grids, as the window's load handler runs it: the shared steps
// to the selected project, the name-split column of the registry brought in, the window centred with its key
// preview on, then the steel-grade codes 1 to 10, then the projects a stopped restore left unfinished
// (UnfinishedRestores.h), named in a box. False when the program must end without showing its window.

namespace krm {
struct FamilyState;
struct Services;
class StartUpView;
} // namespace krm

namespace krm::restore {

bool startRestoreProgram(FamilyState& state, const Services& services, StartUpView& view);

} // namespace krm::restore
