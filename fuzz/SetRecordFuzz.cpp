// The small files of a backup set as a restore reads them from a medium: the project record (kojfile.dat)
// and a kind's information file. The first byte chooses which.

#include "backupset/BackupSetFormat.h"
#include "backupset/ProjectRecordFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace krm;
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] % 2 == 0) {
        const Result<ProjectRecord> record = parseProjectRecord(bytes);
        // What was read is what a backup writes again; its characters came from CP932 text.
        if (record && !encodeProjectRecord(record->row))
            std::abort();
    } else {
        const std::optional<backupset::InformationFile> information = backupset::parseInformationFile(bytes);
        if (information && (information->volumeCount < -32768 || information->volumeCount > 32767))
            std::abort();
    }
    return 0;
}
