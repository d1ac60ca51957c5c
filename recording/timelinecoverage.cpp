// SPDX-License-Identifier: MIT
#include "recording/timelinecoverage.h"

#include <algorithm>

namespace pavlune {

void TimelineCoverage::reset(Moment origin)
{
    *this = TimelineCoverage();
    // The origin is set after the whole object is replaced, because the replacement clears it back
    // to kNoMoment.
    m_origin = origin;
}

std::vector<std::uint8_t> &TimelineCoverage::lane(int keyIndex)
{
    std::vector<std::uint8_t> &bins = m_lanes.at(keyIndex);
    // A key's lane gets its kBins bins only on its first bar or mark; covered() reads an empty
    // lane as holding nothing.
    if (bins.empty())
        bins.assign(kBins, 0);
    return bins;
}

void TimelineCoverage::reach(Moment moment)
{
    if (m_origin == kNoMoment)
        m_origin = moment;
    // Each pass halves the moment's bin: 20000 hundredths past the origin at shift 0 is bin 20000,
    // then 10000, then 5000 at shift 2.
    while (binOf(moment) >= kBins) {
        for (std::vector<std::uint8_t> &bins : m_lanes) {
            if (bins.empty())
                continue;
            // Merging in place is sound, since bin i reads bins 2i and 2i+1, never ones already
            // rewritten.
            for (int i = 0; i < kBins / 2; ++i)
                bins[i] = bins[2 * i] | bins[2 * i + 1];
            std::fill(bins.begin() + kBins / 2, bins.end(), 0);
        }
        ++m_binShift;
    }
}

void TimelineCoverage::addBar(int keyIndex, Moment start, Moment end)
{
    if (start == kNoMoment || end == kNoMoment || end < start)
        return;
    reach(start);
    reach(end);
    // The bins are taken only after both ends are reached, since reaching the end may widen them.
    if (start < m_origin)
        return;
    std::vector<std::uint8_t> &bins = lane(keyIndex);
    for (std::int64_t bin = binOf(start); bin <= binOf(end); ++bin)
        bins[std::size_t(bin)] |= kBar;
}

void TimelineCoverage::addMark(int keyIndex, Moment at)
{
    if (at == kNoMoment)
        return;
    reach(at);
    if (at < m_origin)
        return;
    lane(keyIndex)[std::size_t(binOf(at))] |= kMark;
}

std::uint8_t TimelineCoverage::covered(int keyIndex, std::int64_t firstBin,
                                       std::int64_t lastBin) const
{
    const std::vector<std::uint8_t> &bins = m_lanes.at(keyIndex);
    if (bins.empty())
        return 0;
    firstBin = std::max<std::int64_t>(firstBin, 0);
    lastBin = std::min<std::int64_t>(lastBin, kBins - 1);
    std::uint8_t found = 0;
    for (std::int64_t bin = firstBin; bin <= lastBin; ++bin)
        found |= bins[std::size_t(bin)];
    return found;
}

} // namespace pavlune
