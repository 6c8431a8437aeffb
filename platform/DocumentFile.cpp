#include "platform/DocumentFile.h"

#include "platform/ReplacingFile.h"

namespace krm {

namespace {

class ReplacingDocumentFile final : public DocumentFile {
public:
    explicit ReplacingDocumentFile(const QString& hostPath)
        : m_file(hostPath)
        , m_status(m_file.open())
    {
    }

    Result<bool> commitAs(const QString& hostPath) override
    {
        if (m_status && m_written == 0)
            m_status = Status::failure(QStringLiteral("%1 に何も書き込まれていません。").arg(m_file.shownName()));
        close();
        if (!m_status)
            return m_status;
        m_file.setTargetPath(hostPath);
        Result<bool> put = m_file.commitUnlessTaken();
        if (!put)
            m_status = put.status();
        return put;
    }

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!m_status)
            return -1;
        m_status = m_file.write(data, size);
        if (!m_status)
            return -1;
        m_written += size;
        return size;
    }

private:
    ReplacingFile m_file;
    Status m_status; // the first failure; success while every write went through
    qint64 m_written = 0;
};

} // namespace

DocumentFile::DocumentFile()
{
    QIODevice::open(QIODevice::WriteOnly);
}

std::unique_ptr<DocumentFile> openDocumentFile(const QString& hostPath)
{
    return std::make_unique<ReplacingDocumentFile>(hostPath);
}

} // namespace krm
