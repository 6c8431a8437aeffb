#pragma once
// A backup set written beside the set it replaces, on a drive where both fit (not the floppy drive): the new
// set goes into a hidden work folder of the drive's set folder (d:\krmback\.GENBA001~<process>-<hex>.new)
// and takes the set's name only in commit(), when the run has every kind of it complete. The two folders are
// swapped in one step where the file system can (otherwise the earlier set is first moved aside under a work
// name); the earlier set is then removed, or kept under a name of the caller's (the reset keeps it in a
// sibling folder named with the date and time). Files of the earlier folder that belong to no set (not
// kojfile.dat, *.inf or *.0??) are carried into the new one.
//
// A set that is not committed is removed with the object (abandon), and the earlier set stays as it was. A
// run killed at any point leaves the earlier set or the new one in place under the set's name; begin() of
// the next run puts back an earlier set that a killed fallback swap left aside and removes the other work
// folders that killed runs left in the drive's set folder.
//
// begin() refuses, naming it, a set folder or drive set folder that is a link, and a set name held by a
// file; nothing is written then.

#include "platform/Result.h"

#include <QString>

namespace krm {

// What becomes of the set that the new one replaces.
struct SetReplacement {
    enum class Earlier { Removed, KeptAside };
    Earlier earlier = Earlier::Removed;
    QString asideName {}; // KeptAside: the sibling folder the earlier set moves to (a plain name)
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

    // The new set takes the set's name; fails, naming why, with the earlier set as it was (only a failure to
    // keep the earlier set aside comes after the new one is in place: the message says so).
    Status commit(const SetReplacement& replacement = {});
    // Removes the new set; the earlier one stays.
    void abandon();

private:
    Status recoverAndSweep(const QString& hostRoot) const;
    Status carryForeignFiles(const QString& hostSet) const;

    QString m_drive;
    QString m_siteFolderName;
    QString m_folder;
    QString m_hostFolder;
    bool m_hadEarlier = false;
    bool m_committed = false;
};

} // namespace krm
