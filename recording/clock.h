// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pavlune {

// One reading of the local wall clock: the date and the time since local midnight.
struct LocalReading
{
    int year = 2000;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    std::int64_t msecsSinceMidnight = 0;
    // The system's monotonic clock at the same instant, in milliseconds: the
    // clock display servers stamp key events with.
    std::int64_t monotonicMsecs = 0;
};

// The clock the program reads; tests put a clock of their own in its place.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual LocalReading now() = 0;
};

// The machine's local time, to the millisecond, with its monotonic clock.
class SystemClock final : public Clock
{
public:
    LocalReading now() override;
};

} // namespace pavlune
