#pragma once
// A folder of the fuzz run, made once and removed at the end, where a target puts the file it reads (an
// archive, a database made from the input's values).

#include <QByteArray>
#include <QString>

namespace krm::fuzz {

// The host path of a file of that name in the run's folder; a file left there by the input before is gone.
QString freshFile(const QString& name);
// A folder of that name in the run's folder, emptied.
QString freshFolder(const QString& name);
// Writes the bytes as the file's whole content.
void writeFile(const QString& hostPath, const QByteArray& bytes);

} // namespace krm::fuzz
