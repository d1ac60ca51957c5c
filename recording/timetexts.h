// SPDX-License-Identifier: MIT
#pragma once

#include "recording/clock.h"
#include "recording/timepattern.h"

#include <optional>
#include <string>
#include <string_view>

namespace pavlune {

// How the locale writes times of day.
struct TimeForm
{
    // Between the hours and the minutes: "14:35", "14 h 35".
    std::string timeSeparator = ":";
    // The time of day with seconds, as a TimePattern reads it: "AP h:mm:ss"
    // writes "PM 2:35:07".
    std::string timePattern = "HH:mm:ss";
    // The day period's texts, written as they stand.
    std::string amText = "AM";
    std::string pmText = "PM";
};

// How finely a clock text tells the time of day.
enum class ClockDetail
{
    Minutes,   // "14:35"
    Seconds,   // "14:35:07"
    Hundredths // "14:35:07.45"
};

// A time of day on the 24-hour clock, two digits a field, whatever the
// locale: as the bout export and the timeline's axis write it, so that
// programs and eyes read it the same everywhere. Finer parts are cut off,
// never rounded up.
std::string clockText(std::int64_t hundredthsSinceMidnight, ClockDetail detail);

// Every time text the program shows or stores. Each text is built from a single
// clock reading, so its parts always belong to the same instant, and hundredths
// are truncated: a stamp never shows a hundredth that has not begun.
class TimeTexts
{
public:
    explicit TimeTexts(Clock &clock, TimeForm form = {});

    Clock &clock() { return m_clock; }
    const TimeForm &form() const { return m_form; }

    // "14:35:07.45": the time of day and, after a full stop, the hundredths.
    std::string keyStamp(const LocalReading &reading) const;
    std::string recordFileId(); // "130116143507": yymmddHHMMSS, always 24-hour
    std::string saveTimeText(); // "02:35 PM"

    // Hundredths of a second since midnight: 5250745 at 14:35:07.45.
    static std::int64_t hundredthsOf(const LocalReading &reading)
    {
        return reading.msecsSinceMidnight / 10;
    }

    // The time of day of a reading in the locale's form, for the stamp.
    std::string timeOfDayText(std::int64_t msecsSinceMidnight) const;
    // The hundredths since midnight a stamp of this form stands for, or
    // nothing when the text is not such a stamp (a row of another locale).
    std::optional<std::int64_t> hundredthsOfStamp(std::string_view stamp) const;

private:
    Clock &m_clock;
    TimeForm m_form;
    TimePattern m_timePattern; // read once
};

} // namespace pavlune
