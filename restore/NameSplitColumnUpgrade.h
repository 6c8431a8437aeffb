#pragma once
// The restore program's upgrade of the registry: 工事テーブル gets the column 工事名区切り文字数 (Long) when it
// lacks it. Right after the column is added, every row holds Null there; when exactly 500 rows do, every row
// is set to 50 (the registry as the main system ships it); with any other count the column stays Null.
//
// Every failure is silent: a statement that fails is skipped and the next one runs, so a registry that cannot
// be written stays without the column and the next start tries again.

namespace krm::db {
class Database;
}

namespace krm::restore {

void upgradeNameSplitColumn(db::Database& registry);

} // namespace krm::restore
