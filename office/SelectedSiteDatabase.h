#pragma once
// STEEL.INI [データ] 選択ＤＢ名: the file name of the selected project's site database ("GENBA001.MDB"), which
// the programs read at start-up and the reset writes when it makes a project the selected one. Read as the
// programs read it, with a buffer of 80 (at most 79 bytes); a missing file or key gives an empty name. Both
// fail, naming the file, when it cannot be read or written or does not hold CP932 text (PrivateProfile.h).

#include "office/OfficePaths.h"
#include "platform/Result.h"

#include <QString>

namespace krm {

Result<QString> readSelectedSiteDbName(const QString& steelIni = steelIniPath());
Status writeSelectedSiteDbName(const QString& siteDbName, const QString& steelIni = steelIniPath());

} // namespace krm
