// SPDX-License-Identifier: MIT
#pragma once

#include "recording/actiontable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pavlune {

// What agreement needs of a record row: its key, its edge, and its moment in
// hundredths of a second from the midnight before the record's first row (a
// row earlier than the one before it has crossed midnight: a day is added
// from there on).
struct AgreementRow
{
    int keyIndex = 0; // 0 to 25 for A to Z
    bool on = false;  // an ON row, else an OFF row
    std::int64_t moment = 0;
};

// The time unit of the codes, the interval of interval agreement, and the
// tolerance of matched onsets, in hundredths of a second, with their bounds.
struct AgreementSettings
{
    static constexpr std::int64_t kLeastUnit = 1;            // 0.01 s
    static constexpr std::int64_t kLongestUnit = 6000;       // 60 s
    static constexpr std::int64_t kLeastInterval = 100;      // 1 s
    static constexpr std::int64_t kLongestInterval = 360000; // 3600 s
    static constexpr std::int64_t kLongestTolerance = 6000;  // 60 s

    std::int64_t unit = 100;
    std::int64_t interval = 1000;
    std::int64_t tolerance = 200;

    bool isValid() const
    {
        return unit >= kLeastUnit && unit <= kLongestUnit && interval >= kLeastInterval &&
               interval <= kLongestInterval && tolerance >= 0 && tolerance <= kLongestTolerance;
    }
};

// The keys held at a moment, one bit a key (bit 0 for A).
using KeyCode = std::uint32_t;

// "D+K": the keys of a code in A to Z order joined by "+", or "none".
std::string codeText(KeyCode code);

// The words for a kappa: "poor" below 0.40, "moderate" below 0.60,
// "substantial" up to 0.80, "almost perfect" above.
std::string kappaBand(double kappa);

// The figures of one key. A figure whose divisor is 0 is none.
struct KeyAgreement
{
    int keyIndex = 0;
    std::optional<double> kappa;
    std::optional<double> agreement;
    std::optional<double> intervalAgreement;
    std::optional<double> occurrenceAgreement;
    std::optional<double> nonoccurrenceAgreement;
    std::optional<double> durationAgreement;
    std::int64_t onsetsMatched = 0;
    std::int64_t onsetsFirstOnly = 0;
    std::int64_t onsetsSecondOnly = 0;
    std::optional<double> onsetAgreement;
    std::optional<double> meanOnsetOffsetSeconds;
};

// How often a pair of codes, the first record's and the second's, fell on
// the same unit.
struct ConfusionCell
{
    KeyCode first = 0;
    KeyCode second = 0;
    std::int64_t units = 0;
};

// The agreement of two records of the same session.
struct AgreementResult
{
    // The span runs from the earlier first row to the later last row.
    std::int64_t start = 0; // hundredths, on the first record's days
    std::int64_t spanHundredths = 0;
    std::int64_t units = 0;
    std::int64_t intervals = 0;
    std::optional<double> kappa;
    std::optional<double> agreement;
    // The keys with an ON row in either record, A to Z.
    std::vector<KeyAgreement> keys;
    // The pairs of codes that occur, ordered by the first code, then the second.
    std::vector<ConfusionCell> confusion;
    // Each record's code of each unit, for the picture.
    std::vector<KeyCode> firstCodes;
    std::vector<KeyCode> secondCodes;
};

// Computes every figure in whole hundredths and whole counts, dividing only
// at the end. Both records' moments are on the same clock (the time of day
// on the same date).
AgreementResult computeAgreement(const std::vector<AgreementRow> &first,
                                 const std::vector<AgreementRow> &second,
                                 const AgreementSettings &settings);

} // namespace pavlune
