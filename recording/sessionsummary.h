// SPDX-License-Identifier: MIT
#pragma once

#include "recording/actiontable.h"
#include "recording/moment.h"
#include "recording/recordlist.h"
#include "recording/recordrow.h"
#include "recording/timelinecoverage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace pavlune {

// One bout: a key's ON row and the next OFF row of the same key, whose
// TimeDiff is its hold. A bout whose OFF row never came (Include Off Action
// unchecked, or the key still held) has no end and an unknown hold.
struct Bout
{
    static constexpr std::uint32_t kNoRow = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t onRow = 0;
    std::uint32_t offRow = kNoRow;
    Moment start = kNoMoment;
    Moment end = kNoMoment;
    std::int32_t hold = -1; // hundredths; -1 when unknown
    std::uint8_t keyIndex = 0;

    bool hasHold() const { return hold >= 0; }
};

// How often and how long a key's action happened.
struct KeyFigures
{
    std::size_t rows = 0;
    std::size_t bouts = 0;
    std::size_t timedBouts = 0; // those with a known hold
    std::int64_t totalHold = 0; // hundredths, over the timed bouts
    std::int64_t longestHold = 0;
    std::uint32_t lastRow = Bout::kNoRow; // whose action text the record gives the key
};

// Running totals of a record: fed the rows as they are appended, it does a
// bounded amount of work a row, reads only the rows' facts (never their
// text), and never reads a row twice.
class SessionSummary
{
public:
    // Reads the record's rows from the first not read yet up to its end.
    void update(const RecordList &rows);
    // Makes room for the bouts of a record of that many rows, read at once.
    void reserveFor(std::size_t rowCount);
    void clear();

    std::size_t rowsRead() const { return m_rowsRead; }
    const KeyFigures &figures(int keyIndex) const { return m_figures.at(keyIndex); }
    // Every bout, in the order of the record.
    const std::vector<Bout> &bouts() const { return m_bouts; }
    // The key's last bout while its OFF row may still come, or null.
    const Bout *openBout(int keyIndex) const
    {
        const auto &open = m_openBouts.at(std::size_t(keyIndex));
        return open ? &m_bouts[*open] : nullptr;
    }
    // Where the bouts but the open ones lie in time, for drawing them.
    const TimelineCoverage &coverage() const { return m_coverage; }
    // The keys with rows, in the order of the alphabet.
    std::vector<int> keysWithRows() const;

    // The rows whose moment is not known (restored rows whose stamps cannot
    // be read), and the first of them; kNoRow when there is none.
    std::size_t rowsWithoutMoment() const { return m_rowsWithoutMoment; }
    std::uint32_t firstRowWithoutMoment() const { return m_firstRowWithoutMoment; }
    // The earliest and latest moments of the rows; kNoMoment before any.
    Moment firstMoment() const { return m_firstMoment; }
    Moment lastMoment() const { return m_lastMoment; }
    // From the first stamp to the last, in hundredths.
    std::int64_t observedHundredths() const
    {
        return m_firstMoment == kNoMoment ? 0 : m_lastMoment - m_firstMoment;
    }

private:
    void readRow(std::size_t index, const RowFacts &row);
    void rebuildCoverage();

    std::size_t m_rowsRead = 0;
    std::array<KeyFigures, kKeyCount> m_figures{};
    std::vector<Bout> m_bouts;
    TimelineCoverage m_coverage;
    // Each key's bout whose OFF row may still come.
    std::array<std::optional<std::uint32_t>, kKeyCount> m_openBouts{};
    Moment m_firstMoment = kNoMoment;
    Moment m_lastMoment = kNoMoment;
    std::size_t m_rowsWithoutMoment = 0;
    std::uint32_t m_firstRowWithoutMoment = Bout::kNoRow;
};

} // namespace pavlune
