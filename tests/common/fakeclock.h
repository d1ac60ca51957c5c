// SPDX-License-Identifier: MIT
#pragma once

#include "recording/clock.h"

// A clock that reads whatever the test sets.
class FakeClock final : public pavlune::Clock
{
public:
    pavlune::LocalReading reading{2013, 1, 16, (14 * 3600 + 35 * 60 + 7) * 1000 + 450};

    pavlune::LocalReading now() override
    {
        ++readings;
        return reading;
    }
    void setTime(int hour, int minute, int second, int millisecond)
    {
        reading.msecsSinceMidnight = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    }
    int readings = 0;
};
