/*
 * Writes one file at a time through a ReplacingFile: begin opens the work file and points the
 * copying sink at its handle, the append calls pass bytes through that sink, and commit or abandon
 * end the file and detach the sink. Calls without a begun file fail with notBegun.
 */
#include "backupset/FileVolumeSink.h"

#include "platform/ReplacingFile.h"
#include "platform/WinFs.h"

#include <QFile>

namespace krm {

FileVolumeSink::FileVolumeSink() = default;

FileVolumeSink::~FileVolumeSink()
{
    abandon();
}

Status FileVolumeSink::notBegun() const
{
    return Status::failure(QStringLiteral("%1: 書き込みが始まっていません。").arg(m_winPath));
}

Status FileVolumeSink::begin(const QString& winPath)
{
    // A file left open by an earlier begin is dropped first, so one sink serves volume after
    // volume.
    abandon();
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    m_winPath = winPath;
    auto file = std::make_unique<ReplacingFile>(*host, winPath);
    if (Status opened = file->open(); !opened)
        return opened;
    // The sink gets a target only once the work file is open; when opening fails m_file stays
    // empty and later calls fail as not begun.
    m_copy.setTarget(file->file().handle(), winPath);
    m_file = std::move(file);
    return Status::success();
}

Status FileVolumeSink::append(QFile& source, qint64 length)
{
    if (!m_file)
        return notBegun();
    return m_copy.append(source, length);
}

Status FileVolumeSink::appendBytes(const QByteArray& bytes)
{
    if (!m_file)
        return notBegun();
    return m_copy.appendBytes(bytes.constData(), bytes.size());
}

Status FileVolumeSink::commit(bool durable)
{
    if (!m_file)
        return notBegun();
    const Status committed
        = m_file->commit(durable ? ReplacingFile::Durability::Synced : ReplacingFile::Durability::Normal);
    m_file.reset();
    // Detached whether or not the commit succeeded, so any further append needs a new begin.
    m_copy.setTarget(-1, QString());
    return committed;
}

void FileVolumeSink::abandon()
{
    // The work file goes with it.
    m_file.reset();
    m_copy.setTarget(-1, QString());
}

} // namespace krm
