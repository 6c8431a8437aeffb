#pragma once
// A backup set written beside the set it replaces, on a drive where both fit (not the floppy drive): the new
// set goes into a hidden work folder of the drive's set folder (d:\krmback\.GENBA001~<process>-<hex>.new)
// and takes the set's name only in commit(), when the run has every kind of it complete and on the medium
// (every file and the folder synced; after the rename the drive's set folder, and the drive's root where the
// run made the set folder). The earlier set is then removed, or kept under a name of the caller's (the reset
// keeps it in a sibling folder named with the date and time). Files of the earlier folder that belong to no
// set (not kojfile.dat, *.inf or *.0??) are carried into the new one.
//
// Replaced, the two folders are swapped in one step where the file system can (otherwise the earlier set is
// first moved aside under a work name). Kept, the earlier set takes its own name in one step before the new
// one takes the set's: it never lies under a work name, so no clean-up can take it for leftover work; a name
// that is taken gets "-2", "-3" ... after it. A kill between the two steps leaves the earlier set under its
// kept name and the new one under its work name, which the next begin() removes (the run had not gone past
// its backup).
//
// A set that is not committed is removed with the object (abandon), and the earlier set stays as it was. A
// run killed at any point leaves every complete set on the drive; begin() of the next run puts back an
// earlier set that a killed fallback swap left aside and removes the other work folders that killed runs left
// in the drive's set folder.
//
// begin() refuses, naming it, a set folder or drive set folder that is a link, and a set name held by a
// file; nothing is written then.

#include "platform/Result.h"

#include <QString>

namespace krm {

// What becomes of the set that the new one replaces.
struct SetReplacement {
    // StaysCurrent: the earlier set keeps the set's name and the new one takes the kept name instead (the
    // earlier holds more of the project than the project does now: ResetMark.h).
    enum class Earlier { Removed, KeptAside, StaysCurrent };
    Earlier earlier = Earlier::Removed;
    // KeptAside: the sibling folder the earlier set moves to (a plain name); StaysCurrent: the one the new set
    // goes to. With "-2", "-3" ... after it while that is taken.
    QString asideName {};
};

class StagedSet {
public:
    // drive "d:", siteFolderName "GENBA001": the set d:\krmback\GENBA001.
    StagedSet(QString drive, QString siteFolderName);
    ~StagedSet();
    StagedSet(const StagedSet&) = delete;
    StagedSet& operator=(const StagedSet&) = delete;

    Status begin();
    // The folder the new set is written into (a Windows path), once begin() succeeded.
    const QString& folder() const { return m_folder; }
    // The set's own folder, "d:\krmback\GENBA001".
    QString setFolder() const;
    // An earlier set was in place at begin().
    bool hasEarlierSet() const { return m_hadEarlier; }
    // A message that names the work folder, with the set named as the user knows it instead.
    QString asTheSet(QString message) const;

    // The new set takes the set's name; fails, naming why, with the earlier set complete under its own name or
    // the one it was kept under (the message says which).
    Status commit(const SetReplacement& replacement = {});
    // After a commit that kept the earlier set aside: the sibling folder it went to (a plain name); after one
    // where the earlier stayed current, the one the new set went to.
    const QString& keptAs() const { return m_keptAs; }
    bool newSetKeptAside() const { return m_newKeptAside; }
    // Removes the new set; the earlier one stays.
    void abandon();

private:
    Status recoverAndSweep(const QString& hostRoot) const;
    Status carryForeignFiles(const QString& hostSet) const;
    // The shown Windows path of an entry of the drive's set folder.
    QString shown(const QString& name) const;
    Status replaceEarlier(const QString& hostSet, QString& earlier);
    Status keepEarlierAside(const QString& hostSet, const QString& asideName);
    // Renames a folder of the drive's set folder to the kept name, or with "-2", "-3" ... after it; gives the
    // name it took. which: the set that moves, as a failure names it ("前のバックアップ").
    Result<QString> moveToKeptName(const QString& hostFrom, const QString& asideName, const QString& which);

    QString m_drive;
    QString m_siteFolderName;
    QString m_folder;
    QString m_hostFolder;
    QString m_keptAs;
    bool m_hadEarlier = false;
    bool m_madeRoot = false; // begin() made the drive's set folder
    bool m_committed = false;
    bool m_newKeptAside = false;
};

} // namespace krm
