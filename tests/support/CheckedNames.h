#pragma once
// The names of a data path as a run hands them down: checked for the project its characters 6 to 8 name
// ("GENBA001.MDB" for project 1). A path that fails its check stops the test.

#include "backupset/SiteNames.h"

#include <QtGlobal>

namespace krm::testing {

inline SiteNames checkedNames(const QString& dataPath)
{
    const auto checked = ProjectDataPath::check(dataPath.mid(5, 3).toLongLong(), dataPath);
    if (!checked)
        qFatal("no data path of its own project: %s", qPrintable(dataPath));
    return checked->names();
}

} // namespace krm::testing
