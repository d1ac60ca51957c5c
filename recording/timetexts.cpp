#include "recording/timetexts.h"

namespace pavlune {

namespace {

constexpr std::int64_t kHundredthsPerDay = 8640000;

void appendTwoDigits(std::string &text, std::int64_t value)
{
    text.push_back(static_cast<char>('0' + value / 10 % 10));
    text.push_back(static_cast<char>('0' + value % 10));
}

} // namespace

TimeTexts::TimeTexts(Clock &clock, TimeForm form)
    : m_clock(clock), m_form(std::move(form)), m_timeParts(parseTimePattern(m_form.timePattern))
{
}

std::vector<TimeTexts::TimePart> TimeTexts::parseTimePattern(std::string_view pattern)
{
    using Kind = TimePart::Kind;
    std::vector<TimePart> parts;
    const auto appendText = [&parts](std::string_view text) {
        if (parts.empty() || parts.back().kind != Kind::Text)
            parts.push_back({Kind::Text, false, {}});
        parts.back().text += text;
    };
    bool dayPeriod = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            // Quoted text; two quotes stand for one.
            const std::size_t close = pattern.find('\'', i + 1);
            if (close == i + 1) {
                appendText("'");
                i += 2;
                continue;
            }
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            appendText(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        const bool padded = run >= 2;
        switch (c) {
        case 'H':
            parts.push_back({Kind::Hour24, padded, {}});
            break;
        case 'h':
            parts.push_back({Kind::Hour12, padded, {}});
            break;
        case 'm':
            parts.push_back({Kind::Minute, padded, {}});
            break;
        case 's':
            parts.push_back({Kind::Second, padded, {}});
            break;
        case 'A':
        case 'a':
            // "AP" and "ap" are one field, as "A" and "a" are.
            run = 1;
            if (i + 1 < pattern.size() && (pattern[i + 1] == 'P' || pattern[i + 1] == 'p'))
                run = 2;
            parts.push_back({Kind::DayPeriod, false, {}});
            dayPeriod = true;
            break;
        default:
            appendText(pattern.substr(i, run));
            break;
        }
        i += run;
    }
    // Without a day period, h counts the hours of 24 as H does.
    if (!dayPeriod) {
        for (TimePart &part : parts) {
            if (part.kind == Kind::Hour12)
                part.kind = Kind::Hour24;
        }
    }
    return parts;
}

std::string TimeTexts::timeOfDayText(std::int64_t msecsSinceMidnight) const
{
    const std::int64_t seconds = msecsSinceMidnight / 1000;
    const std::int64_t hour = seconds / 3600 % 24;
    const auto appendNumber = [](std::string &text, std::int64_t value, bool padded) {
        if (padded || value >= 10)
            appendTwoDigits(text, value);
        else
            text.push_back(static_cast<char>('0' + value));
    };
    std::string text;
    for (const TimePart &part : m_timeParts) {
        switch (part.kind) {
        case TimePart::Kind::Text:
            text += part.text;
            break;
        case TimePart::Kind::Hour24:
            appendNumber(text, hour, part.padded);
            break;
        case TimePart::Kind::Hour12:
            appendNumber(text, hour % 12 == 0 ? 12 : hour % 12, part.padded);
            break;
        case TimePart::Kind::Minute:
            appendNumber(text, seconds / 60 % 60, part.padded);
            break;
        case TimePart::Kind::Second:
            appendNumber(text, seconds % 60, part.padded);
            break;
        case TimePart::Kind::DayPeriod:
            text += hour >= 12 ? m_form.pmText : m_form.amText;
            break;
        }
    }
    return text;
}

std::string TimeTexts::keyStamp(const LocalReading &reading) const
{
    std::string stamp = timeOfDayText(reading.msecsSinceMidnight);
    stamp.push_back('.');
    appendTwoDigits(stamp, hundredthsOf(reading) % 100);
    return stamp;
}

std::int64_t TimeTexts::holdDuration(std::int64_t release, std::int64_t press)
{
    const std::int64_t duration = release - press;
    return duration < 0 ? duration + kHundredthsPerDay : duration;
}

std::string TimeTexts::recordFileId()
{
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
