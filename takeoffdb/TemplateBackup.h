#pragma once
// The copy of the old takeoff template that a conversion keeps in the subfolder Bak of the data folder
// (Bak\Hiroikhn.mdb, replacing the copy of an earlier conversion).
//
// A conversion that stops must leave Bak as it was, so the copy is made in two steps: stage() copies the
// template byte for byte beside the earlier copy under a hidden work name (WorkNames.h) and checks that it
// holds the same bytes; promote() gives it the name Bak\Hiroikhn.mdb in one rename once the conversion is ready
// to replace the template, the copy and its name on the medium before it returns. A staged copy that is never
// promoted is removed by the destructor, and so is the folder Bak when stage() made it; one that a killed run
// left is a work file that the next run removes.
//
// The earlier copy is held from stage() until the new one has its name, as the office holds a database that a
// copy replaces (TargetDatabaseLock.h): refused while another program writes it, its hot journal rolled back,
// and the journals beside its name removed just before the rename, so that none is applied to the new copy.
//
// The caller holds the template's write lock (db/WriteLock.h) while it copies: the bytes are committed content
// and cannot change meanwhile. They are read through the held connection, as a handle of our own would give up
// the lock when it is closed.

#include "office/TargetDatabaseLock.h"
#include "platform/ReplacingFile.h"
#include "platform/Result.h"

#include <QString>

#include <memory>

namespace krm {
namespace db {
class Database;
}
} // namespace krm

namespace krm::takeoffdb {

class TemplateBackup {
public:
    // dataFolder ends in a separator ("c:\KRM\Data\").
    explicit TemplateBackup(const QString& dataFolder);
    ~TemplateBackup();
    TemplateBackup(const TemplateBackup&) = delete;
    TemplateBackup& operator=(const TemplateBackup&) = delete;

    // heldTemplate: the template's connection that holds its write lock. Fails when Bak cannot be made, the
    // earlier copy is in use or a link, the template cannot be read, the copy cannot be written, or it differs
    // from the template.
    Status stage(const db::Database& heldTemplate);
    // Fails when the staged copy cannot take its name; the earlier copy then stays.
    Status promote();

    // Bak\Hiroikhn.mdb.
    QString backupWinPath() const;

private:
    void discard();

    QString m_bakFolder;
    TargetDatabaseLock m_earlierCopy;
    std::unique_ptr<ReplacingFile> m_copy;
    bool m_madeFolder = false;
};

} // namespace krm::takeoffdb
