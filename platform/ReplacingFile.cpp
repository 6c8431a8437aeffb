#include "platform/ReplacingFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

namespace krm {

ReplacingFile::ReplacingFile(QString targetPath)
    : m_target(std::move(targetPath))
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
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = QStringLiteral(".%1.%2.tmp")
                                 .arg(target.fileName().left(100))
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        m_file.setFileName(target.absolutePath() + QLatin1Char('/') + name);
        if (m_file.open(QIODevice::ReadWrite | QIODevice::NewOnly))
            return Status::success();
        if (m_file.error() != QFileDevice::OpenError || !QFileInfo::exists(m_file.fileName()))
            break;
    }
    const QString reason = m_file.errorString();
    m_file.setFileName(QString());
    return Status::failure(QStringLiteral("%1 を作成できません: %2").arg(m_target, reason));
}

Status ReplacingFile::close()
{
    if (m_file.isOpen()) {
        const bool flushed = m_file.flush();
        const QString reason = m_file.errorString();
        m_file.close();
        if (!flushed)
            return Status::failure(QStringLiteral("%1 に書き込めません: %2").arg(m_target, reason));
    }
    return Status::success();
}

Status ReplacingFile::commit()
{
    if (Status closed = close(); !closed)
        return closed;
    if (QFileInfo(m_target).isDir())
        return Status::failure(QStringLiteral("%1 と同じ名前のフォルダがあります。").arg(m_target));
    // rename(2) replaces an existing target in one step, which QFile::rename does not.
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_target).constData()) != 0)
        return Status::failure(QStringLiteral("%1 を書き込めません（名前を変えられません）。").arg(m_target));
    m_committed = true;
    return Status::success();
}

} // namespace krm
