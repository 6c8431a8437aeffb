#include "lha/Lh5Encoder.h"

#include <algorithm>
#include <cstring>

namespace krm::lha {
namespace {

constexpr std::uint32_t BufferSize = 1u << 18;
// A distance of the full window would point at the byte a ring-buffer decoder is about to overwrite; one
// less is safe for every decoder.
constexpr std::uint32_t MaxDistance = Lh5BlockWriter::MaxDistance - 1;
constexpr std::uint32_t ChainRing = 2 * Lh5BlockWriter::MaxDistance;
constexpr int HashBits = 15;
constexpr int LongKey = 8;
// Bytes that must follow a position before it is coded: a whole match there and at the next position.
constexpr std::uint32_t Lookahead = Lh5BlockWriter::MaxMatch + 2;

// Search effort, measured on drawings and site databases against other LHA packers: candidates of the long
// chain, of the short chain (only while no long match is known) and, in all, for extending a long match.
constexpr int LongCandidates = 32;
constexpr int ShortCandidates = 8;
constexpr int ExtendCandidates = 128;
// A match this long ends the search; a match put off that is this good searches a quarter as far; one this
// long is taken without looking at the next position.
constexpr int NiceLength = 256;
constexpr int GoodLength = 32;
constexpr int LazyLimit = 128;
// Inside a match longer than this, positions go into the long chain only (but for its last bytes).
constexpr int ShortChainLimit = 32;
// A 3-byte match this far away costs more bits than three literals.
constexpr std::uint32_t TooFarForThree = 4096;

std::uint32_t shortHash(const std::uint8_t* p)
{
    const std::uint32_t key = (std::uint32_t { p[0] } << 16) | (std::uint32_t { p[1] } << 8) | p[2];
    return (key * 0x9E3779B1u) >> (32 - HashBits);
}

std::uint32_t longHash(const std::uint8_t* p)
{
    std::uint64_t key;
    std::memcpy(&key, p, sizeof key);
    return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - HashBits));
}

int commonLength(const std::uint8_t* a, const std::uint8_t* b, int limit)
{
    int length = 0;
    while (length + 8 <= limit) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (x != y)
            return length + __builtin_ctzll(x ^ y) / 8;
        length += 8;
    }
    while (length < limit && a[length] == b[length])
        ++length;
    return length;
}

} // namespace

Lh5Encoder::Lh5Encoder(BitWriter& out)
    : m_out(out)
    , m_blocks(out)
    , m_buffer(BufferSize)
    , m_short { std::vector<std::uint32_t>(1u << HashBits, 0), std::vector<std::uint32_t>(ChainRing, 0) }
    , m_long { std::vector<std::uint32_t>(1u << HashBits, 0), std::vector<std::uint32_t>(ChainRing, 0) }
{
}

void Lh5Encoder::insert(std::uint32_t position, bool longOnly)
{
    const std::uint8_t* p = at(position);
    const std::uint32_t slot = position % ChainRing;
    if (!longOnly) {
        const std::uint32_t hash = shortHash(p);
        m_short.previous[slot] = m_short.head[hash];
        m_short.head[hash] = position + 1;
    }
    if (position + LongKey <= m_end) {
        const std::uint32_t hash = longHash(p);
        m_long.previous[slot] = m_long.head[hash];
        m_long.head[hash] = position + 1;
    }
}

// Candidates whose bytes at offset equal ours there: those of the chain of the hash of our bytes at offset,
// moved back by offset. Gives whether best grew; a search at an offset stops at its first longer match, so
// that the caller goes on from the end of that one.
bool Lh5Encoder::searchChain(const Chains& chains, std::uint32_t hash, std::uint32_t position, std::uint32_t offset,
    int candidates, Match& best) const
{
    const int available = static_cast<int>(std::min<std::uint32_t>(Lh5BlockWriter::MaxMatch, m_end - position));
    const std::uint8_t* current = at(position);
    bool grew = false;
    for (std::uint32_t next = chains.head[hash]; next != 0 && candidates-- > 0;) {
        const std::uint32_t seen = next - 1;
        if (seen < offset || position - (seen - offset) > MaxDistance)
            break;
        const std::uint32_t candidate = seen - offset;
        const std::uint8_t* earlier = at(candidate);
        if (earlier[best.length] == current[best.length] && earlier[0] == current[0] && earlier[1] == current[1]) {
            const int length = commonLength(earlier, current, available);
            if (length > best.length) {
                best = { length, static_cast<int>(position - candidate) };
                grew = true;
                if (length >= std::min(available, NiceLength) || offset != 0)
                    break;
            }
        }
        next = chains.previous[seen % ChainRing];
    }
    return grew;
}

