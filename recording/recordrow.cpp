// SPDX-License-Identifier: MIT
#include "recording/recordrow.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>

namespace pavlune {

namespace {

constexpr std::string_view kOn = "ON";
constexpr std::string_view kOff = "OFF";

// Hands the row's text to write in its parts, in order: the row is laid out
// here and nowhere else.
template <typename Write> void writeParts(const RecordRow &row, Write write)
{
    const char letter = static_cast<char>('A' + row.keyIndex);
    // An empty TimeDiff where the row gives none.
    char digits[std::numeric_limits<std::int64_t>::digits10 + 2];
    std::size_t digitCount = 0;
    if (row.timeDiff)
        digitCount =
            std::size_t(std::to_chars(digits, std::end(digits), *row.timeDiff).ptr - digits);
    write({std::string_view(&letter, 1), "/", row.stamp, "\t", row.stamp, "\t",
           std::string_view(digits, digitCount), "\t", row.on ? kOn : kOff, "\t", row.action});
}

} // namespace

std::optional<RecordRow> RecordRow::read(std::string_view row)
{
    if (row.size() < 2 || row[0] < 'A' || row[0] > 'Z' || row[1] != '/')
        return std::nullopt;
    RecordRow fields;
    fields.keyIndex = row[0] - 'A';
    std::size_t tab = row.find('\t');
    if (tab == std::string_view::npos)
        return std::nullopt;
    fields.stamp = row.substr(2, tab - 2);
    // The second stamp is the first again; it is not read.
    tab = row.find('\t', tab + 1);
    if (tab == std::string_view::npos)
        return std::nullopt;
    const std::size_t diffStart = tab + 1;
    const std::size_t diffEnd = row.find('\t', diffStart);
    if (diffEnd == std::string_view::npos)
        return std::nullopt;
    const std::size_t edgeEnd = std::min(row.find('\t', diffEnd + 1), row.size());
    const std::string_view edge = row.substr(diffEnd + 1, edgeEnd - diffEnd - 1);
    if (edge == kOn)
        fields.on = true;
    else if (edge != kOff)
        return std::nullopt;
    // A TimeDiff of digits only; one that is too long to be a number leaves
    // the row without one, as an empty one does.
    const std::string_view diff = row.substr(diffStart, diffEnd - diffStart);
    std::int64_t value = 0;
    if (!diff.empty() && diff[0] >= '0' && diff[0] <= '9') {
        const auto [end, error] = std::from_chars(diff.data(), diff.data() + diff.size(), value);
        if (error == std::errc() && end == diff.data() + diff.size())
            fields.timeDiff = value;
    }
    fields.action = edgeEnd < row.size() ? row.substr(edgeEnd + 1) : std::string_view();
    return fields;
}

std::string RecordRow::text() const
{
    std::string text;
    writeParts(*this, [&text](std::initializer_list<std::string_view> parts) {
        for (const std::string_view part : parts)
            text += part;
    });
    return text;
}

void RecordRow::appendTo(RecordList &rows, Moment moment) const
{
    writeParts(*this, [&](std::initializer_list<std::string_view> parts) {
        rows.append(parts, facts(moment));
    });
}

RowFacts RecordRow::facts(Moment moment) const
{
    RowFacts facts;
    facts.moment = moment;
    facts.keyIndex = keyIndex;
    facts.on = on;
    facts.timeDiff = RowFacts::keptTimeDiff(timeDiff);
    return facts;
}

} // namespace pavlune
