// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pavlune {

// A time of day pattern in the letters of Qt's time patterns, read into its
// fields and the text between them: H and HH the hour of 24, h and hh the
// hour of 12 where the pattern has a day period (else of 24), m and mm the
// minutes, s and ss the seconds, AP, A, ap and a the day period, t the time
// zone; text in single quotes (two quotes for one) and every other character
// stand as written. "AP h:mm:ss" writes "PM 2:35:07". The one reading of a
// pattern, for the stamps and for the locale's own form.
class TimePattern
{
public:
    struct Part
    {
        enum class Kind
        {
            Text,
            Hour24,
            Hour12,
            Minute,
            Second,
            DayPeriod,
            TimeZone
        };
        Kind kind = Kind::Text;
        bool padded = false; // a field of two letters: "HH", "mm"
        // What a text writes, quotes undone; a field's letters.
        std::string text;
        // The part as the pattern spells it, quotes and all.
        std::string spelling;

        bool isHour() const { return kind == Kind::Hour24 || kind == Kind::Hour12; }
    };

    TimePattern() = default;
    explicit TimePattern(std::string_view pattern);

    const std::vector<Part> &parts() const { return m_parts; }
    // The pattern as it was spelled.
    std::string spelling() const;
    // The text between the hours and the minutes where one follows the other:
    // ":" in "HH:mm", " h " in "HH 'h' mm".
    std::optional<std::string> hourMinuteSeparator() const;
    // The day period is written in capitals ("AP", "A") rather than in small
    // letters ("ap", "a"); so it is where the pattern has none.
    bool upperCaseDayPeriod() const;

    // The time of day with seconds and without a time zone, from a locale's
    // short and long patterns: the short one, its seconds put after the
    // minutes with the separator that stands between hours and minutes ("AP
    // h:mm" gives "AP h:mm:ss"); where that separator is words rather than a
    // mark ("HH 'h' mm"), the long one, less its time zone and the blanks and
    // brackets around it.
    static TimePattern withSeconds(std::string_view shortPattern, std::string_view longPattern);

private:
    std::vector<Part> m_parts;
};

} // namespace pavlune
