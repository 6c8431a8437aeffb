#pragma once
// Makes a file read-only for the test process: its permissions go to read-only, and where the process can
// write it all the same (running as root), it is also marked immutable. effective() says whether the file
// really refuses writes now; a test that needs it skips otherwise. The destructor makes the file writable
// again, so that the drive tree can be removed.

#include <QString>

namespace krm::testing {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(QString hostPath);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool effective() const { return m_effective; }

private:
    bool setImmutable(bool immutable) const;

    QString m_path;
    bool m_immutable = false;
    bool m_effective = false;
};

} // namespace krm::testing
