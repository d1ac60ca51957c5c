// SPDX-License-Identifier: MIT
#include "recording/agreement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>

namespace pavlune {

namespace {

// A span of time in hundredths: from start (inclusive) to end (exclusive).
struct Span
{
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// What one record says of one key: the time its bouts cover, as disjoint
// spans in time order, and its onsets in time order.
struct KeyTrack
{
    std::vector<Span> covered;
    std::vector<std::int64_t> onsets;
};

using Tracks = std::array<KeyTrack, kKeyCount>;

// The squares of millions of units, and their sums, overflow 64 bits.
__extension__ using Wide = __int128;

// Division that rounds towards minus infinity, for moments before the span.
std::int64_t floorDiv(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return quotient - std::int64_t((value % divisor != 0) && ((value < 0) != (divisor < 0)));
}

std::int64_t ceilDiv(std::int64_t value, std::int64_t divisor)
{
    return -floorDiv(-value, divisor);
}

Tracks tracksOf(const std::vector<AgreementRow> &rows)
{
    Tracks tracks;
    // Every ON row since the key's last OFF row pairs with its next OFF row:
    // their bouts end together, so the key is held from the earliest of them.
    std::array<std::optional<std::int64_t>, kKeyCount> heldSince;
    for (const AgreementRow &row : rows) {
        if (row.keyIndex < 0 || row.keyIndex >= kKeyCount)
            continue;
        const auto key = std::size_t(row.keyIndex);
        if (row.on) {
            tracks[key].onsets.push_back(row.moment);
            if (!heldSince[key] || row.moment < *heldSince[key])
                heldSince[key] = row.moment;
            continue;
        }
        if (heldSince[key] && row.moment > *heldSince[key])
            tracks[key].covered.push_back({*heldSince[key], row.moment});
        heldSince[key].reset();
    }
    for (KeyTrack &track : tracks) {
        // Rows come in time order, so this sorts only what comes out of it.
        std::vector<Span> &covered = track.covered;
        const auto byStart = [](const Span &a, const Span &b) { return a.start < b.start; };
        if (!std::is_sorted(covered.begin(), covered.end(), byStart))
            std::sort(covered.begin(), covered.end(), byStart);
        // Overlapping and touching bouts merge: the key is held over their union.
        std::size_t merged = 0;
        for (std::size_t index = 0; index < covered.size(); ++index) {
            if (merged > 0 && covered[index].start <= covered[merged - 1].end)
                covered[merged - 1].end = std::max(covered[merged - 1].end, covered[index].end);
            else
                covered[merged++] = covered[index];
        }
        covered.resize(merged);
        if (!std::is_sorted(track.onsets.begin(), track.onsets.end()))
            std::sort(track.onsets.begin(), track.onsets.end());
    }
    return tracks;
}

// How many units each pair of codes falls on: an open-addressed table, as a
// tree would be walked once a run and the runs are many.
class PairCounts
{
public:
    PairCounts() : m_slots(64) {}

    void add(KeyCode first, KeyCode second, std::int64_t units)
    {
        const std::uint64_t pair = (std::uint64_t(first) << 32) | second;
        std::size_t index = slotOf(pair);
        while (m_slots[index].units != 0 && m_slots[index].pair != pair)
            index = (index + 1) & (m_slots.size() - 1);
        if (m_slots[index].units == 0) {
            m_slots[index].pair = pair;
            if (2 * ++m_used > m_slots.size()) {
                m_slots[index].units = units;
                grow();
                return;
            }
        }
        m_slots[index].units += units;
    }

