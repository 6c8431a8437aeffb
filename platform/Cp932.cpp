#include "platform/Cp932.h"

#include <QList>

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace krm::cp932 {
namespace {

struct IconvCloser {
    void operator()(iconv_t* handle) const
    {
        iconv_close(*handle);
        delete handle;
    }
};
using IconvHandle = std::unique_ptr<iconv_t, IconvCloser>;

IconvHandle openConverter(const char* to, const char* from)
{
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return IconvHandle(new iconv_t(handle));
}

// The converter of one direction, opened once per thread (opening one costs more than converting a record)
// and put back to its initial state before each use.
enum class Direction { ToCp932, FromCp932 };

iconv_t* converterFor(Direction direction)
{
    thread_local IconvHandle toCp932 = openConverter("CP932", "UTF-8");
    thread_local IconvHandle fromCp932 = openConverter("UTF-8", "CP932");
    IconvHandle& converter = direction == Direction::ToCp932 ? toCp932 : fromCp932;
    if (converter)
        iconv(*converter, nullptr, nullptr, nullptr, nullptr);
    return converter.get();
}

// Converts the whole input or reports the offset at which conversion stopped.
bool convert(Direction direction, const QByteArray& input, QByteArray& output, qsizetype& failedAt)
{
    iconv_t* converter = converterFor(direction);
    if (!converter) {
        failedAt = 0;
        return false;
    }
    output.resize(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    while (inLeft > 0) {
        if (iconv(*converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
            failedAt = in - input.constData();
            return false;
        }
    }
    if (iconv(*converter, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
        failedAt = input.size();
        return false;
    }
    output.resize(out - output.data());
    return true;
}

} // namespace

Result<QByteArray> encode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    qsizetype failedAt = 0;
    if (convert(Direction::ToCp932, utf8, out, failedAt))
        return out;
    const QString rest = QString::fromUtf8(utf8.mid(failedAt));
    const QString character
        = rest.isEmpty() ? QString() : QString(rest.at(0).isHighSurrogate() ? rest.left(2) : rest.left(1));
    return Result<QByteArray>::failure(
        QStringLiteral("文字「%1」(U+%2) は Shift_JIS (CP932) で表せません。")
            .arg(character)
            .arg(character.isEmpty() ? 0u : character.toUcs4().value(0), 4, 16, QLatin1Char('0')));
}

Result<QString> decode(const QByteArray& bytes)
{
    QByteArray out;
    qsizetype failedAt = 0;
    if (convert(Direction::FromCp932, bytes, out, failedAt))
        return QString::fromUtf8(out);
    return Result<QString>::failure(
        QStringLiteral("Shift_JIS (CP932) の文字として読めないバイトがあります（%1 バイト目）。").arg(failedAt + 1));
}

int fittingPrefix(const QByteArray& bytes, int maxBytes)
{
    int position = 0;
    while (position < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes.at(position));
        // Lead bytes of double-byte characters.
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        const int width = lead ? 2 : 1;
        if (position + width > maxBytes)
            break;
        position += width;
    }
    return position;
}

} // namespace krm::cp932
