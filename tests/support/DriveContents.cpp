#include "tests/support/DriveContents.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace krm::testing {

std::map<QString, QByteArray> filesUnder(const QString& hostFolder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(hostFolder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files[path.mid(hostFolder.size())] = file.readAll();
    }
    return files;
}

std::map<QString, QByteArray> driveContents(const TempDriveTree& tree, QChar drive)
{
    const QDir root(tree.driveRoot(drive));
    std::map<QString, QByteArray> files;
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        files[root.relativeFilePath(path)] = hash.result().toHex();
    }
    return files;
}

void expectSameFiles(const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after)
{
    for (const auto& [path, digest] : before) {
        const auto found = after.find(path);
        if (found == after.end())
            ADD_FAILURE() << "removed: " << path.toStdString();
        else if (found->second != digest)
            ADD_FAILURE() << "changed: " << path.toStdString();
    }
    for (const auto& entry : after) {
        if (!before.contains(entry.first))
            ADD_FAILURE() << "added: " << entry.first.toStdString();
    }
}

} // namespace krm::testing
