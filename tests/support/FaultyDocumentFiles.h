#pragma once
// Document files that fail as a full disk does, in the test's own process, so that the failure path of every
// printed document is tested wherever a small file system cannot be mounted. Each file is the real one
// (platform/DocumentFile.h) up to a number of bytes; the write that would pass it writes what fits and fails,
// and so does every later one. With failAtCommit every write goes through and the file fails at its end, as
// a disk that fills up while the last bytes are written back.

#include "platform/DocumentFile.h"
#include "platform/WriteFailure.h"

#include <QFileInfo>

#include <memory>

namespace krm::testing {

class FaultyDocumentFiles {
public:
    struct Limits {
        qint64 bytes = 16384; // what the disk takes
        bool failAtCommit = false;
    };
    explicit FaultyDocumentFiles(Limits limits)
        : m_limits(limits)
    {
    }

    DocumentFileOpener opener()
    {
        return [this](const QString& hostPath) -> std::unique_ptr<DocumentFile> {
            ++m_opened;
            return std::make_unique<File>(openDocumentFile(hostPath), hostPath, m_limits);
        };
    }
    // How many documents were opened.
    int opened() const { return m_opened; }

private:
    class File final : public DocumentFile {
    public:
        File(std::unique_ptr<DocumentFile> real, const QString& hostPath, Limits limits)
            : m_real(std::move(real))
            , m_name(QFileInfo(hostPath).fileName())
            , m_limits(limits)
        {
        }

        Result<bool> commitAs(const QString& hostPath) override
        {
            if (m_full || m_limits.failAtCommit)
                return Status::failure(QStringLiteral("%1: %2").arg(m_name, DiskFullText));
            return m_real->commitAs(hostPath);
        }

    protected:
        qint64 writeData(const char* data, qint64 size) override
        {
            if (m_full)
                return -1;
            const qint64 room = m_limits.bytes - m_written;
            if (size > room) {
                m_full = true;
                if (room > 0)
                    m_real->write(data, room);
                return -1;
            }
            m_written += size;
            return m_real->write(data, size);
        }

    private:
        std::unique_ptr<DocumentFile> m_real; // left uncommitted when this one fails: its work file goes
        QString m_name;
        Limits m_limits;
        qint64 m_written = 0;
        bool m_full = false;
    };

    Limits m_limits;
    int m_opened = 0;
};

} // namespace krm::testing
