#include "lha/BitWriter.h"

namespace krm::lha {

BitWriter::BitWriter(QIODevice& device)
    : m_device(device)
    , m_buffer(1 << 16)
{
}

void BitWriter::flushBuffer()
{
    if (m_ok && m_used > 0) {
        const auto size = static_cast<qint64>(m_used);
        m_ok = m_device.write(reinterpret_cast<const char*>(m_buffer.data()), size) == size;
    }
    m_flushed += m_used;
    m_used = 0;
}

void BitWriter::finish()
{
    if (m_pending > 0)
        put(0, 8 - m_pending);
    flushBuffer();
}

} // namespace krm::lha
