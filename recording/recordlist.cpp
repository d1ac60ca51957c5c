// SPDX-License-Identifier: MIT
#include "recording/recordlist.h"

#include <cstring>
#include <stdexcept>

namespace pavlune {

namespace {

// The TimeDiff, one more than it so that none is 0, takes the 26 bits left
// beside the key and the edge.
static_assert(kLongestTimeDiff + 1 < (1 << 26));

// The key is stored plus one (0 for none) in bits 0 to 4, the ON edge in bit 5, and the kept
// TimeDiff plus one from bit 6 up. For example, key 3, ON, with a kept TimeDiff of 120, packs to 4
// | 32 | 121<<6 = 7780.
std::uint32_t packedFacts(const RowFacts &facts)
{
    const std::int32_t timeDiff = RowFacts::keptTimeDiff(facts.timeDiff);
    const std::uint32_t key = facts.keyIndex >= 0 && facts.keyIndex < 26 ? facts.keyIndex + 1 : 0;
    return key | (facts.on ? 1u << 5 : 0u) | (std::uint32_t(timeDiff + 1) << 6);
}

} // namespace

const RecordList::RowRef &RecordList::ref(std::size_t index) const
{
    if (index >= m_rowCount)
        throw std::out_of_range("RecordList::row");
    // The shift picks the chunk and the mask picks the slot in it, which needs kRowsPerChunk to be
    // a power of two.
    return m_rowChunks[index >> kRowsPerChunkShift][index & (kRowsPerChunk - 1)];
}

std::string_view RecordList::row(std::size_t index) const
{
    const RowRef &row = ref(index);
    return {m_blocks[row.block].get() + row.offset, row.length};
}

char *RecordList::reserve(std::size_t length)
{
    // A new block starts when there is none or when the row does not fit what remains of the last
    // one. That remainder is left unused.
    if (m_blocks.empty() || m_used + length > m_blockSizes.back()) {
        // A row longer than a block gets a block of its own size.
        const std::size_t size = length > kBlockSize ? length : kBlockSize;
        // The block's bytes are left uninitialized; append() writes each byte a row uses.
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_blockSizes.push_back(size);
        m_used = 0;
    }
    char *start = m_blocks.back().get() + m_used;
    m_used += length;
    return start;
}

void RecordList::append(std::initializer_list<std::string_view> parts, const RowFacts &facts)
{
    std::size_t length = 0;
    for (std::string_view part : parts)
        length += part.size();
    char *out = reserve(length);
    // The offset is taken after reserve(), because reserve() may have started a new block.
    const auto offset = static_cast<std::uint32_t>(out - m_blocks.back().get());
    for (std::string_view part : parts) {
        // Empty parts are skipped, so memcpy is never handed their data pointer.
        if (!part.empty())
            std::memcpy(out, part.data(), part.size());
        out += part.size();
    }
    // A new chunk is added only when every slot of the existing chunks is taken.
    if (m_rowCount == m_rowChunks.size() * kRowsPerChunk)
        m_rowChunks.push_back(std::make_unique_for_overwrite<RowRef[]>(kRowsPerChunk));
    // The 64-bit moment is kept as its low and high 32-bit halves.
    m_rowChunks.back()[m_rowCount & (kRowsPerChunk - 1)] = {
        static_cast<std::uint32_t>(m_blocks.size() - 1),
        offset,
        static_cast<std::uint32_t>(length),
        static_cast<std::uint32_t>(std::uint64_t(facts.moment)),
        static_cast<std::uint32_t>(std::uint64_t(facts.moment) >> 32),
        packedFacts(facts)};
    ++m_rowCount;
}

void RecordList::clear()
{
    m_rowChunks.clear();
    // shrink_to_fit also gives back the capacity of the chunk pointer vector.
    m_rowChunks.shrink_to_fit();
    m_rowCount = 0;
    m_blocks.clear();
    m_blockSizes.clear();
    m_used = 0;
}

std::size_t RecordList::memoryUsed() const
{
    // The count covers every allocated row slot, not only the used ones, plus the vectors'
    // capacities and the full size of each block.
    std::size_t bytes = m_rowChunks.size() * kRowsPerChunk * sizeof(RowRef) +
                        m_rowChunks.capacity() * sizeof(m_rowChunks[0]) +
                        m_blocks.capacity() * sizeof(m_blocks[0]) +
                        m_blockSizes.capacity() * sizeof(std::size_t);
    for (std::size_t size : m_blockSizes)
        bytes += size;
    return bytes;
}

} // namespace pavlune
