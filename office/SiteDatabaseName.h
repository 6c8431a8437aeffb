#pragma once
// The name of a project's site database as STEEL.INI [データ] 選択ＤＢ名 gives it: "GENBA", three digits and
// ".MDB", in any letter case. A program that writes into the selected database opens nothing under another
// name: the settings file could otherwise steer it to the registry, to another program's file or out of the
// data folder.

#include <QString>

namespace krm {

bool isSiteDatabaseName(const QString& name);

// "STEEL.INI の選択ＤＢ名が正しくありません。" + CR + "選択ＤＢ名＝" + the name.
QString refusedSiteDatabaseNameText(const QString& name);

} // namespace krm
