// SPDX-License-Identifier: MIT
#include "recording/timetexts.h"

namespace pavlune {

namespace {

using Kind = TimePattern::Part::Kind;

// Writes only the value's last two decimal digits: 7 gives "07", 113 gives "13".
void appendTwoDigits(std::string &text, std::int64_t value)
{
    text.push_back(static_cast<char>('0' + value / 10 % 10));
    text.push_back(static_cast<char>('0' + value % 10));
}

} // namespace

// Hours are not wrapped at 24, and finer parts are dropped by integer division. For example,
// 5250745 gives seconds 52507, so "14:35:07.45" with Hundredths and "14:35" with Minutes.
std::string clockText(std::int64_t hundredthsSinceMidnight, ClockDetail detail)
{
    const std::int64_t seconds = hundredthsSinceMidnight / 100;
    std::string text;
    appendTwoDigits(text, seconds / 3600);
    text.push_back(':');
    appendTwoDigits(text, seconds / 60 % 60);
    // Both Seconds and Hundredths write the seconds, so Hundredths always has them before its full
    // stop.
    if (detail != ClockDetail::Minutes) {
        text.push_back(':');
        appendTwoDigits(text, seconds % 60);
    }
    if (detail == ClockDetail::Hundredths) {
        text.push_back('.');
        appendTwoDigits(text, hundredthsSinceMidnight % 100);
    }
    return text;
}

TimeTexts::TimeTexts(Clock &clock, TimeForm form)
    : m_clock(clock), m_form(std::move(form)), m_timePattern(m_form.timePattern)
{
}

// Walks the parts read once from the form's pattern and writes each field from one msecs value,
// with the hour wrapped at 24. At 52507450 ms, "AP h:mm:ss" gives "PM 2:35:07".
std::string TimeTexts::timeOfDayText(std::int64_t msecsSinceMidnight) const
{
    const std::int64_t seconds = msecsSinceMidnight / 1000;
    const std::int64_t hour = seconds / 3600 % 24;
    const auto appendNumber = [](std::string &text, std::int64_t value, bool padded) {
        // An unpadded field takes one digit below 10 and two from 10 up, so "h" writes 2 and 11 as
        // "2" and "11".
        if (padded || value >= 10)
            appendTwoDigits(text, value);
        else
            text.push_back(static_cast<char>('0' + value));
    };
    std::string text;
    for (const TimePattern::Part &part : m_timePattern.parts()) {
        switch (part.kind) {
        case Kind::Text:
        case Kind::TimeZone: // which stamps leave out: it stands as its letters
            text += part.text;
            break;
        case Kind::Hour24:
            appendNumber(text, hour, part.padded);
            break;
        case Kind::Hour12:
            // Hours 0 and 12 both show as 12, so midnight is "12" with the AM text.
            appendNumber(text, hour % 12 == 0 ? 12 : hour % 12, part.padded);
            break;
        case Kind::Minute:
            appendNumber(text, seconds / 60 % 60, part.padded);
            break;
        case Kind::Second:
            appendNumber(text, seconds % 60, part.padded);
            break;
        case Kind::DayPeriod:
            text += hour >= 12 ? m_form.pmText : m_form.amText;
            break;
        }
    }
    return text;
}

// Undoes keyStamp: it reads ".dd" off the end, then matches each part of the pattern in order
// against the front of the rest. Any part that fails, or any text left over, gives nothing.
std::optional<std::int64_t> TimeTexts::hundredthsOfStamp(std::string_view stamp) const
{
    // The time of day, a full stop and two digits of hundredths.
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (stamp.size() < 4 || stamp[stamp.size() - 3] != '.' || !isDigit(stamp[stamp.size() - 2]) ||
        !isDigit(stamp.back()))
        return std::nullopt;
    const std::int64_t hundredths = (stamp[stamp.size() - 2] - '0') * 10 + (stamp.back() - '0');
    std::string_view text = stamp.substr(0, stamp.size() - 3);

    // One or two digits; two where the field is padded.
    const auto readNumber = [&](bool padded) -> std::optional<std::int64_t> {
        std::size_t length = 0;
        // Reads digits greedily, up to two. Two fields with no text between them, such as "HHmm",
        // read "1435" as 14 and 35.
        while (length < 2 && length < text.size() && isDigit(text[length]))
            ++length;
        if (length == 0 || (padded && length < 2))
            return std::nullopt;
        std::int64_t value = 0;
        for (std::size_t i = 0; i < length; ++i)
            value = value * 10 + (text[i] - '0');
        text.remove_prefix(length);
        return value;
    };
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    bool twelveHour = false;
    bool pm = false;
    for (const TimePattern::Part &part : m_timePattern.parts()) {
        std::optional<std::int64_t> number;
        switch (part.kind) {
        case Kind::Text:
        case Kind::TimeZone:
            if (!text.starts_with(part.text))
                return std::nullopt;
            text.remove_prefix(part.text.size());
            continue;
        case Kind::DayPeriod:
            // The longer text first, should one begin the other.
            if (m_form.pmText.size() >= m_form.amText.size() && !m_form.pmText.empty() &&
                text.starts_with(m_form.pmText)) {
                pm = true;
                text.remove_prefix(m_form.pmText.size());
            } else if (text.starts_with(m_form.amText)) {
                text.remove_prefix(m_form.amText.size());
            } else if (!m_form.pmText.empty() && text.starts_with(m_form.pmText)) {
                pm = true;
                text.remove_prefix(m_form.pmText.size());
            } else {
                return std::nullopt;
            }
            continue;
        case Kind::Hour24:
        case Kind::Hour12:
        case Kind::Minute:
        case Kind::Second:
            number = readNumber(part.padded);
            break;
        }
        if (!number)
            return std::nullopt;
        switch (part.kind) {
        case Kind::Hour24:
            hour = *number;
            break;
        case Kind::Hour12:
            hour = *number;
            twelveHour = true;
            break;
        case Kind::Minute:
            minute = *number;
            break;
        // Only Second reaches here, since the text, time zone and day period parts continue the
        // loop.
        default:
            second = *number;
            break;
        }
    }
    if (!text.empty())
        return std::nullopt;
    // Maps 12 AM to 0, 12 PM to 12 and 1 PM to 13. The day period does not change an hour read on
    // the 24-hour clock.
    if (twelveHour) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // For 14:35:07.45: ((14*60+35)*60+7)*100+45 = 5250745, the same value hundredthsOf gives.
    return ((hour * 60 + minute) * 60 + second) * 100 + hundredths;
}

std::string TimeTexts::keyStamp(const LocalReading &reading) const
{
    std::string stamp = timeOfDayText(reading.msecsSinceMidnight);
    stamp.push_back('.');
    // Both the time and the hundredths come from one reading, and %100 keeps just the fraction of
    // the second: 5250745 gives "45".
    appendTwoDigits(stamp, hundredthsOf(reading) % 100);
    return stamp;
}

std::string TimeTexts::recordFileId()
{
    // The clock is read once, so the date and time in the id belong to the same instant.
    const LocalReading reading = m_clock.now();
    const std::int64_t seconds = reading.msecsSinceMidnight / 1000;
    std::string id;
    id.reserve(12);
    appendTwoDigits(id, reading.year % 100);
    appendTwoDigits(id, reading.month);
    appendTwoDigits(id, reading.day);
    appendTwoDigits(id, seconds / 3600 % 24);
    appendTwoDigits(id, seconds / 60 % 60);
    appendTwoDigits(id, seconds % 60);
    return id;
}

// Only the separator comes from the locale. The hour is always padded on the 12-hour clock with
// English AM and PM, so 00:05 gives "12:05 AM".
std::string TimeTexts::saveTimeText()
{
    const std::int64_t seconds = m_clock.now().msecsSinceMidnight / 1000;
    const std::int64_t hour = seconds / 3600 % 24;
    std::string text;
    appendTwoDigits(text, hour % 12 == 0 ? 12 : hour % 12);
    text += m_form.timeSeparator;
    appendTwoDigits(text, seconds / 60 % 60);
    text += hour >= 12 ? " PM" : " AM";
    return text;
}

} // namespace pavlune
