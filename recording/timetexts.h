#pragma once

#include "recording/clock.h"

#include <string>
#include <string_view>

namespace pavlune {

// How the locale writes times and decimal numbers.
struct TimeForm
{
    std::string decimalSeparator = ".";
    std::string timeSeparator = ":";
    bool twelveHour = false; // "2:35:07 PM" rather than "14:35:07"
    bool padHour = true;     // "09:05:03" rather than "9:05:03"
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
    void setTimeForm(TimeForm form) { m_form = std::move(form); }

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
    Clock &m_clock;
    TimeForm m_form;
};

} // namespace pavlune
