#pragma once
// Hand-over of a database file to a target's name: the new file is tested before it is used, the target is held
// against other programs' writes while it is replaced, and no journal beside the target can be applied to it.
//
// The new file must pass checkDatabaseFile (DatabaseFiles.h) with the tables its kind needs; the target is held
// and its stray journal removed by TargetDatabaseLock (TargetDatabaseLock.h).
//
// placedDigest and confirmPlaced let a later step (the receive stamp) refuse a database whose content is no
// longer what was placed: a journal beside it, or other bytes.

#include "office/DatabaseFiles.h"
#include "office/TargetDatabaseLock.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace krm {

// SHA-256 of the file's bytes.
Result<QByteArray> placedDigest(const QString& winPath);
// The database at winPath is still the one placed: no journal beside it, and the same bytes.
Status confirmPlaced(const QString& winPath, const QByteArray& digest);

} // namespace krm
