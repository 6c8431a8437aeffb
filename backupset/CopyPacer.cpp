#include "backupset/CopyPacer.h"

#include <algorithm>

namespace krm {

void CopyPacer::finished(qint64 bytes, qint64 nanoseconds)
{
    if (m_blockByBlock || bytes <= 0)
        return;
    // Blocks the medium takes in one round at the pace it just showed; whole blocks, at least one.
    const double perRound
        = static_cast<double>(bytes) * RoundNanoseconds / std::max<qint64>(nanoseconds, 1) / backupset::CopyBlockSize;
    const double bounded = std::clamp(perRound, 1.0, static_cast<double>(m_blocks) * 16);
    m_blocks = static_cast<qint64>(bounded);
}

} // namespace krm
