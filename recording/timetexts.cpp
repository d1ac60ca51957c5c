#include "recording/timetexts.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace pavlune {

namespace {

constexpr std::int64_t kHundredthsPerDay = 8640000;

void appendTwoDigits(std::string &text, std::int64_t value)
{
    text.push_back(static_cast<char>('0' + value / 10 % 10));
    text.push_back(static_cast<char>('0' + value % 10));
}

std::optional<std::int64_t> wholeNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

TimeTexts::TimeTexts(Clock &clock, TimeForm form) : m_clock(clock)
{
    setTimeForm(std::move(form));
}

void TimeTexts::setTimeForm(TimeForm form)
{
    m_form = std::move(form);
    m_timeParts = parseTimePattern(m_form.timePattern);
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

std::string TimeTexts::timerText(std::int64_t msecsSinceMidnight) const
{
    const std::int64_t hundredths = msecsSinceMidnight / 10;
    std::string text = std::to_string(hundredths / 100);
    text += m_form.decimalSeparator;
    appendTwoDigits(text, hundredths % 100);
    return text;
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

StampReading TimeTexts::stampReading()
{
    return stampReading(m_clock.now());
}

StampReading TimeTexts::stampReading(const LocalReading &clockReading) const
{
    const std::int64_t msecs = clockReading.msecsSinceMidnight;
    StampReading reading;
    reading.timerText = timerText(msecs);
    reading.keyStamp = timeOfDayText(msecs);
    reading.keyStamp.push_back('.');
    reading.keyStamp.append(reading.timerText, reading.timerText.size() - 2, 2);
    return reading;
}

std::string TimeTexts::timerHundredths(std::string_view timerText)
{
    if (timerText.size() < 3)
        return std::string(timerText);
    // The separator is the character before the last two; walk back over the
    // continuation bytes of a separator written with several UTF-8 bytes.
    std::size_t separator = timerText.size() - 3;
    while (separator > 0 && (static_cast<unsigned char>(timerText[separator]) & 0xC0) == 0x80)
        --separator;
    std::string text(timerText.substr(0, separator));
    text += timerText.substr(timerText.size() - 2);
    return text;
}

std::string TimeTexts::holdDuration(std::string_view releaseHundredths, std::string_view pressText)
{
    const auto release = wholeNumber(releaseHundredths);
    const auto press = wholeNumber(pressText);
    if (!release || !press)
        return {};
    std::int64_t duration = *release - *press;
    if (duration < 0)
        duration += kHundredthsPerDay;
    return std::to_string(duration);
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
