#pragma once
// What a fuzz target reads from its input: small numbers, 64-bit integers, texts and database values, taken
// from the front of the bytes. An input that runs out gives zeros and empty texts, so every input is one the
// target can run; the fuzzer learns which bytes steer which choice.

#include "db/Value.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace krm::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool atEnd() const { return m_at >= m_size; }

    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_at++]; }

    // A choice among count (at least 1).
    int choice(int count) { return byte() % count; }

    qint64 integer()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | byte();
        qint64 value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Up to maxLength bytes, their count first.
    QByteArray bytes(int maxLength = 255)
    {
        const int length = std::min<int>(byte(), maxLength);
        QByteArray taken;
        for (int i = 0; i < length && !atEnd(); ++i)
            taken.append(static_cast<char>(byte()));
        return taken;
    }

    // A text from UTF-8 bytes (what is no UTF-8 becomes replacement characters, as a reader would take it).
    QString text(int maxLength = 255) { return QString::fromUtf8(bytes(maxLength)); }

    // A value of any of the kinds a column can hold, the integer limits and their neighbours included.
    db::Value value()
    {
        switch (choice(8)) {
        case 0:
            return db::Value();
        case 1:
            return db::Value(static_cast<qint64>(static_cast<std::int8_t>(byte())));
        case 2:
            return db::Value(integer());
        case 3: {
            const qint64 bits = integer();
            double real = 0;
            std::memcpy(&real, &bits, sizeof real);
            return db::Value(real);
        }
        case 4:
            return db::Value(text());
        case 5:
            return db::Value::blob(bytes());
        case 6: {
            constexpr qint64 limits[] = { std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min(),
                qint64(std::numeric_limits<qint32>::max()) + 1, std::numeric_limits<qint16>::max(),
                std::numeric_limits<qint16>::min(), -1 };
            return db::Value(limits[choice(8)]);
        }
        default:
            return db::Value(static_cast<qint64>(byte()));
        }
    }

    // Whatever is left.
    QByteArray rest()
    {
        const QByteArray taken(reinterpret_cast<const char*>(m_data + m_at), static_cast<qsizetype>(m_size - m_at));
        m_at = m_size;
        return taken;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace krm::fuzz
