#pragma once
// What a drive of a test's tree holds, file by file, for tests that compare a drive before and after a run.

#include "tests/support/TempDriveTree.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace krm::testing {

// Every file below a host folder, hidden ones included, by its path below the folder (from its "/"), with its
// bytes; a file that cannot be read is a test failure.
std::map<QString, QByteArray> filesUnder(const QString& hostFolder);

// Digest of every file under a drive's folder, by its path relative to the drive.
std::map<QString, QByteArray> driveContents(const TempDriveTree& tree, QChar drive);

// The same files with the same bytes; each file added, removed or changed is one failure naming it.
void expectSameFiles(const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after);

} // namespace krm::testing
