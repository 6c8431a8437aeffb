#pragma once
// The Windows drive letters of the programs, mapped to host folders.
//
// KRM_DRIVES maps letters to folders ("c=/srv/krm/c;d=/media/usb;a=/media/floppy"); unset, c: is
// $XDG_DATA_HOME/krm/c (default ~/.local/share/krm/c). A mapped folder that does not exist is a drive that is
// not ready. The current drive is the mapped drive whose folder holds the working directory, else c:. As on
// Windows, the program keeps a current folder per drive (never chdir). The program's own folder is the
// executable's folder where that lies inside a mapped drive, else KRM_APP_PATH (a Windows path), else \KRM on
// the current drive.
//
// One instance per process; reload() reads the environment again (the test fixtures call it).

#include "platform/Result.h"

#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>

namespace krm {

class Drives {
public:
    static Drives& instance();

    // Reads KRM_DRIVES, XDG_DATA_HOME, KRM_APP_PATH and the working directory again; every drive's current
    // folder goes back to its start value.
    void reload();

    // Host folder of a drive letter (either case); empty when the letter is not mapped.
    QString hostRoot(QChar drive) const;
    bool isMapped(QChar drive) const;
    // Mapped and its folder exists.
    bool isReady(QChar drive) const;

    // Entries for a drive-list control: "a:", "c:", "d:" in lower case, in letter order.
    QStringList driveList() const;

    QChar currentDrive() const;
    Status setCurrentDrive(QChar drive);

    // Current folder of a drive as a rooted Windows path without the drive ("\", "\krm\data").
    QString currentFolder(QChar drive) const;
    // ChDir: the folder must exist; it becomes the current folder of its own drive (the current drive
    // stays as it is, as on Windows).
    Status setCurrentFolder(const QString& winPath);

    // The program's own folder as a Windows path with its drive ("c:\KRM").
    QString appPath() const;

    // The full Windows path with drive letter, "." and ".." folded ("c:\krm\data\GENBA001.MDB"); the current
    // drive and folder complete a path that lacks them.
    QString absolute(const QString& winPath) const;

    // The Windows path of a host path inside a mapped drive, empty when none holds it.
    QString windowsPathOf(const QString& hostPath) const;

private:
    Drives();

    QMap<QChar, QString> m_roots;
    QMap<QChar, QString> m_currentFolders;
    QChar m_currentDrive = QLatin1Char('c');
    QString m_appPath;
};

} // namespace krm
