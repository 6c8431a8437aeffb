#pragma once
// Hand-over of a database file to a target's name: the new file is tested before it is used, the target is held
// against other programs' writes while it is replaced, and no journal beside the target can be applied to it.
//
// The new file must pass checkDatabaseFile (DatabaseFiles.h) with the tables its kind needs; the target is held
// and its stray journals removed by TargetDatabaseLock (TargetDatabaseLock.h).

#include "office/DatabaseFiles.h"
#include "office/TargetDatabaseLock.h"
