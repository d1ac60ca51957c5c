// SPDX-License-Identifier: MIT
#include "recording/clock.h"

#include <chrono>
#include <ctime>

namespace pavlune {

LocalReading SystemClock::now()
{
    using namespace std::chrono;
    // The steady clock is read just before the wall clock, so the monotonic value and the local
    // time describe almost the same instant.
    const auto monotonic = steady_clock::now();
    const auto instant = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(instant);
    // This is the sub-second part. For instants before 1970 the remainder from % can be negative,
    // and the correction further down adds 1000 to it.
    const auto millis = duration_cast<milliseconds>(instant.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalReading reading;
    reading.year = local.tm_year + 1900;
    reading.month = local.tm_mon + 1;
    reading.day = local.tm_mday;
    // For example, 13:05:07 plus 250 ms gives (13*3600 + 5*60 + 7) * 1000 + 250 = 47107250.
    reading.msecsSinceMidnight =
        (std::int64_t{local.tm_hour} * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 +
        (millis < 0 ? millis + 1000 : millis);
    reading.monotonicMsecs = duration_cast<milliseconds>(monotonic.time_since_epoch()).count();
    return reading;
}

} // namespace pavlune
