// SPDX-License-Identifier: MIT
#include "recording/timepattern.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace pavlune {

namespace {

using Kind = TimePattern::Part::Kind;

// Blanks in UTF-8: those of ASCII and the no-break ones.
constexpr std::string_view kNoBreakBlanks[] = {"\u00A0", "\u202F"};
constexpr std::string_view kBlanks[] = {" ",  "\t",     "\n",     "\r",    "\v",
                                        "\f", "\u00A0", "\u202F", "\u3000"};
// What stands around a time zone: "HH:mm:ss (t)", "HH:mm:ss [t]".
constexpr std::string_view kAroundZone[] = {" ", "(", ")", "[", "]", "\u00A0", "\u202F"};

// Takes the texts off the front or the back of a spelling, as long as one of
// them stands there.
void trim(std::string &spelling, std::span<const std::string_view> texts, bool front, bool back)
{
    const auto trimmedOne = [&] {
        for (const std::string_view text : texts) {
            if (front && spelling.starts_with(text)) {
                spelling.erase(0, text.size());
                return true;
            }
            if (back && spelling.ends_with(text)) {
                spelling.erase(spelling.size() - text.size());
                return true;
            }
        }
        return false;
    };
    while (trimmedOne()) {
    }
}

// Words rather than a mark: a letter of any script. Every character beyond
// ASCII counts as one but for the no-break blanks, which separators use.
bool holdsWords(std::string_view text)
{
    while (!text.empty()) {
        const auto blank =
            std::find_if(std::begin(kNoBreakBlanks), std::end(kNoBreakBlanks),
                         [text](std::string_view noBreak) { return text.starts_with(noBreak); });
        if (blank != std::end(kNoBreakBlanks)) {
            text.remove_prefix(blank->size());
            continue;
        }
        const char c = text.front();
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
            static_cast<unsigned char>(c) >= 0x80)
            return true;
        text.remove_prefix(1);
    }
    return false;
}

// The first part that meets the test, or -1.
template <typename Test>
std::ptrdiff_t firstWhere(const std::vector<TimePattern::Part> &parts, Test test)
{
    const auto found = std::find_if(parts.begin(), parts.end(), test);
    return found == parts.end() ? -1 : found - parts.begin();
}

std::ptrdiff_t firstOf(const std::vector<TimePattern::Part> &parts, Kind kind)
{
    return firstWhere(parts, [kind](const TimePattern::Part &part) { return part.kind == kind; });
}

std::ptrdiff_t firstHour(const std::vector<TimePattern::Part> &parts)
{
    return firstWhere(parts, [](const TimePattern::Part &part) { return part.isHour(); });
}

std::string spellingOf(std::span<const TimePattern::Part> parts)
{
    std::string spelling;
    for (const TimePattern::Part &part : parts)
        spelling += part.spelling;
    return spelling;
}

} // namespace

TimePattern::TimePattern(std::string_view pattern)
{
    const auto appendText = [this](std::string_view text, std::string_view spelling) {
        if (m_parts.empty() || m_parts.back().kind != Kind::Text)
            m_parts.push_back({Kind::Text, false, {}, {}});
        m_parts.back().text += text;
        m_parts.back().spelling += spelling;
    };
    bool dayPeriod = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            // Two quotes stand for one, within quoted text or outside it.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                appendText("'", "''");
                i += 2;
                continue;
            }
            std::string text;
            std::size_t end = i + 1;
            while (end < pattern.size()) {
                if (pattern[end] == '\'') {
                    if (end + 1 < pattern.size() && pattern[end + 1] == '\'') {
                        text += '\'';
                        end += 2;
                        continue;
                    }
                    ++end; // the closing quote
                    break;
                }
                text += pattern[end++];
            }
            appendText(text, pattern.substr(i, end - i));
            i = end;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        Kind kind = Kind::Text;
        switch (c) {
        case 'H':
            kind = Kind::Hour24;
            break;
        case 'h':
            kind = Kind::Hour12;
            break;
        case 'm':
            kind = Kind::Minute;
            break;
        case 's':
            kind = Kind::Second;
            break;
        case 't':
            kind = Kind::TimeZone;
            break;
        case 'A':
        case 'a':
            // "AP" and "ap" are one field, as "A" and "a" are.
            kind = Kind::DayPeriod;
            run =
                i + 1 < pattern.size() && (pattern[i + 1] == 'P' || pattern[i + 1] == 'p') ? 2 : 1;
            dayPeriod = true;
            break;
        default:
            break;
        }
        const std::string_view letters = pattern.substr(i, run);
        if (kind == Kind::Text)
            appendText(letters, letters);
        else
            m_parts.push_back({kind, run >= 2, std::string(letters), std::string(letters)});
        i += run;
    }
    // Without a day period, h counts the hours of 24 as H does.
    if (!dayPeriod) {
        for (Part &part : m_parts) {
            if (part.kind == Kind::Hour12)
                part.kind = Kind::Hour24;
        }
    }
}

std::string TimePattern::spelling() const
{
    return spellingOf(m_parts);
}

std::optional<std::string> TimePattern::hourMinuteSeparator() const
{
    const std::ptrdiff_t hour = firstHour(m_parts);
    if (hour < 0 || std::size_t(hour) + 2 >= m_parts.size() ||
        m_parts[std::size_t(hour) + 1].kind != Kind::Text ||
        m_parts[std::size_t(hour) + 2].kind != Kind::Minute)
        return std::nullopt;
    return m_parts[std::size_t(hour) + 1].text;
}

bool TimePattern::upperCaseDayPeriod() const
{
    const std::ptrdiff_t dayPeriod = firstOf(m_parts, Kind::DayPeriod);
    return dayPeriod < 0 || m_parts[std::size_t(dayPeriod)].text[0] == 'A';
}

TimePattern TimePattern::withSeconds(std::string_view shortPattern, std::string_view longPattern)
{
    const TimePattern shortForm(shortPattern);
    std::vector<Part> parts = shortForm.m_parts;
    const std::optional<std::string> separator = shortForm.hourMinuteSeparator();
    const bool hasSeconds = firstOf(parts, Kind::Second) >= 0;
    if (!hasSeconds && (!separator || separator->empty() || holdsWords(*separator))) {
        parts = TimePattern(longPattern).m_parts;
        const std::ptrdiff_t zone = firstOf(parts, Kind::TimeZone);
        if (zone >= 0) {
            parts.erase(parts.begin() + zone);
            const auto at = std::size_t(zone);
            if (at > 0 && parts[at - 1].kind == Kind::Text)
                trim(parts[at - 1].spelling, kAroundZone, false, true);
            if (at < parts.size() && parts[at].kind == Kind::Text)
                trim(parts[at].spelling, kAroundZone, true, false);
            // What stood on both sides keeps a blank between.
            if (!spellingOf({parts.data(), at}).empty() &&
                !spellingOf({parts.data() + at, parts.size() - at}).empty())
                parts.insert(parts.begin() + zone, Part{Kind::Text, false, " ", " "});
        }
    } else if (!hasSeconds) {
        // The seconds after the minutes, as padded as they are.
        const auto minute = std::size_t(firstHour(parts)) + 2;
        const std::string letters = parts[minute].padded ? "ss" : "s";
        parts.insert(
            parts.begin() + std::ptrdiff_t(minute) + 1,
            {parts[minute - 1], Part{Kind::Second, parts[minute].padded, letters, letters}});
    }
    // Read again, so that the parts trimmed say what their spellings do.
    std::string spelling = spellingOf(parts);
    trim(spelling, kBlanks, true, true);
    return TimePattern(spelling);
}

} // namespace pavlune
