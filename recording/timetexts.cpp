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

TimeTexts::TimeTexts(Clock &clock, TimeForm form) : m_clock(clock), m_form(std::move(form)) {}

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
    std::int64_t hour = seconds / 3600 % 24;
    const bool afternoon = hour >= 12;
    if (m_form.twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    std::string text;
    if (m_form.padHour || hour >= 10)
        appendTwoDigits(text, hour);
    else
        text.push_back(static_cast<char>('0' + hour));
    text += m_form.timeSeparator;
    appendTwoDigits(text, seconds / 60 % 60);
    text += m_form.timeSeparator;
    appendTwoDigits(text, seconds % 60);
    if (m_form.twelveHour) {
        text.push_back(' ');
        text += afternoon ? m_form.pmText : m_form.amText;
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
