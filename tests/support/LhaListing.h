#pragma once
// What an independent LHA reader makes of an archive: the member names `lhasa l` lists, sorted.

#include <QString>
#include <QStringList>

namespace krm::testing {

QStringList lhaMembers(const QString& hostPath);

} // namespace krm::testing
