#pragma once
// Windows path text as the programs spell it ("\KRM\DATA\BEXLIN.MDB", "c:\krmlha\heimen", "a:",
// "..\archive.lzh"). Pure string work: nothing here touches the disk.

#include <QChar>
#include <QString>
#include <QStringList>

namespace krm::winpath {

// A path split into its drive letter (lower case, or null when none is given), whether it starts at the
// drive's root, and its components.
struct SplitPath {
    QChar drive;
    bool rooted = false;
    QStringList components;
};

// Both '\' and '/' separate components, as on Windows.
SplitPath split(const QString& path);

// Folds "." and ".." lexically as Windows does; ".." at the root stays at the root, so a path can never
// leave its drive.
QStringList normalise(const QStringList& components);

// "c:\krm\data" from drive 'c' and {"krm", "data"}; "c:\" for the root.
QString join(QChar drive, const QStringList& components);

// The last component ("BEXLIN.MDB" of "\KRM\DATA\BEXLIN.MDB"), empty for a root.
QString fileName(const QString& path);

// Everything before the last separator ("\KRM\DATA" of "\KRM\DATA\BEXLIN.MDB").
QString parent(const QString& path);

// a + "\" + b without doubling the separator.
QString append(const QString& folder, const QString& name);

// True for a name Windows accepts as one component: not empty, no control character, none of \ / : * ? " < > |,
// not "." or "..".
bool isValidName(const QString& name);

// The same for the last component of a listing, which may hold the wildcards * and ?.
bool isValidPattern(const QString& pattern);

} // namespace krm::winpath
