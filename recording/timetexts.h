#pragma once

#include "recording/clock.h"

#include <string>
#include <string_view>
#include <vector>

namespace pavlune {

// How the locale writes times and decimal numbers.
struct TimeForm
{
    std::string decimalSeparator = ".";
    // Between the hours and the minutes: "14:35", "14 h 35".
    std::string timeSeparator = ":";
    // The time of day with seconds, in the letters of Qt's time patterns: H
    // and HH the hour of 24, h and hh the hour of 12 where the pattern has a
    // day period (else of 24), m and mm the minutes, s and ss the seconds, AP,
    // A, ap and a the day period; text in single quotes and every other
    // character stand as written. "AP h:mm:ss" writes "PM 2:35:07".
    std::string timePattern = "HH:mm:ss";
    // The day period's texts, written as they stand.
    std::string amText = "AM";
    std::string pmText = "PM";
};

// The timer text ("52507.45") and the key stamp ("14:35:07.45") of one instant.
struct StampReading
{
    std::string timerText;
    std::string keyStamp;
};

// Every time text the program shows or stores. Each text is built from a single
// clock reading, so its parts always belong to the same instant, and hundredths
// are truncated: a stamp never shows a hundredth that has not begun.
class TimeTexts
{
public:
    explicit TimeTexts(Clock &clock, TimeForm form = {});

    const TimeForm &timeForm() const { return m_form; }
    void setTimeForm(TimeForm form);

    Clock &clock() { return m_clock; }

    StampReading stampReading();
    // The stamp of a reading taken earlier, for an event handled after it arrived.
    StampReading stampReading(const LocalReading &reading) const;
    std::string recordFileId(); // "130116143507": yymmddHHMMSS, always 24-hour
    std::string saveTimeText(); // "02:35 PM"

    // "52507.45" -> "5250745": the separator taken out by position.
    static std::string timerHundredths(std::string_view timerText);
    // Release hundredths minus the press text, wrapped over midnight. Empty when
    // the press text holds no number (a release with no recorded press).
    static std::string holdDuration(std::string_view releaseHundredths, std::string_view pressText);

    // Formatting of a given reading, exposed for the stamp and for tests.
    std::string timerText(std::int64_t msecsSinceMidnight) const;
    std::string timeOfDayText(std::int64_t msecsSinceMidnight) const;

private:
    // A field of the time of day, or text that stands as written.
    struct TimePart
    {
        enum class Kind
        {
            Text,
            Hour24,
            Hour12,
            Minute,
            Second,
            DayPeriod
        };
        Kind kind = Kind::Text;
        bool padded = false;
        std::string text;
    };
    static std::vector<TimePart> parseTimePattern(std::string_view pattern);

    Clock &m_clock;
    TimeForm m_form;
    std::vector<TimePart> m_timeParts; // the pattern, read once
};

} // namespace pavlune
