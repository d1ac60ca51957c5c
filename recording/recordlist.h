#pragma once

#include "recording/moment.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace pavlune {

// The record rows, in the order appended, each with the moment it stands for
// (a row's text shows the time of day only). Rows are packed one after another
// into large blocks, so a row costs its text and a few bytes, appending never
// moves earlier rows, and the cost of an append does not depend on the
// record's length.
class RecordList
{
public:
    RecordList() = default;
    RecordList(const RecordList &) = delete;
    RecordList &operator=(const RecordList &) = delete;

    std::size_t size() const { return m_rowCount; }
    bool empty() const { return m_rowCount == 0; }
    std::string_view row(std::size_t index) const;
    std::string_view operator[](std::size_t index) const { return row(index); }

    // The moment of a row; kNoMoment for the header and rows of unknown time.
    Moment moment(std::size_t index) const;

    // Appends one row made of the parts joined together.
    void append(std::initializer_list<std::string_view> parts, Moment moment = kNoMoment);
    void append(std::string_view row, Moment moment = kNoMoment) { append({row}, moment); }
    void clear();

    // Bytes held, for measuring.
    std::size_t memoryUsed() const;

private:
    struct RowRef
    {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;
        // The moment in two halves, so that a row takes 20 bytes, not 24.
        std::uint32_t momentLow;
        std::uint32_t momentHigh;
    };
    const RowRef &ref(std::size_t index) const;
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
    // The row index grows by fixed chunks rather than by doubling, so it never
    // holds twice the room it needs nor copies itself as the record grows.
    static constexpr std::size_t kRowsPerChunkShift = 16;
    static constexpr std::size_t kRowsPerChunk = std::size_t{1} << kRowsPerChunkShift;

    char *reserve(std::size_t length);

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<std::size_t> m_blockSizes;
    std::size_t m_used = 0; // bytes used in the last block
    std::vector<std::unique_ptr<RowRef[]>> m_rowChunks;
    std::size_t m_rowCount = 0;
};

} // namespace pavlune
