// An LHA archive from a medium, as the restore reads it: every member header and its data through the
// reader, then the whole archive through the flat extraction into an empty folder (all or nothing).

#include "fuzz/FuzzFiles.h"
#include "lha/ArchiveExtractor.h"
#include "lha/ArchiveReader.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Members declared larger than this are read but not extracted: the fuzz folder is no full disk.
constexpr std::uint64_t ExtractLimit = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace krm;
    const QString archive = fuzz::freshFile(QStringLiteral("input.lzh"));
    fuzz::writeFile(archive, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    bool extractable = true;
    lha::ArchiveReader reader;
    if (reader.open(archive)) {
        for (int members = 0; members < 64; ++members) {
            const auto member = reader.next();
            if (!member || !*member)
                break;
            if ((*member)->size > ExtractLimit) {
                extractable = false;
                break;
            }
            std::uint64_t read = 0;
            const Status status = reader.read([&](const char*, std::size_t piece) {
                read += piece;
                return Status::success();
            });
            // The reader hands out no more than the header declares.
            if (status && read != (*member)->size)
                std::abort();
            if (!status)
                break;
        }
    }
    if (extractable) {
        const QString folder = fuzz::freshFolder(QStringLiteral("extracted"));
        const Status extracted = lha::extractFlat(archive, folder);
        // All or nothing: a refused archive leaves the folder empty.
        if (!extracted && !QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            std::abort();
    }
    return 0;
}
