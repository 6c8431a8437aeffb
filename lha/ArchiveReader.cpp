#include "lha/ArchiveReader.h"

#include "lha/Crc16.h"
#include "lha/MemberName.h"
#include "lha/StoredName.h"

#include <QFile>

#include <lhasa.h>

#include <cstring>
#include <vector>

namespace krm::lha {
namespace {

struct ReaderFree {
    void operator()(LHAReader* reader) const { lha_reader_free(reader); }
};
struct StreamFree {
    void operator()(LHAInputStream* stream) const { lha_input_stream_free(stream); }
};

constexpr unsigned FileTypeMask = 0170000;
constexpr unsigned RegularFile = 0100000;

} // namespace

struct ArchiveReader::State {
    QString path;
    QFile file;
    std::unique_ptr<LHAInputStream, StreamFree> stream;
    std::unique_ptr<LHAReader, ReaderFree> reader;
    LHAFileHeader* header = nullptr;
    ArchiveMember member;
    bool readFailed = false;

    // The decoder asks for a few bytes at a time: it reads from a buffer of our own.
    std::vector<char> buffer = std::vector<char>(1 << 16);
    std::size_t buffered = 0;
    std::size_t used = 0;
    std::uint64_t position = 0; // bytes of the archive handed to the decoder or skipped

    // Where the next header must start: right after the data of the one before (0 for the first). The
    // library would otherwise look further for something that looks like a header, skipping a damaged
    // member without a word.
    std::uint64_t expectedHeaderAt = 0;
    // First bytes the library took while looking for the next header: tells the end mark 0 from a header
    // cut short or missing.
    QByteArray lookAhead;
    bool watching = false;

    int take(char* out, std::size_t size)
    {
        std::size_t given = 0;
        while (given < size) {
            if (used == buffered) {
                const qint64 got = file.read(buffer.data(), static_cast<qint64>(buffer.size()));
                if (got < 0) {
                    readFailed = true;
                    return -1;
                }
                if (got == 0)
                    break;
                buffered = static_cast<std::size_t>(got);
                used = 0;
            }
            const std::size_t step = std::min(size - given, buffered - used);
            std::memcpy(out + given, buffer.data() + used, step);
            used += step;
            given += step;
        }
        if (watching && lookAhead.size() < 8)
            lookAhead.append(out, static_cast<qsizetype>(std::min<std::size_t>(given, 8)));
        position += given;
        return static_cast<int>(given);
    }

    bool skip(std::size_t size)
    {
        const std::size_t inBuffer = std::min(size, buffered - used);
        used += inBuffer;
        position += inBuffer;
        if (inBuffer == size)
            return true;
        if (!file.seek(static_cast<qint64>(position + (size - inBuffer))))
            return false;
        position += size - inBuffer;
        return true;
    }

    static int readCallback(void* handle, void* buffer, size_t size)
    {
        return static_cast<State*>(handle)->take(static_cast<char*>(buffer), size);
    }

    static int skipCallback(void* handle, size_t size) { return static_cast<State*>(handle)->skip(size) ? 1 : 0; }

    static constexpr LHAInputStreamType StreamType = { &State::readCallback, &State::skipCallback, nullptr };

