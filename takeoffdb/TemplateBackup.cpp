/*
 * Makes a backup of the open template as Hiroikhn.mdb in the Bak folder, in two steps. stage
 * creates the folder if needed and holds the path of any earlier copy. It then writes the
 * template's bytes, read through the open database, into a ReplacingFile work file, sets its
 * modification time, and checks the written bytes. promote commits that work file over the backup
 * name and releases the hold. discard, also run by the destructor, drops the work and removes only
 * a folder this object created. promote without a successful stage fails.
 */
#include "takeoffdb/TemplateBackup.h"

#include "takeoffdb/TakeoffFiles.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "platform/SystemErrorText.h"
#include "platform/WinFs.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace krm::takeoffdb {
namespace {

const QString TemplateName = QStringLiteral("Hiroikhn.mdb");

// Reads the whole file from offset 0; a short read is a failure rather than a partial backup.
Result<QByteArray> bytesOf(const db::Database& held)
{
    try {
        QByteArray bytes(held.fileSize(), Qt::Uninitialized);
        if (held.readFile(0, bytes.data(), bytes.size()) != bytes.size())
            return Status::failure(QStringLiteral("%1: 読み込めません。").arg(TemplateName));
        return bytes;
    } catch (const db::DbError& error) {
        return Status::failure(QStringLiteral("%1: 読み込めません（%2）。").arg(TemplateName, error.description()));
    }
}

} // namespace

TemplateBackup::TemplateBackup(const QString& dataFolder)
    : m_bakFolder(dataFolder + QStringLiteral("Bak"))
{
}

TemplateBackup::~TemplateBackup()
{
    discard();
}

QString TemplateBackup::backupWinPath() const
{
    return m_bakFolder + u'\\' + TemplateName;
}

Status TemplateBackup::stage(const db::Database& heldTemplate)
{
    if (!winfs::folderExists(m_bakFolder)) {
        if (Status made = winfs::ensureFolder(m_bakFolder); !made)
            return made;
        // Recorded so that discard removes only a folder that stage created.
        m_madeFolder = true;
    }
    const Result<QString> target = winfs::hostPath(backupWinPath());
    if (!target)
        return target.status();
    // A folder with the backup's name is refused by name before any hold or write.
    if (QFileInfo(*target).isDir())
        return Status::failure(QStringLiteral("%1: 同じ名前のフォルダがあります。").arg(backupWinPath()));
    // Refused as a link, or else as in use, named as the programs' other boxes name a database in use.
    if (Status held = m_earlierCopy.acquire(backupWinPath()); !held)
        return refuseLinkedDatabase(backupWinPath()).ok() ? Status::failure(inUseText(backupWinPath())) : held;
    const Result<QByteArray> original = bytesOf(heldTemplate);
    if (!original)
        return original.status();

    // Writes go to a work path; the file at backupWinPath is untouched until promote commits.
    m_copy = std::make_unique<ReplacingFile>(*target, backupWinPath());
    if (Status opened = m_copy->open(); !opened)
        return opened;
    if (Status written = m_copy->write(*original); !written)
        return written;
    // The copy keeps the template's modification time, as a file copy does.
    if (!m_copy->file().setFileTime(QFileInfo(heldTemplate.path()).lastModified(), QFileDevice::FileModificationTime))
        return Status::failure(QStringLiteral("%1: %2").arg(backupWinPath(), systemErrorText(errno)));
    if (Status closed = m_copy->close(); !closed)
        return closed;
    // The closed work file is read back and compared byte for byte with what was read from the
    // template.
    QFile copy(m_copy->workPath());
    if (!copy.open(QIODevice::ReadOnly) || copy.readAll() != *original)
        return Status::failure(QStringLiteral("%1: コピーが元のファイルと一致しません。").arg(backupWinPath()));
    return Status::success();
}

Status TemplateBackup::promote()
{
    if (!m_copy)
        return Status::failure(QStringLiteral("%1 は作成されていません。").arg(backupWinPath()));
    // Runs before the commit, and a failure here leaves the work file uncommitted.
    if (Status cleared = removeStrayCompanions(backupWinPath()); !cleared)
        return cleared;
    if (Status committed = m_copy->commit(ReplacingFile::Durability::Synced); !committed)
        return committed;
    // The hold on the earlier copy is released only after the commit succeeds.
    m_earlierCopy.release();
    m_copy.reset();
    // Cleared so that discard, including the one the destructor runs, keeps the folder that now
    // holds the backup.
    m_madeFolder = false;
    return Status::success();
}

void TemplateBackup::discard()
{
    // Best effort on the way out: what cannot be removed is a hidden work file or an empty folder, never the
    // copy of an earlier conversion.
    m_copy.reset();
    m_earlierCopy.release();
    if (m_madeFolder)
        (void)winfs::removeFolder(m_bakFolder);
    m_madeFolder = false;
}

} // namespace krm::takeoffdb
