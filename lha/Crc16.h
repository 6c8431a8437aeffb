#pragma once
// CRC-16 of archive member data and headers: the reflected polynomial 0xA001 (x^16 + x^15 + x^2 + 1),
// starting from 0, as LHA archives store it. Cannot fail.

#include <cstddef>
#include <cstdint>

namespace krm::lha {

class Crc16 {
public:
    void update(const void* data, std::size_t size);
    std::uint16_t value() const { return m_value; }

    static std::uint16_t of(const void* data, std::size_t size);

private:
    std::uint16_t m_value = 0;
};

} // namespace krm::lha
