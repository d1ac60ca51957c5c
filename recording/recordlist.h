// SPDX-License-Identifier: MIT
#pragma once

#include "recording/moment.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace pavlune {

// The longest hold a row's facts keep, in hundredths: a day. A key down for
// longer was left down, or its release went unseen while the program ran on;
// no one watched it for that long, and counted as a hold it would swamp the
// totals and the means of the Summary window. Its row still shows its
// TimeDiff; the Summary window and the export count its bout with an unknown
// hold. Rows recorded live and rows read back from a file keep the same.
inline constexpr std::int32_t kLongestTimeDiff = kHundredthsPerDay;

// What a record row says, kept as numbers beside its text: the moment it
// stands for (the text shows the time of day only), its key, its edge and its
// TimeDiff.
struct RowFacts
{
    Moment moment = kNoMoment;
    int keyIndex = -1;          // 0 to 25 for A to Z; -1 for the header
    bool on = false;            // an ON row, else an OFF row
    std::int32_t timeDiff = -1; // hundredths; -1 where the row gives none or one too long

    bool isRow() const { return keyIndex >= 0; }

    // The TimeDiff the facts keep of a row's: -1 for none, or for one past
    // kLongestTimeDiff.
    static std::int32_t keptTimeDiff(std::optional<std::int64_t> timeDiff)
    {
        return timeDiff && *timeDiff >= 0 && *timeDiff <= kLongestTimeDiff ? std::int32_t(*timeDiff)
                                                                           : -1;
    }
};

// The record rows, in the order appended, each with its facts. Rows are packed
// one after another into large blocks, so a row costs its text and a few
// bytes, appending never moves earlier rows, and the cost of an append does
// not depend on the record's length.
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

    // The facts of a row; none (kNoMoment, no key) for the header.
    RowFacts facts(std::size_t index) const { return factsOf(ref(index)); }
    Moment moment(std::size_t index) const { return facts(index).moment; }

    // Calls visit(index, facts) for each row from first on, in order, without
    // its text: the quick way through a long record.
    template <typename Visit> void forEachFacts(std::size_t first, Visit visit) const
    {
        for (std::size_t index = first; index < m_rowCount; ++index)
            visit(index,
                  factsOf(m_rowChunks[index >> kRowsPerChunkShift][index & (kRowsPerChunk - 1)]));
    }

    // Appends one row made of the parts joined together.
    void append(std::initializer_list<std::string_view> parts, const RowFacts &facts = {});
    void append(std::string_view row, const RowFacts &facts = {}) { append({row}, facts); }
    void clear();

    // Bytes held, for measuring.
    std::size_t memoryUsed() const;

private:
    // A row's place and its facts in 24 bytes: the moment in two halves, the
    // key, the edge and the TimeDiff packed in one word.
    struct RowRef
    {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t momentLow;
        std::uint32_t momentHigh;
        std::uint32_t packed; // key + 1 (5 bits), on (1 bit), TimeDiff + 1 (26 bits)
    };
    const RowRef &ref(std::size_t index) const;
    static RowFacts factsOf(const RowRef &ref)
    {
        RowFacts facts;
        facts.moment = static_cast<Moment>((std::uint64_t{ref.momentHigh} << 32) | ref.momentLow);
        facts.keyIndex = int(ref.packed & 31u) - 1;
        facts.on = (ref.packed >> 5) & 1u;
        facts.timeDiff = std::int32_t(ref.packed >> 6) - 1;
        return facts;
    }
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