    QString damaged(const QString& what) const
    {
        return QStringLiteral("書庫 %1 は壊れています（%2）。").arg(path, what);
    }
};

ArchiveReader::ArchiveReader()
    : m_state(std::make_unique<State>())
{
}

ArchiveReader::~ArchiveReader() = default;

Status ArchiveReader::open(const QString& archivePath)
{
    State& state = *m_state;
    state.path = archivePath;
    state.file.setFileName(archivePath);
    if (!state.file.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("書庫 %1 を開けません: %2").arg(archivePath, state.file.errorString()));
    state.stream.reset(lha_input_stream_new(&State::StreamType, &state));
    if (state.stream)
        state.reader.reset(lha_reader_new(state.stream.get()));
    if (!state.reader)
        return Status::failure(QStringLiteral("書庫 %1 を読み込めません。").arg(archivePath));
    lha_reader_set_dir_policy(state.reader.get(), LHA_READER_DIR_PLAIN);
    return Status::success();
}

Result<std::optional<ArchiveMember>> ArchiveReader::next()
{
    using Next = Result<std::optional<ArchiveMember>>;
    State& state = *m_state;
    if (!state.reader)
        return Next::failure(QStringLiteral("書庫が開かれていません。"));
    state.lookAhead.clear();
    state.watching = true;
    state.header = lha_reader_next_file(state.reader.get());
    state.watching = false;
    if (state.readFailed)
        return Next::failure(QStringLiteral("書庫 %1 を読み込めません: %2").arg(state.path, state.file.errorString()));
    if (!state.header) {
        // Archives end with a 0 byte; without it the archive was cut, perhaps right after a member.
        if (state.lookAhead.isEmpty())
            return Next::failure(state.damaged(QStringLiteral("終わりが切れています")));
        if (state.lookAhead.at(0) == '\0')
            return std::optional<ArchiveMember>();
        return Next::failure(state.damaged(QStringLiteral("ヘッダーを読み取れません")));
    }

    const LHAFileHeader& header = *state.header;
    if (state.position != state.expectedHeaderAt + header.raw_data_len)
        return Next::failure(state.damaged(QStringLiteral("読めないデータがあります")));
    state.expectedHeaderAt = state.position + header.compressed_length;
    ArchiveMember member;
    const auto stored = parseStoredName(header.raw_data, header.raw_data_len);
    if (!stored)
        return Next::failure(state.damaged(QStringLiteral("ヘッダーを読み取れません")));
    member.folder = stored->folder;
    member.fileName = stored->fileName;
    member.method = QByteArray(header.compress_method, static_cast<int>(strnlen(header.compress_method, 5)));
    member.size = header.length;
    member.modified = header.timestamp;
    const bool stat = LHA_FILE_HAVE_EXTRA(&header, LHA_FILE_UNIX_PERMS);
    if (header.symlink_target)
        member.kind = ArchiveMember::Kind::Link;
    else if (member.method == LHA_COMPRESS_TYPE_DIR)
        member.kind = ArchiveMember::Kind::Folder;
    else if (stat && (header.unix_perms & FileTypeMask) != 0 && (header.unix_perms & FileTypeMask) != RegularFile)
        member.kind = ArchiveMember::Kind::Special;
    state.member = member;
    return std::optional<ArchiveMember>(member);
}

Status ArchiveReader::read(const Sink& sink)
{
    State& state = *m_state;
    if (!state.header)
        return Status::failure(QStringLiteral("読み込む書庫のメンバーがありません。"));
    const QString name = memberDisplayName(state.member);
    std::vector<char> block(1 << 16);
    Crc16 crc;
    std::uint64_t total = 0;
    for (;;) {
        const std::size_t got = lha_reader_read(state.reader.get(), block.data(), block.size());
        if (state.readFailed)
            return Status::failure(
                QStringLiteral("書庫 %1 を読み込めません: %2").arg(state.path, state.file.errorString()));
        if (got == 0)
            break;
        total += got;
        if (total > state.header->length)
            return Status::failure(state.damaged(QStringLiteral("%1 のデータが長すぎます").arg(name)));
        crc.update(block.data(), got);
        if (Status status = sink(block.data(), got); !status)
            return status;
    }
    if (total != state.header->length) {
        return Status::failure(
            state.damaged(QStringLiteral("%1 のデータが途中で切れているか、圧縮方式 %2 を展開できません")
                              .arg(name, QString::fromLatin1(state.member.method))));
    }
    if (crc.value() != state.header->crc)
        return Status::failure(state.damaged(QStringLiteral("%1 の CRC が合いません").arg(name)));
    return Status::success();
}

} // namespace krm::lha
