#pragma once
// Writes the data kinds of one project into its backup set: for each kind, the information file and the
// source cut into volumes, after a copy of the project record file. One writer serves all five kinds from
// the kind table; the named entry points the programs call are thin forms of writeKind and its helpers.
//
// A database kind is cut straight from the database, held under a read transaction and checked as a restore
// checks a copy (HeldDatabase.h), so that a program writing the database meanwhile cannot tear the set, and a
// file that is no database of the kind (empty, foreign, of another schema, with a trigger or view, damaged)
// never becomes the kind's volumes. Except on floppies, the engine's check of the whole file runs beside the cut;
// a file that fails it fails the kind (before the next medium prompt, once the check knows), and the volumes
// cut are removed.
//
// Per kind: a source that does not exist or is empty is no data (nothing written), unless the project's row
// names it (the site database), when it fails the kind; a source that exists but cannot be read or fails its
// check, a record copy or information file that cannot be written where no medium prompt applies, or
// a volume that cannot be written fails the kind: its failure message is shown and its information file and
// the volumes it wrote in this run are removed, so that no set looks whole when it is not. Cancel at a medium
// prompt ends the kind and keeps the volumes before it. A written kind's outcome names the file its volumes
// were cut from. The project's names come from its checked data path (SiteNames.h).
//
// Every information file carries the set's mark (BackupSetFormat.h): an identity made when the writer is, and
// the kind's volumes that this set put on the medium in the drive, so that a restore can tell a volume of
// another set.
//
// Before each piece of a volume the writer lets the window system process pending events. Under floppy
// behaviour a piece is one copy block of 10,000 bytes; on other drives it is as many blocks as the medium
// takes in about 20 ms (CopyPacer). The pieces pace the event rounds only: the volumes are the same either way.

#include "backupset/BackupKinds.h"
#include "backupset/BackupProfile.h"
#include "backupset/BackupSetFormat.h"
#include "backupset/CopyPacer.h"
#include "backupset/KindOutcome.h"
#include "backupset/SiteNames.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QFile;

namespace krm {

class EventPump;
class HeldDatabase;
class MessageBoxes;
class VolumeSink;

class VolumeWriter {
public:
    // sink: where volumes go; null takes the real file sink.
    VolumeWriter(BackupProfile profile, MessageBoxes& boxes, EventPump& pump, VolumeSink* sink = nullptr);
    ~VolumeWriter();
    VolumeWriter(const VolumeWriter&) = delete;
    VolumeWriter& operator=(const VolumeWriter&) = delete;

    const BackupProfile& profile() const { return m_profile; }
    // The project's set on the profile's drive (named by its site folder name), or the folder given to
    // writeInto.
    QString backupFolder(const SiteNames& names) const;

    // Writes the set into this folder (a Windows path) instead of the drive's set folder: a StagedSet's folder.
    // The messages name the set as shownAs (its own folder, which the user knows) instead of the work folder.
    void writeInto(const QString& folder, const QString& shownAs = {})
    {
        m_folder = folder;
        m_shownFolder = shownAs;
    }

    // Make_BackupFolder: creates the backup folder (failures ignored) and removes its *.inf and *.0?? files;
    // a failure of that cleaning ends it and is given back, not shown. A folder that is a link (or lies
    // behind one) is refused before anything is removed. Does nothing for a profile that keeps old files (the
    // reset program).
    Status Make_BackupFolder(const SiteNames& names);

    // One kind, cut from the project's database of the kind, or for an archived kind from archivePath (empty:
    // the kind's own archive).
    KindOutcome writeKind(BackupKind kind, const SiteNames& names, const QString& archivePath = {});

    KindOutcome Write_VovizVolumes(const SiteNames& names) { return writeKind(BackupKind::Processing, names); }
    KindOutcome Write_HiroiVolumes(const SiteNames& names) { return writeKind(BackupKind::Takeoff, names); }
    KindOutcome Write_TegakiVolumes(const SiteNames& names) { return writeKind(BackupKind::HandDrawn, names); }

private:
    // The information file before volume k of volumeCount: asks for the medium where that applies (Cancel:
    // Cancelled), copies the project record file and writes the information file. A failure asks for the
    // medium again where a prompt applies, otherwise gives Failed (nothing shown).
    KindOutcome writeInformationFile(BackupKind kind, int k, int volumeCount, const SiteNames& names);
    // The set's mark in the information file written before volume k.
    backupset::SetMark markBeside(const QString& informationFile, int k) const;
    void prepareFolder(const QString& folder);
    Status copyProjectRecord(const QString& folder);
    Status writeSetFile(const QString& winPath, const QByteArray& bytes);
    // One volume of length bytes, put on the sink a piece at a time by appendPiece, paced and pumped.
    Status writePacedVolume(
        const QString& name, qint64 length, const std::function<Status(qint64 done, qint64 piece)>& appendPiece);
    Status writeVolume(QFile& source, const QString& name, qint64 length);
    Status writeVolume(HeldDatabase& source, qint64 offset, const QString& name, qint64 length);
    KindOutcome fail(BackupKind kind, const QString& folder, int volumesWritten, const QString& reason);
    void showClosingMessage(BackupKind kind, bool written);

    BackupProfile m_profile;
    MessageBoxes& m_boxes;
    EventPump& m_pump;
    std::unique_ptr<VolumeSink> m_ownSink;
    VolumeSink* m_sink;
    CopyPacer m_pacer;
    QString m_folder;
    QString m_shownFolder;
    QString m_setIdentity; // one per writer: each run writes one set of a project
    QByteArray m_block; // a database's bytes on their way to a volume
};

} // namespace krm
