// SPDX-License-Identifier: MIT
#pragma once

#include "recording/clock.h"

#include <chrono>
#include <cstdint>
#include <limits>

namespace pavlune {

// The length of a day, the one place it is told: a local day is always as
// long, whatever the clocks do around it.
inline constexpr std::int64_t kHundredthsPerDay = 24 * 60 * 60 * 100;
inline constexpr std::int64_t kMsecsPerDay = kHundredthsPerDay * 10;

// A local date and time to the hundredth of a second, kept as one number so
// that spans across midnight subtract right: hundredths since local midnight
// of 1970-01-01, counted in local days of kHundredthsPerDay.
using Moment = std::int64_t;
inline constexpr Moment kNoMoment = std::numeric_limits<Moment>::min();

inline std::int64_t dayNumber(int year, int month, int day)
{
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / std::chrono::month(unsigned(month)) /
                    std::chrono::day(unsigned(day))}
        .time_since_epoch()
        .count();
}

inline Moment momentOf(const LocalReading &reading)
{
    return dayNumber(reading.year, reading.month, reading.day) * kHundredthsPerDay +
           reading.msecsSinceMidnight / 10;
}

// The parts of a moment, for writing it.
struct MomentParts
{
    int year = 1970;
    int month = 1;
    int day = 1;
    std::int64_t hundredthsSinceMidnight = 0;
};

inline MomentParts partsOf(Moment moment)
{
    using namespace std::chrono;
    // Floor division, so that moments before 1970 fall on their own day.
    std::int64_t days = moment / kHundredthsPerDay;
    std::int64_t hundredths = moment % kHundredthsPerDay;
    if (hundredths < 0) {
        hundredths += kHundredthsPerDay;
        --days;
    }
    const year_month_day date{sys_days{std::chrono::days{days}}};
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())), hundredths};
}

// A reading as local milliseconds: local days since 1970, then the time of day.
inline std::int64_t localMsecs(const LocalReading &reading)
{
    return dayNumber(reading.year, reading.month, reading.day) * kMsecsPerDay +
           reading.msecsSinceMidnight;
}

// The same reading moved back by some milliseconds, across midnight where it
// comes to that; its monotonic clock moves with it.
inline LocalReading earlierBy(const LocalReading &reading, std::int64_t msecs)
{
    const std::int64_t local = localMsecs(reading) - msecs;
    std::int64_t days = local / kMsecsPerDay;
    std::int64_t sinceMidnight = local % kMsecsPerDay;
    if (sinceMidnight < 0) {
        sinceMidnight += kMsecsPerDay;
        --days;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    LocalReading earlier;
    earlier.year = int(date.year());
    earlier.month = int(unsigned(date.month()));
    earlier.day = int(unsigned(date.day()));
    earlier.msecsSinceMidnight = sinceMidnight;
    earlier.monotonicMsecs = reading.monotonicMsecs - msecs;
    return earlier;
}

} // namespace pavlune
