#pragma once
// The long project names of the registry database: 工事テーブル rows whose 長い工事名 is Null or the empty text
// and whose 工事名 is neither get 長い工事名 := 工事名 (a name of blanks is not empty and stays).

#include "platform/Result.h"

#include <QString>

namespace krm::takeoffdb {

// Fills the names in one transaction and gives how many rows it filled. Fails, with nothing written, when the
// registry cannot be opened, 工事テーブル lacks 工事名 or 長い工事名 (older registries lack it), or a write
// fails.
Result<int> fillLongProjectNames(const QString& registryWinPath);

} // namespace krm::takeoffdb
