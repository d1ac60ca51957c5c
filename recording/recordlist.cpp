#include "recording/recordlist.h"

#include <cstring>

namespace pavlune {

std::string_view RecordList::row(std::size_t index) const
{
    const RowRef &ref = m_rows.at(index);
    return {m_blocks[ref.block].get() + ref.offset, ref.length};
}

char *RecordList::reserve(std::size_t length)
{
    if (m_blocks.empty() || m_used + length > m_blockSizes.back()) {
        // A row longer than a block gets a block of its own size.
        const std::size_t size = length > kBlockSize ? length : kBlockSize;
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_blockSizes.push_back(size);
        m_used = 0;
    }
    char *start = m_blocks.back().get() + m_used;
    m_used += length;
    return start;
}

void RecordList::append(std::initializer_list<std::string_view> parts)
{
    std::size_t length = 0;
    for (std::string_view part : parts)
        length += part.size();
    char *out = reserve(length);
    const auto offset = static_cast<std::uint32_t>(out - m_blocks.back().get());
    for (std::string_view part : parts) {
        if (!part.empty())
            std::memcpy(out, part.data(), part.size());
        out += part.size();
    }
    m_rows.push_back({static_cast<std::uint32_t>(m_blocks.size() - 1), offset,
                      static_cast<std::uint32_t>(length)});
}

void RecordList::clear()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_blocks.clear();
    m_blockSizes.clear();
    m_used = 0;
}

std::size_t RecordList::memoryUsed() const
{
    std::size_t bytes = m_rows.capacity() * sizeof(RowRef) +
                        m_blocks.capacity() * sizeof(m_blocks[0]) +
                        m_blockSizes.capacity() * sizeof(std::size_t);
    for (std::size_t size : m_blockSizes)
        bytes += size;
    return bytes;
}

} // namespace pavlune
