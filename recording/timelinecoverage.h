// SPDX-License-Identifier: MIT
#pragma once

#include "recording/actiontable.h"
#include "recording/moment.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pavlune {

// Where in time each key's bouts lie, fine enough to draw a whole session on
// an axis of up to kBins pixels: the time from the origin is cut into kBins
// bins of equal width, and a bin is marked where a bout covers part of it
// (bars) or an unended bout starts (marks). When a moment falls past the last
// bin, neighbouring bins are merged two by two and the width doubles (a power
// of two hundredths), so a bout costs a bounded amount of work however long
// the session grows, and drawing costs the bins in view, not the bouts.
class TimelineCoverage
{
public:
    static constexpr int kBins = 8192;
    static constexpr std::uint8_t kBar = 1;
    static constexpr std::uint8_t kMark = 2;

    // Empties the bins; the origin is the one given, or else the first moment
    // added. A moment before the origin is passed over: the bouts must be
    // added again from an earlier origin (the summary does that).
    void reset(Moment origin = kNoMoment);
    void addBar(int keyIndex, Moment start, Moment end);
    void addMark(int keyIndex, Moment at);

    Moment origin() const { return m_origin; }
    std::int64_t binWidth() const { return std::int64_t{1} << m_binShift; }
    // What the bins from first to last (inclusive, clamped to the bins) hold
    // for the key: kBar, kMark, both or none.
    std::uint8_t covered(int keyIndex, std::int64_t firstBin, std::int64_t lastBin) const;
    // The bin a moment falls in (may lie outside the bins).
    std::int64_t binOf(Moment moment) const
    {
        // A shift, not a division: this runs for every bout of a long record.
        // It rounds down, also before the origin.
        return (moment - m_origin) >> m_binShift;
    }

private:
    void reach(Moment moment);
    std::vector<std::uint8_t> &lane(int keyIndex);

    Moment m_origin = kNoMoment;
    int m_binShift = 0; // a bin is 2 to this power of hundredths wide
    std::array<std::vector<std::uint8_t>, kKeyCount> m_lanes; // kBins each, once used
};

} // namespace pavlune
