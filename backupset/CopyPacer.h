#pragma once
// Sizes the pieces in which a volume is copied, between two rounds of the window system's events. On the
// floppy drive a piece is one copy block of 10,000 bytes, as the medium is slow enough for that. Elsewhere a
// piece is as many whole copy blocks as the medium took in about 20 ms, judged by the piece before: a fast
// disk is not held up by an event round every 10,000 bytes, and a slow one still repaints its windows.
// Starts at one block and grows at most sixteenfold from one piece to the next.

#include "backupset/BackupSetFormat.h"

#include <QtGlobal>

namespace krm {

class CopyPacer {
public:
    explicit CopyPacer(bool blockByBlock)
        : m_blockByBlock(blockByBlock)
    {
    }

    // Bytes of the next piece, a whole number of copy blocks.
    qint64 nextPiece() const { return m_blocks * backupset::CopyBlockSize; }
    // The piece before took this long.
    void finished(qint64 bytes, qint64 nanoseconds);

    static constexpr qint64 RoundNanoseconds = 20'000'000;

private:
    bool m_blockByBlock;
    qint64 m_blocks = 1;
};

} // namespace krm
