#pragma once
// The copy of the old takeoff template that a conversion keeps in the subfolder Bak of the data folder
// (Bak\Hiroikhn.mdb, replacing the copy of an earlier conversion).
//
// A conversion that stops must leave Bak as it was, so the copy is made in two steps: stage() copies the
// template beside the earlier copy under a hidden name and checks that it holds the same bytes; promote() gives
// it the name Bak\Hiroikhn.mdb in one rename once the conversion is ready to replace the template. A staged copy
// that is never promoted is removed by the destructor, and so is the folder Bak when stage() made it.

#include "platform/Result.h"

#include <QString>

namespace krm {

class TemplateBackup {
public:
    // dataFolder ends in a separator ("c:\KRM\Data\").
    explicit TemplateBackup(const QString& dataFolder);
    ~TemplateBackup();
    TemplateBackup(const TemplateBackup&) = delete;
    TemplateBackup& operator=(const TemplateBackup&) = delete;

    // Fails when Bak cannot be made, the copy cannot be written, or it differs from the template.
    Status stage(const QString& templateWinPath);
    // Fails when the staged copy cannot take its name; the earlier copy then stays.
    Status promote();

    // Bak\Hiroikhn.mdb.
    QString backupWinPath() const;

private:
    void discard();

    QString m_bakFolder;
    QString m_stagedWinPath;
    bool m_madeFolder = false;
    bool m_staged = false;
};

} // namespace krm
