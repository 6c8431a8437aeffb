#pragma once
// The conversion run of the template converter (DoConvShori): upgrades the takeoff template Hiroikhn.mdb of the
// data folder to the newer layout of Compact.mdb, placed beside it from outside, keeping the old template as
// Bak\Hiroikhn.mdb.
//
// In order: a missing template is first made as a copy of Compact.mdb; the long project names of the registry
// Bexlin.mdb are filled (a registry that cannot be used gets a warning and the run goes on); the layout versions
// of both templates are read (0 when unreadable); an old template without 階段共通仕様２ is refused; Compact.mdb
// must exist and open; the old template is copied into Bak and the copy checked; the settings rows are carried
// over in one transaction on Compact.mdb (skipped when the template was just made from it); and Compact.mdb
// takes the name of the template in one rename.
//
// Every stop shows a message and leaves the templates as they were: nothing is deleted or renamed, Bak keeps
// its earlier copy, and the carry-over is rolled back. Only the long names may have been filled by then.

#include "platform/Result.h"

#include <QString>

#include <functional>

namespace krm {

class MessageBoxes;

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
        Refused, // Hiroikhn.mdb lacks 階段共通仕様２
        NoNewTemplate, // Compact.mdb missing or not openable
        BackupFailed,
        CarryOverFailed,
        ReplaceFailed,
    };

    // dataFolder: the program's own folder & "\Data\".
    ConversionRun(QString dataFolder, MessageBoxes& boxes, ConversionView& view);

    End run();

    // The one rename that puts the new template in place; tests replace it with one that fails.
    std::function<Status(const QString& fromWinPath, const QString& toWinPath)> replaceFile;

    // The versions read by the last run.
    double oldVersion() const { return m_oldVersion; }
    double newVersion() const { return m_newVersion; }

private:
    End convert();
    // Copies the settings rows and gives the backup its name, in one transaction on Compact.mdb.
    End carryOver(class TemplateBackup& backup, bool freshTemplate);
    void fillLongNames();
    End stop(End end, const QString& text);

    QString m_dataFolder;
    QString m_templatePath;
    QString m_newTemplatePath;
    MessageBoxes& m_boxes;
    ConversionView& m_view;
    double m_oldVersion = 0;
    double m_newVersion = 0;
};

} // namespace krm
