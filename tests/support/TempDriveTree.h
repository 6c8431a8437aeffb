#pragma once
// A temporary drive tree for one test: folders for c:, d: and a: under a fresh temporary folder, KRM_DRIVES,
// XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR pointing into it, KRM_APP_PATH = c:\KRM, and the drive
// map reloaded. The destructor puts the environment back and removes everything.

#include "tests/support/ScopedEnvironment.h"

#include <QString>
#include <QTemporaryDir>

namespace krm::testing {

class TempDriveTree {
public:
    TempDriveTree();
    ~TempDriveTree();
    TempDriveTree(const TempDriveTree&) = delete;
    TempDriveTree& operator=(const TempDriveTree&) = delete;

    // Host folder of the whole tree and of one drive.
    QString root() const;
    QString driveRoot(QChar drive) const;

    // Host path of a Windows path; fails the test when it does not resolve.
    QString host(const QString& winPath) const;

    // Writes a file (making its folders); fails the test on error.
    void writeFile(const QString& winPath, const QByteArray& bytes) const;
    QByteArray readFile(const QString& winPath) const;
    void makeFolder(const QString& winPath) const;
    bool exists(const QString& winPath) const;

    // Takes a drive's folder away (a drive that is not ready) or gives it back.
    void setDriveReady(QChar drive, bool ready) const;

private:
    QTemporaryDir m_dir;
    ScopedEnvironment m_env;
};

} // namespace krm::testing