Lh5Encoder::Match Lh5Encoder::longestMatch(std::uint32_t position, int atLeast) const
{
    const int available = static_cast<int>(std::min<std::uint32_t>(Lh5BlockWriter::MaxMatch, m_end - position));
    Match best { std::max(atLeast, Lh5BlockWriter::MinMatch - 1), 0 };
    if (available <= best.length)
        return {};
    const int share = atLeast >= GoodLength ? 4 : 1;
    const int nice = std::min(available, NiceLength);
    const std::uint8_t* current = at(position);
    if (position + LongKey <= m_end)
        searchChain(m_long, longHash(current), position, 0, LongCandidates / share, best);
    if (best.length < LongKey)
        searchChain(m_short, shortHash(current), position, 0, std::max(1, ShortCandidates / share), best);
    // Any longer match also holds the 8 bytes that end one byte further.
    for (int budget = ExtendCandidates / share; best.length >= LongKey && best.length < nice && budget > 0; --budget) {
        const auto offset = static_cast<std::uint32_t>(best.length + 1 - LongKey);
        if (!searchChain(m_long, longHash(current + offset), position, offset, budget, best))
            break;
    }
    if (best.distance == 0
        || (best.length == Lh5BlockWriter::MinMatch && std::uint32_t(best.distance) > TooFarForThree))
        return {};
    return best;
}

void Lh5Encoder::write(const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        if (m_end - m_base == BufferSize) {
            parse(false);
            // Keep the window behind the next position (and the byte before it, which may still be open).
            const std::uint32_t keepFrom = m_position - 1 - MaxDistance;
            std::memmove(m_buffer.data(), at(keepFrom), m_end - keepFrom);
            m_base = keepFrom;
        }
        const std::size_t room = BufferSize - (m_end - m_base);
        const std::size_t taken = std::min(room, size);
        std::memcpy(m_buffer.data() + (m_end - m_base), data, taken);
        m_end += static_cast<std::uint32_t>(taken);
        data += taken;
        size -= taken;
    }
}

void Lh5Encoder::finish()
{
    parse(true);
    if (m_literalPending)
        m_blocks.literal(*at(m_position - 1));
    m_literalPending = false;
    m_blocks.flush();
    m_out.finish();
}

// Lazy evaluation: the match found at a position is coded only after the next position has been searched;
// when that one is longer, the first position goes out as a literal instead.
void Lh5Encoder::parse(bool final)
{
    const std::uint32_t limit = final ? m_end : (m_end > m_base + Lookahead ? m_end - Lookahead : m_base);
    while (m_position < limit) {
        const std::uint32_t position = m_position;
        Match current;
        if (position + Lh5BlockWriter::MinMatch <= m_end) {
            const int putOff = m_literalPending ? m_pending.length : 0;
            if (putOff < LazyLimit)
                current = longestMatch(position, putOff);
            insert(position, false);
        }
        if (m_literalPending && m_pending.length >= Lh5BlockWriter::MinMatch && current.length <= m_pending.length) {
            m_blocks.match(m_pending.length, m_pending.distance);
            const std::uint32_t stop = position - 1 + static_cast<std::uint32_t>(m_pending.length);
            const bool longMatch = m_pending.length > ShortChainLimit;
            for (std::uint32_t skipped = position + 1; skipped < stop; ++skipped) {
                if (skipped + Lh5BlockWriter::MinMatch <= m_end)
                    insert(skipped, longMatch && skipped + 16 < stop);
            }
            m_position = stop;
            m_literalPending = false;
            m_pending = {};
            continue;
        }
        if (m_literalPending)
            m_blocks.literal(*at(position - 1));
        m_literalPending = true;
        m_pending = current;
        m_position = position + 1;
    }
}

} // namespace krm::lha
