#pragma once
// File and folder operations on the programs' Windows paths, the one place where a Windows path becomes a
// host path.
//
// Resolution matches each existing component without regard to case, as Windows does, and reuses its own
// spelling; components that do not exist yet are created as spelled. A path on an unmapped drive, on a drive
// that is not ready, or with a component Windows would refuse (control characters, * ? " < > | :) fails with a
// message. Names starting with a point are the host's hidden files: listings leave them out unless asked.
//
// Links: the plain calls follow them, as the programs' own folders may be laid out with them. What comes from a
// medium is read with the calls that refuse them (refuseLinks, openRegularFile, readRegularFile): a link
// planted on a medium must not steer a backup or a restore to the files it points at.

#include "platform/Result.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

namespace krm::winfs {

// Whether listings take the hidden names (a leading point).
enum class Hidden { Left, Listed };

// The host path of a Windows path (relative paths start at the current drive's current folder).
Result<QString> hostPath(const QString& winPath);

// File_Exists: a regular file that opens for reading.
bool fileExists(const QString& winPath);
bool folderExists(const QString& winPath);
// Any entry under that name: a file, a folder, a link (even one that leads nowhere), a pipe, a device.
bool entryExists(const QString& winPath);

// MkDir: one folder; fails when it exists already or its parent does not.
Status makeFolder(const QString& winPath);
// The folder and any missing parents; an existing folder is no error.
Status ensureFolder(const QString& winPath);
// RmDir: an empty folder.
Status removeFolder(const QString& winPath);

// Kill of one file.
Status removeFile(const QString& winPath);
// Kill with wildcards: removes every regular file that matches, gives how many. None matching is no error
// here; the callers that care test the count.
Result<int> removeMatching(const QString& winPattern, Hidden hidden = Hidden::Left);

// FileCopy: the target is replaced whole. The copy is written beside the target under a hidden temporary
// name and renamed over it only when complete, so a failed copy leaves the old target as it was.
Status copyFile(const QString& fromWinPath, const QString& toWinPath);
// The same between host paths that were resolved already (a listing of the folder): many files into one folder
// need no search of the folder each. The Windows paths name the files in messages.
Status copyHostFile(
    const QString& fromHost, const QString& toHost, const QString& fromWinPath, const QString& toWinPath);

// Name ... As over an existing file: the file takes the target's name, and a file of that name (its spelling
// kept) is replaced in the same step, so the name never stands without a file. Fails when the source is no
// file, the target is a folder, or the two lie on different drives.
Status replaceFile(const QString& fromWinPath, const QString& toWinPath);

// Writes the bytes as the whole new content of the file, by a temporary file renamed into place.
Status writeFileAtomically(const QString& winPath, const QByteArray& bytes);
Result<QByteArray> readFile(const QString& winPath);

Result<qint64> fileLength(const QString& winPath);

// Fails, naming it ("d:\krmback\GENBA001 はリンクです。"), when any part of the path below its drive's root that
// exists is a symbolic link; parts that do not exist yet pass, and so does a path that does not resolve (the
// call that then uses it fails).
Status refuseLinks(const QString& winPath);
// Opens a file for reading only when it is a regular file reached without a link (refuseLinks): a link, a
// device, a pipe or a folder fails, named. mode may add flags to ReadOnly (Unbuffered).
Status openRegularFile(const QString& winPath, QFile& file, QIODevice::OpenMode mode = {});
// The whole content of such a file; a file longer than maxBytes fails, named, without being read.
Result<QByteArray> readRegularFile(const QString& winPath, qint64 maxBytes);
// The same two for a host path whose folders were checked already (a listing made without links); the file
// itself is still refused when it is a link. Messages name it shownName.
Status openRegularHostFile(
    const QString& hostPath, const QString& shownName, QFile& file, QIODevice::OpenMode mode = {});
Result<QByteArray> readRegularHostFile(const QString& hostPath, const QString& shownName, qint64 maxBytes);

// Bytes a new file may still take on the path's file system (the nearest folder of the path that exists).
Result<qint64> freeSpace(const QString& winPath);
Result<qint64> freeSpaceOfHost(const QString& hostPath);

enum class Entries { Files, Folders, FilesAndFolders };
// Dir: the names (in their own spelling, sorted without regard to case) of the entries of the pattern's
// folder that match its last component ("\KRM\DATA\genba*", "c:\krmlha\heimen\*.*"). A folder that does not
// exist gives an empty list; an unmapped or not-ready drive fails. Hidden names (a leading point) only when
// asked for.
Result<QStringList> list(const QString& winPattern, Entries entries = Entries::Files, Hidden hidden = Hidden::Left);

// One folder listed once, for many names resolved into it (an extraction of thousands of members): each name
// is matched without regard to case against the listing, as hostPath matches it against the folder, the exact
// spelling first; a name that is not there is taken as spelled and added, so a later name that differs only in
// case finds it. Names Windows would refuse fail, as in hostPath.
class FolderListing {
public:
    // A folder that does not exist yet lists nothing.
    static Result<FolderListing> of(const QString& winFolder);

    const QString& hostFolder() const { return m_host; }
    Result<QString> hostPath(const QString& name);

private:
    QString m_host;
    QString m_windows;
    QHash<QString, QString> m_names; // by case-folded name: the spelling taken
};

} // namespace krm::winfs
