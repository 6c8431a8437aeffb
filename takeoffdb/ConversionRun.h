#pragma once
// The conversion run of the template converter (DoConvShori): upgrades the takeoff template Hiroikhn.mdb of the
// data folder to the newer layout of Compact.mdb, placed beside it from outside, keeping the old template as
// Bak\Hiroikhn.mdb.
//
// In order: what a killed run left in the data folder and Bak is removed (the programs' own work files only); a
// Compact.mdb that is a link, no regular file or the template's own file is refused; a missing template is first
// made as a copy of Compact.mdb, once Compact.mdb has passed the check of a new template; the long project names
// of the registry Bexlin.mdb are filled (a registry that cannot be used gets a warning and the run goes on); the
// old template is locked against other programs' writes (one that is being written is refused as in use) and
// its version read; one without 階段共通仕様２ is refused; Compact.mdb must exist and open, and its version is
// read (0 when unreadable); the old template is copied beside Bak\Hiroikhn.mdb, the copy checked and the earlier
// copy held (TemplateBackup.h); the settings rows are carried over in one transaction on Compact.mdb (skipped
// when the template was just made from it; an old table that cannot be read is skipped and named in the final
// box); the result must pass the integrity check and hold the takeoff tables before it is committed; then
// Compact.mdb takes the name of the template in one rename, synced before and after, with both files locked until
// then, once the name Compact.mdb is checked to be still the file that was checked, and with the journals beside
// the template's name (-journal, -wal, -shm) removed before the rename and again after it, while the new template
// is still held. The copy in Bak takes its name just before that rename, once every other step has passed.
//
// Every stop shows a message, once every file of the run is closed again, and leaves the templates as they
// were: nothing is deleted or renamed, Bak keeps its earlier copy, and the carry-over is rolled back; a template
// the run made from Compact.mdb is removed again, unless another program is writing it by then (the box says
// so). Only the long names may have been filled by then; after a stop once the carry-over is committed (the copy
// in Bak cannot take its name, or the rename fails once it has) Compact.mdb holds the converted rows, and a
// second run converts again to the same result.

#include "db/WriteLock.h"
#include "platform/Result.h"
#include "platform/WinFs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace krm {
class MessageBoxes;
namespace db {
class Database;
}
} // namespace krm

namespace krm::takeoffdb {

class TemplateBackup;

// What the run shows in its window; each text is painted at once.
class ConversionView {
public:
    virtual ~ConversionView() = default;
    virtual void showPhase(const QString& text) = 0; // Label2
    virtual void showDetail(const QString& text) = 0; // Label3
    virtual void setBusy(bool busy) = 0; // the hourglass
};

class ConversionRun {
public:
    enum class End {
        Converted,
        NoTemplate, // neither Hiroikhn.mdb nor Compact.mdb, or the copy between them failed
        TemplateUnreadable, // Hiroikhn.mdb cannot be opened
        InUse, // another program is writing Hiroikhn.mdb or Compact.mdb
        Refused, // Hiroikhn.mdb lacks 階段共通仕様２
        NewTemplateRefused, // Compact.mdb is a link, no regular file, or the template's own file
        NoNewTemplate, // Compact.mdb missing or not openable
        BackupFailed,
        CarryOverFailed,
        NewTemplateDamaged, // the converted Compact.mdb fails its check
        ReplaceFailed,
    };

    // The one rename that puts the new template in place; tests pass one that fails.
    using FileReplacer = std::function<Status(const QString& fromWinPath, const QString& toWinPath)>;

    // dataFolder: the program's own folder & "\Data\".
    ConversionRun(
        QString dataFolder, MessageBoxes& boxes, ConversionView& view, FileReplacer replaceFile = winfs::replaceFile);

    End run();

    // Tests: a step of another program just before Compact.mdb is renamed, once it is checked and synced.
    void setStepBeforeRename(std::function<void()> step) { m_beforeRename = std::move(step); }

    // The versions read by the last run.
    double oldVersion() const { return m_oldVersion; }
    double newVersion() const { return m_newVersion; }
    // The tables of the old template that the last run could not read and left out.
    const QStringList& skippedTables() const { return m_skipped; }

private:
    End convert();
    // Without a template: Compact.mdb opens and passes the check of a new template before it is copied.
    End checkNewTemplateBeforeCopy();
    // The template this run made from Compact.mdb, removed when the run stops (end), unless another program
    // writes it.
    void removeMadeTemplate(End end);
    // Carries the settings rows over and checks the result, in one transaction on Compact.mdb.
    End carryOver(db::Database& oldTemplate, db::Database& newTemplate, bool freshTemplate);
    // Gives the backup its name, then Compact.mdb the template's name.
    End replace(db::Database&& newTemplate, TemplateBackup& backup);
    void fillLongNames();
    // The end of the run with the message that run() shows once every file is closed.
    End stop(End end, const QString& text);

    QString m_dataFolder;
    QString m_templatePath;
    QString m_newTemplatePath;
    MessageBoxes& m_boxes;
    ConversionView& m_view;
    FileReplacer m_replaceFile;
    std::function<void()> m_beforeRename;
    // The old template, held against other programs' writes until the run ends.
    std::optional<db::WriteLock> m_oldTemplate;
    bool m_madeTemplate = false;
    double m_oldVersion = 0;
    double m_newVersion = 0;
    QStringList m_skipped;
    QString m_message;
};

} // namespace krm::takeoffdb
