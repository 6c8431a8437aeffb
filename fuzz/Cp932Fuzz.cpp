// CP932 text from files and archive member names: decoding, encoding what was decoded, and the prefix that
// fits a buffer.

#include "platform/Cp932.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace krm;
    if (size == 0)
        return 0;
    const int limit = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const Result<QString> text = cp932::decode(bytes);
    if (text) {
        const Result<QByteArray> again = cp932::encode(*text);
        if (again) {
            const int prefix = cp932::fittingPrefix(*again, limit);
            if (prefix < 0 || prefix > limit || prefix > again->size())
                std::abort();
        }
    }
    // The text is not looked at: only a crash, a hang or a sanitizer report counts.
    (void)cp932::encode(QString::fromUtf8(bytes));
    return 0;
}
