#pragma once
// Writes a stream of bit fields, most significant bit first, to a device through a buffer of its own.
// A write error of the device is kept: later writes are dropped and ok() turns false, so a caller checks once
// at the end.

#include <QIODevice>

#include <cstdint>
#include <vector>

namespace krm::lha {

class BitWriter {
public:
    explicit BitWriter(QIODevice& device);

    // The low `count` bits of value, count at most 24.
    void put(std::uint32_t value, int count)
    {
        m_bits = (m_bits << count) | (value & ((1u << count) - 1));
        m_pending += count;
        while (m_pending >= 8) {
            m_pending -= 8;
            m_buffer[m_used++] = static_cast<std::uint8_t>(m_bits >> m_pending);
            if (m_used == m_buffer.size())
                flushBuffer();
        }
    }

    // Pads the last byte with zero bits and hands everything to the device.
    void finish();

    // Bytes produced so far, including those still buffered.
    std::uint64_t bytesWritten() const { return m_flushed + m_used; }
    bool ok() const { return m_ok; }

private:
    void flushBuffer();

    QIODevice& m_device;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_used = 0;
    std::uint64_t m_flushed = 0;
    std::uint64_t m_bits = 0;
    int m_pending = 0;
    bool m_ok = true;
};

} // namespace krm::lha
