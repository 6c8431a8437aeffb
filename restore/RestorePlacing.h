#pragma once
// Puts the joined data of one kind in place under the target project's names (data path GENBA003.MDB: site
// folder GENBA003, site number 003, site suffix 003.MDB), the kind's files as the kind table has them
// (BackupKinds.h): a database kind's joined database over the target's database; the hand-drawn archive's
// files as exactly the files of the target's folder; the floor files of the floor-plan archive as a set over
// the target's floors -9 to 99 (a floor the archive lacks loses its files), its database and the wooden
// databases one by one, the first 木造基本 row of the source number renumbered to the target's number.
//
// Nothing of the target is touched until the new data is known good: every database, joined or from an
// archive, must pass checkDatabaseFile (DatabaseHandOver.h: its length, the quick check, no trigger or view, and
// for the site and takeoff databases the table the stamp needs); an archive must extract completely, CRCs and
// the space on the disk checked, into the kind's emptied staging folder (for the hand-drawn archive a hidden
// folder beside it, so the archiver's own command line still finds the archive). The wooden renumbering is
// done in the staging folder; a wooden project database that refuses it (one without the table
// 木造基本) is placed as the archive brought it, and the kind is restored with the renumbering reported.
// Only then is each target file replaced by a temporary file renamed over it, and the target's files that the
// new data does not hold are removed. The run stages every kind first (stage) and places them (placeStaged)
// only once all are staged and the staged databases stamped, so that placing is the last step of a restore.
// A target database that another program is writing is not replaced; a journal or write-ahead log beside a
// target that has no database of its own is removed first, so it cannot roll the placed database back into
// other content, and one beside a joined database (left by a killed stamp of it) before that is checked.
// Drawings whose names begin with a point are placed like the others; the names of an archive of thousands of
// drawings are resolved against one listing of the folder each.
//
// Failures: the archiver's shows "LHA 解凍エラー"; every other shows restoreFailureMessage with the reason.
// Either way the kind is Failed and the target's files of the kind are as they were (only a failure among
// the final renames, after everything was checked, can leave part of a kind replaced). A database the archive
// lacks leaves the target's own in place. The target's names come from its checked data path (SiteNames.h).
//
// The staging folders of the floor plan and the wooden data keep their files until the next use; after a
// successful placing the joined databases and the two staged archives are removed, the hand-drawn archive
// stays. The current folder is left in the last folder the data was extracted to (the hand-drawn folder for
// the hand-drawn data).

#include "backupset/BackupKinds.h"
#include "backupset/SiteNames.h"
#include "platform/ArchiverCall.h"
#include "platform/Result.h"
#include "restore/RestoreOutcome.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace krm {
class MessageBoxes;
} // namespace krm

namespace krm::restore {

class RestorePlacing {
public:
    // sourceNumber: the project number the set was written from, for the wooden renumbering.
    RestorePlacing(MessageBoxes& boxes, ArchiverCall archiver, qint64 sourceNumber);

    // The joined file of a kind, on the current drive.
    static QString joinedFile(BackupKind kind);

    // One kind, under the target's names: stage() and placeStaged() at once.
    RestoreOutcome place(BackupKind kind, const SiteNames& names);

    // Everything of a kind up to the target's files: the joined database checked, or the archive extracted
    // into its staging folder, checked and the wooden project renumbered there. Staged, or the failed outcome
    // (shown); nothing of the target is touched but its folders made.
    RestoreOutcome stage(BackupKind kind, const SiteNames& names);
    // The staged database of a database kind (its joined file), for the stamp; empty when the kind is not staged.
    QString stagedDatabase(BackupKind kind) const;
    // Puts a staged kind in place: Placed, or Failed (shown); a kind that is not staged fails.
    RestoreOutcome placeStaged(BackupKind kind);

    // The joined database over the target's database of the kind (site or takeoff).
    RestoreOutcome placeDatabase(BackupKind kind, const SiteNames& names);
    RestoreOutcome Extract_TegakiArchive(const SiteNames& names);

private:
    // What placing a staged kind does.
    struct StagedFile {
        QString stagedHost;
        QString targetHost;
        QString staged; // the Windows paths, for messages and the database lock
        QString target;
        bool database = false;
    };
    struct Plan {
        std::vector<StagedFile> files;
        QStringList stale; // target files the new data does not hold, removed after the copies
        QString carrierToRemove; // the joined database or the staged archive, gone once the kind is placed
        QString stagingToRemove; // the hand-drawn staging folder, gone once its files are placed
        QString currentFolderAfter;
        Status renumbered; // the wooden renumbering, reported once the kind is placed
    };

    RestoreOutcome stageDatabase(BackupKind kind, const SiteNames& names);
    RestoreOutcome stageHandDrawn(const SiteNames& names);
    // The floor-plan and wooden kinds.
    RestoreOutcome stageMembers(BackupKind kind, const SiteNames& names);
    // Empties the staging folder and extracts the kind's archive into it; gives the failed outcome (shown).
    std::optional<RestoreOutcome> extractIntoStaging(BackupKind kind);
    RestoreOutcome staged(BackupKind kind, Plan plan);
    RestoreOutcome fail(BackupKind kind, const QString& reason);
    Status renumberWoodenProject(const QString& stagedKoji, qint64 newNumber) const;

    MessageBoxes& m_boxes;
    ArchiverCall m_archiver;
    qint64 m_sourceNumber;
    std::map<BackupKind, Plan> m_staged;
};

} // namespace krm::restore
