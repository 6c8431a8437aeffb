#pragma once
// The -lh5- compressor: LZSS over an 8 KiB window, fed in pieces of any size, with a bounded buffer of its
// own, so that members of any size compress in constant memory. Cannot fail; output errors show in the
// BitWriter.
//
// Matches come from two hash chains over every position: one keyed on 3 bytes (short matches) and one on 8
// bytes (long ones). A long match is then extended through the 8-byte chain of the bytes where a longer one
// would end, which is short even where the data repeats itself everywhere (the white paper of a drawing).
// Each search visits a bounded number of candidates. One step of lazy evaluation: a match is put off when
// the next position starts a longer one.

#include "lha/BitWriter.h"
#include "lha/Lh5BlockWriter.h"

#include <cstdint>
#include <vector>

namespace krm::lha {

class Lh5Encoder {
public:
    explicit Lh5Encoder(BitWriter& out);

    void write(const std::uint8_t* data, std::size_t size);
    // Codes the rest and pads the last byte; the encoder is spent afterwards.
    void finish();

private:
    struct Match {
        int length = 0;
        int distance = 0;
    };
    struct Chains {
        std::vector<std::uint32_t> head; // newest position + 1 of each hash, 0 for none
        std::vector<std::uint32_t> previous; // previous position + 1 with the same hash, by position
    };

    void parse(bool final);
    void insert(std::uint32_t position, bool longOnly);
    Match longestMatch(std::uint32_t position, int atLeast) const;
    bool searchChain(const Chains& chains, std::uint32_t hash, std::uint32_t position, std::uint32_t offset,
        int candidates, Match& best) const;
    const std::uint8_t* at(std::uint32_t position) const { return m_buffer.data() + (position - m_base); }

    BitWriter& m_out;
    Lh5BlockWriter m_blocks;
    std::vector<std::uint8_t> m_buffer;
    Chains m_short;
    Chains m_long;
    std::uint32_t m_base = 0; // stream position of m_buffer[0]
    std::uint32_t m_end = 0; // stream position after the last byte read
    std::uint32_t m_position = 0; // next position to code
    Match m_pending; // match found at m_position - 1, still open to a longer one
    bool m_literalPending = false; // m_position - 1 is not coded yet
};

} // namespace krm::lha
