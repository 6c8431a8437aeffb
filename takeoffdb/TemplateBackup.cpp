#include "takeoffdb/TemplateBackup.h"

#include "platform/WinFs.h"

namespace krm {

namespace {

const QString TemplateName = QStringLiteral("Hiroikhn.mdb");
// Hidden from listings, so an interrupted run leaves nothing a user sees beside the earlier copy.
const QString StagedName = QStringLiteral(".Hiroikhn.mdb.new");

} // namespace

TemplateBackup::TemplateBackup(const QString& dataFolder)
    : m_bakFolder(dataFolder + QStringLiteral("Bak"))
    , m_stagedWinPath(m_bakFolder + u'\\' + StagedName)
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

Status TemplateBackup::stage(const QString& templateWinPath)
{
    if (!winfs::folderExists(m_bakFolder)) {
        if (Status made = winfs::ensureFolder(m_bakFolder); !made)
            return made;
        m_madeFolder = true;
    }
    m_staged = true;
    if (Status copied = winfs::copyFile(templateWinPath, m_stagedWinPath); !copied)
        return copied;
    const Result<QByteArray> original = winfs::readFile(templateWinPath);
    if (!original)
        return original.status();
    const Result<QByteArray> copy = winfs::readFile(m_stagedWinPath);
    if (!copy)
        return copy.status();
    if (*copy != *original)
        return Status::failure(QStringLiteral("%1: コピーが元のファイルと一致しません。").arg(backupWinPath()));
    return Status::success();
}

Status TemplateBackup::promote()
{
    if (Status replaced = winfs::replaceFile(m_stagedWinPath, backupWinPath()); !replaced)
        return replaced;
    m_staged = false;
    m_madeFolder = false;
    return Status::success();
}

void TemplateBackup::discard()
{
    // Best effort on the way out: what cannot be removed is a hidden file or an empty folder, never the copy
    // of an earlier conversion.
    if (m_staged)
        (void)winfs::removeFile(m_stagedWinPath);
    if (m_madeFolder)
        (void)winfs::removeFolder(m_bakFolder);
    m_staged = false;
    m_madeFolder = false;
}

} // namespace krm