    // The pairs that occur, ordered by the first code, then the second.
    std::vector<ConfusionCell> cells() const
    {
        std::vector<ConfusionCell> cells;
        for (const Slot &slot : m_slots) {
            if (slot.units != 0)
                cells.push_back({KeyCode(slot.pair >> 32), KeyCode(slot.pair), slot.units});
        }
        std::sort(cells.begin(), cells.end(), [](const ConfusionCell &a, const ConfusionCell &b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
        return cells;
    }

private:
    struct Slot
    {
        std::uint64_t pair = 0;
        std::int64_t units = 0; // 0: free
    };

    std::size_t slotOf(std::uint64_t pair) const
    {
        // Fibonacci hashing: the high bits of the product, spread over the table.
        const std::uint64_t mixed = pair * 0x9E3779B97F4A7C15ULL;
        return std::size_t(mixed >> 32) & (m_slots.size() - 1);
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot &slot : old) {
            if (slot.units == 0)
                continue;
            std::size_t index = slotOf(slot.pair);
            while (m_slots[index].units != 0)
                index = (index + 1) & (m_slots.size() - 1);
            m_slots[index] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

// The first unit whose middle lies at or after the moment: unit i's middle is
// S + (i + 1/2) * u, so twice it is compared with twice the moment.
std::int64_t firstUnitFrom(std::int64_t moment, std::int64_t spanStart, std::int64_t unit,
                           std::int64_t units)
{
    const std::int64_t index = ceilDiv(2 * (moment - spanStart) - unit, 2 * unit);
    return std::clamp<std::int64_t>(index, 0, units);
}

std::vector<KeyCode> unitCodes(const Tracks &tracks, std::int64_t spanStart, std::int64_t unit,
                               std::int64_t units)
{
    std::vector<KeyCode> codes(std::size_t(units), 0);
    for (std::size_t key = 0; key < tracks.size(); ++key) {
        const KeyCode bit = KeyCode(1) << key;
        // The spans of a key are disjoint, so each unit is visited at most
        // once a key.
        for (const Span &span : tracks[key].covered) {
            const std::int64_t from = firstUnitFrom(span.start, spanStart, unit, units);
            const std::int64_t to = firstUnitFrom(span.end, spanStart, unit, units);
            for (std::int64_t index = from; index < to; ++index)
                codes[std::size_t(index)] |= bit;
        }
    }
    return codes;
}

// Cohen's kappa from whole counts: (n * agreeing - sum) / (n^2 - sum), where
// sum is the sum over codes of the products of the two records' counts of
// that code.
// A wide count as a long double: straight from 64 bits where it fits, which
// is exact, else through its two halves.
long double longDoubleOf(Wide value)
{
    if (value >= Wide(INT64_MIN) && value <= Wide(INT64_MAX))
        return static_cast<long double>(std::int64_t(value));
    const auto high = std::int64_t(value >> 64);
    const auto low = std::uint64_t(value);
    return static_cast<long double>(high) * 18446744073709551616.0L + static_cast<long double>(low);
}

std::optional<double> kappaOf(std::int64_t units, std::int64_t agreeing, Wide chanceSum)
{
    const Wide n = units;
    const Wide divisor = n * n - chanceSum;
    if (units == 0 || divisor == 0)
        return std::nullopt;
    const Wide dividend = n * agreeing - chanceSum;
    return double(longDoubleOf(dividend) / longDoubleOf(divisor));
}

std::optional<double> shareOf(std::int64_t part, std::int64_t whole)
{
    if (whole == 0)
        return std::nullopt;
    return double(static_cast<long double>(part) / static_cast<long double>(whole));
}

// Where and for how long one record's key is seen in each interval.
struct IntervalMarks
{
    std::vector<char> occurs;
    std::vector<std::int64_t> duration;
};

IntervalMarks intervalMarks(const KeyTrack &track, std::int64_t spanStart, std::int64_t interval,
                            std::int64_t intervals)
{
    IntervalMarks marks;
    marks.occurs.assign(std::size_t(intervals), 0);
    marks.duration.assign(std::size_t(intervals), 0);
    for (const std::int64_t onset : track.onsets) {
        const std::int64_t index = floorDiv(onset - spanStart, interval);
        if (index >= 0 && index < intervals)
            marks.occurs[std::size_t(index)] = 1;
    }
    // A span occurs in the interval it starts in and in every interval whose
    // start it runs over; its spans are disjoint, so each interval is met
    // by few of them.
    for (const Span &span : track.covered) {
        const std::int64_t from =
            std::max<std::int64_t>(0, floorDiv(span.start - spanStart, interval));
        const std::int64_t to = std::min(intervals, ceilDiv(span.end - spanStart, interval));
        for (std::int64_t index = from; index < to; ++index) {
            const std::int64_t intervalStart = spanStart + index * interval;
            const std::int64_t inside =
                std::min(span.end, intervalStart + interval) - std::max(span.start, intervalStart);
            marks.occurs[std::size_t(index)] = 1;
            marks.duration[std::size_t(index)] += inside;
        }
    }
    return marks;
}

void addIntervalFigures(KeyAgreement &figures, const KeyTrack &first, const KeyTrack &second,
                        std::int64_t spanStart, std::int64_t interval, std::int64_t intervals)
{
    const IntervalMarks firstMarks = intervalMarks(first, spanStart, interval, intervals);
    const IntervalMarks secondMarks = intervalMarks(second, spanStart, interval, intervals);
    std::int64_t both = 0;
    std::int64_t neither = 0;
    long double durationShares = 0;
    for (std::size_t index = 0; index < std::size_t(intervals); ++index) {
        const bool inFirst = firstMarks.occurs[index] != 0;
        const bool inSecond = secondMarks.occurs[index] != 0;
        both += std::int64_t(inFirst && inSecond);
        neither += std::int64_t(!inFirst && !inSecond);
        const std::int64_t shorter =
            std::min(firstMarks.duration[index], secondMarks.duration[index]);
        const std::int64_t longer =
            std::max(firstMarks.duration[index], secondMarks.duration[index]);
        durationShares +=
            longer == 0 ? 1.0L
                        : static_cast<long double>(shorter) / static_cast<long double>(longer);
    }
    const std::int64_t disagreeing = intervals - both - neither;
    figures.intervalAgreement = shareOf(both + neither, intervals);
    figures.occurrenceAgreement = shareOf(both, both + disagreeing);
    figures.nonoccurrenceAgreement = shareOf(neither, neither + disagreeing);
    if (intervals > 0)
        figures.durationAgreement = double(durationShares / static_cast<long double>(intervals));
}

void addOnsetFigures(KeyAgreement &figures, const std::vector<std::int64_t> &first,
                     const std::vector<std::int64_t> &second, std::int64_t tolerance)
{
    // Each onset of the first record, in time order, takes the earliest onset
    // of the second not yet taken within the tolerance. Those before the
    // pointer are taken or too early for every later onset of the first.
    std::size_t next = 0;
    std::int64_t matched = 0;
    std::int64_t offsets = 0;
    for (const std::int64_t onset : first) {
        while (next < second.size() && second[next] < onset - tolerance)
            ++next;
        if (next < second.size() && second[next] <= onset + tolerance) {
            ++matched;
            offsets += std::abs(second[next] - onset);
            ++next;
        }
    }
    figures.onsetsMatched = matched;
    figures.onsetsFirstOnly = std::int64_t(first.size()) - matched;
    figures.onsetsSecondOnly = std::int64_t(second.size()) - matched;
    figures.onsetAgreement =
        shareOf(matched, matched + figures.onsetsFirstOnly + figures.onsetsSecondOnly);
    if (matched > 0)
        figures.meanOnsetOffsetSeconds =
            double(static_cast<long double>(offsets) / static_cast<long double>(matched) / 100.0L);
}

} // namespace

std::string codeText(KeyCode code)
{
    if (code == 0)
        return "none";
    std::string text;
    for (int key = 0; key < kKeyCount; ++key) {
        if ((code & (KeyCode(1) << key)) == 0)
            continue;
        if (!text.empty())
            text += '+';
        text += char('A' + key);
    }
    return text;
}

std::string kappaBand(double kappa)
{
    if (kappa < 0.40)
        return "poor";
    if (kappa < 0.60)
        return "moderate";
    if (kappa <= 0.80)
        return "substantial";
    return "almost perfect";
}

AgreementResult computeAgreement(const std::vector<AgreementRow> &first,
                                 const std::vector<AgreementRow> &second,
                                 const AgreementSettings &settings)
{
    AgreementResult result;
    if (!settings.isValid() || (first.empty() && second.empty()))
        return result;
    // The span: the earlier first row to the later last row; a record without
    // rows has no say in it.
    std::int64_t spanStart = 0;
    std::int64_t spanEnd = 0;
    bool spanSet = false;
    for (const std::vector<AgreementRow> *rows : {&first, &second}) {
        if (rows->empty())
            continue;
        if (!spanSet) {
            spanStart = rows->front().moment;
            spanEnd = rows->back().moment;
            spanSet = true;
            continue;
        }
        spanStart = std::min(spanStart, rows->front().moment);
        spanEnd = std::max(spanEnd, rows->back().moment);
    }
    const std::int64_t span = std::max<std::int64_t>(0, spanEnd - spanStart);
    result.start = spanStart;
    result.spanHundredths = span;
    result.units = ceilDiv(span, settings.unit);
    result.intervals = ceilDiv(span, settings.interval);

    const Tracks firstTracks = tracksOf(first);
    const Tracks secondTracks = tracksOf(second);
    result.firstCodes = unitCodes(firstTracks, spanStart, settings.unit, result.units);
    result.secondCodes = unitCodes(secondTracks, spanStart, settings.unit, result.units);

    // The codes change seldom from one unit to the next: each run of a pair
    // is counted once, in a table of the few pairs that occur.
    PairCounts pairCounts;
    const std::size_t units = result.firstCodes.size();
    for (std::size_t index = 0; index < units;) {
        const KeyCode firstCode = result.firstCodes[index];
        const KeyCode secondCode = result.secondCodes[index];
        std::size_t runEnd = index + 1;
        while (runEnd < units && result.firstCodes[runEnd] == firstCode &&
               result.secondCodes[runEnd] == secondCode)
            ++runEnd;
        pairCounts.add(firstCode, secondCode, std::int64_t(runEnd - index));
        index = runEnd;
    }
    const std::vector<ConfusionCell> pairs = pairCounts.cells();

    std::array<std::int64_t, kKeyCount> held = {}; // both hold the key
    std::array<std::int64_t, kKeyCount> firstHeld = {};
    std::array<std::int64_t, kKeyCount> secondHeld = {};
    for (const ConfusionCell &cell : pairs) {
        for (KeyCode keys = cell.first | cell.second; keys != 0; keys &= keys - 1) {
            const auto key = std::size_t(__builtin_ctz(keys));
            const KeyCode bit = KeyCode(1) << key;
            held[key] += (cell.first & cell.second & bit) != 0 ? cell.units : 0;
            firstHeld[key] += (cell.first & bit) != 0 ? cell.units : 0;
            secondHeld[key] += (cell.second & bit) != 0 ? cell.units : 0;
        }
    }

    std::map<KeyCode, std::int64_t> firstCounts;
    std::map<KeyCode, std::int64_t> secondCounts;
    std::int64_t agreeing = 0;
    for (const ConfusionCell &cell : pairs) {
        firstCounts[cell.first] += cell.units;
        secondCounts[cell.second] += cell.units;
        if (cell.first == cell.second)
            agreeing += cell.units;
    }
    result.confusion = pairs;
    Wide chanceSum = 0;
    for (const auto &[code, count] : firstCounts) {
        const auto found = secondCounts.find(code);
        if (found != secondCounts.end())
            chanceSum += Wide(count) * found->second;
    }
    result.kappa = kappaOf(result.units, agreeing, chanceSum);
    result.agreement = shareOf(agreeing, result.units);

    for (std::size_t key = 0; key < std::size_t(kKeyCount); ++key) {
        const KeyTrack &firstTrack = firstTracks[key];
        const KeyTrack &secondTrack = secondTracks[key];
        if (firstTrack.onsets.empty() && secondTrack.onsets.empty())
            continue;
        KeyAgreement figures;
        figures.keyIndex = int(key);
        const std::int64_t n = result.units;
        const std::int64_t both = held[key];
        const std::int64_t firstOnly = firstHeld[key] - both;
        const std::int64_t secondOnly = secondHeld[key] - both;
        const std::int64_t neither = n - both - firstOnly - secondOnly;
        const Wide keyChance = Wide(firstHeld[key]) * secondHeld[key] +
                               Wide(n - firstHeld[key]) * (n - secondHeld[key]);
        figures.kappa = kappaOf(n, both + neither, keyChance);
        figures.agreement = shareOf(both + neither, n);
        addIntervalFigures(figures, firstTrack, secondTrack, spanStart, settings.interval,
                           result.intervals);
        addOnsetFigures(figures, firstTrack.onsets, secondTrack.onsets, settings.tolerance);
        result.keys.push_back(figures);
    }
    return result;
}

} // namespace pavlune
