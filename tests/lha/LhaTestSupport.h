#pragma once
// Helpers of the archive tests: sample contents, folders read back byte for byte under their raw names
// (another tool writes CP932 names as they are), the two LHA tools used as oracles, and members built byte by
// byte for damaged and hostile archives.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace krm::lha::testing {

// Deterministic contents.
QByteArray sampleText(int bytes, std::uint32_t seed); // CP932 lines of a processing list
QByteArray randomBytes(int bytes, std::uint32_t seed);

// Writes a file (folders made as needed) with the given modification time; fails the test on error.
void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = {});

// Regular files of a folder by their raw name bytes; leaves out nothing, hidden files included.
std::map<QByteArray, QByteArray> folderContents(const QString& folder);
// Every entry below a folder (raw relative paths, sorted), folders included.
QList<QByteArray> treeListing(const QString& folder);
// Removes what is below a folder by raw names (Qt cannot name a file whose name is not UTF-8).
void removeTreeContents(const QString& folder);

// Runs one of the oracle tools (lhasa, jlha) in a working folder; the exit code, -1 when it did not finish.
struct ToolRun {
    int exitCode = -1;
    QByteArray output;
};
ToolRun runTool(const QString& program, const QStringList& arguments, const QString& workingFolder);

// Members built byte for byte: a level-0 header (name as given, '\' between folders) and a level-2 header with
// any list of extended headers (type byte and data).
QByteArray level0Member(const QByteArray& name, const QByteArray& data, const QByteArray& method = "-lh0-");
struct Extended {
    std::uint8_t type;
    QByteArray data;
};
QByteArray level2Member(const std::vector<Extended>& extended, const QByteArray& data,
    const QByteArray& method = "-lh0-", char system = 'w');

} // namespace krm::lha::testing
