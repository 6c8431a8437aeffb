#include "platform/ReplacingFile.h"

#include "platform/FolderSwap.h"
#include "platform/SystemErrorText.h"
#include "platform/WorkNames.h"
#include "platform/WriteFailure.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace krm {

ReplacingFile::ReplacingFile(QString targetPath, QString shownName)
    : m_target(std::move(targetPath))
    , m_shown(shownName.isEmpty() ? m_target : std::move(shownName))
{
}

ReplacingFile::~ReplacingFile()
{
    if (!m_committed && !m_file.fileName().isEmpty()) {
        m_file.close();
        QFile::remove(m_file.fileName());
    }
}

Status ReplacingFile::open()
{
    const QFileInfo target(m_target);
    int error = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_file.setFileName(target.absolutePath() + QLatin1Char('/') + worknames::make(target.fileName(), WorkFileTag));
        // NewOnly creates the file exclusively: an entry of that name, a link included, makes it fail.
        if (m_file.open(QIODevice::ReadWrite | QIODevice::NewOnly))
            return Status::success();
        error = errno;
        // Another entry under the same random name: try another name; any other failure is final.
        const QFileInfo taken(m_file.fileName());
        if (!taken.exists() && !taken.isSymLink())
            break;
    }
    m_file.setFileName(QString());
    return Status::failure(QStringLiteral("%1 を作成できません: %2").arg(m_shown, systemErrorText(error)));
}

Status ReplacingFile::write(const char* data, qint64 size)
{
    if (m_file.write(data, size) != size)
        return Status::failure(writeFailureText(m_shown, m_file));
    return Status::success();
}

Status ReplacingFile::close()
{
    if (m_file.isOpen()) {
        if (!m_file.flush()) {
            const Status failure = Status::failure(writeFailureText(m_shown, m_file));
            m_file.close();
            return failure;
        }
        m_file.close();
    }
    return Status::success();
}

Status ReplacingFile::commit(Durability durability)
{
    if (m_file.fileName().isEmpty())
        return Status::failure(QStringLiteral("%1 は作成されていません。").arg(m_shown));
    if (durability == Durability::Synced && m_file.isOpen()) {
        if (!m_file.flush())
            return Status::failure(writeFailureText(m_shown, m_file));
        if (::fsync(m_file.handle()) != 0)
            return Status::failure(writeFailureText(m_shown, errno));
    } else if (durability == Durability::Synced) {
        // Closed by its writer (to check it first): synced through a new descriptor of the same file.
        if (Status synced = folderswap::syncFile(m_file.fileName(), m_shown); !synced)
            return synced;
    }
    if (Status closed = close(); !closed)
        return closed;
    if (QFileInfo(m_target).isDir())
        return Status::failure(QStringLiteral("%1 と同じ名前のフォルダがあります。").arg(m_shown));
    // rename(2) replaces an existing target in one step, which QFile::rename does not.
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_target).constData()) != 0)
        return Status::failure(QStringLiteral("%1 を書き込めません（名前を変えられません）。").arg(m_shown));
    m_committed = true;
    if (durability == Durability::Synced)
        return folderswap::syncFolder(QFileInfo(m_target).absolutePath(), m_shown);
    return Status::success();
}

void ReplacingFile::setTargetPath(QString targetPath, QString shownName)
{
    m_target = std::move(targetPath);
    m_shown = shownName.isEmpty() ? m_target : std::move(shownName);
}

Result<bool> ReplacingFile::commitUnlessTaken()
{
    if (m_file.fileName().isEmpty())
        return Status::failure(QStringLiteral("%1 は作成されていません。").arg(m_shown));
    if (Status closed = close(); !closed)
        return closed;
    Result<bool> named = folderswap::renameUnlessTaken(m_file.fileName(), m_target, m_shown);
    m_committed = named.ok() && *named;
    return named;
}

} // namespace krm
