// SPDX-License-Identifier: MIT
#include "recording/recordrow.h"

#include <algorithm>

namespace pavlune {

std::optional<RecordRow> RecordRow::read(std::string_view row)
{
    // "A/<stamp>\t<stamp>\t<TimeDiff>\t<ON|OFF>\t<action>"
    if (row.size() < 2 || row[0] < 'A' || row[0] > 'Z' || row[1] != '/')
        return std::nullopt;
    RecordRow fields;
    fields.keyIndex = row[0] - 'A';
    std::size_t tab = row.find('\t');
    if (tab == std::string_view::npos)
        return std::nullopt;
    fields.stamp = row.substr(2, tab - 2);
    tab = row.find('\t', tab + 1);
    if (tab == std::string_view::npos)
        return std::nullopt;
    const std::size_t diffStart = tab + 1;
    const std::size_t diffEnd = row.find('\t', diffStart);
    if (diffEnd == std::string_view::npos)
        return std::nullopt;
    const std::size_t edgeEnd = std::min(row.find('\t', diffEnd + 1), row.size());
    const std::string_view edge = row.substr(diffEnd + 1, edgeEnd - diffEnd - 1);
    if (edge == "ON")
        fields.on = true;
    else if (edge != "OFF")
        return std::nullopt;
    const std::string_view diff = row.substr(diffStart, diffEnd - diffStart);
    if (!diff.empty() && diff.size() <= 12) {
        std::int64_t value = 0;
        bool digits = true;
        for (const char c : diff) {
            digits = digits && c >= '0' && c <= '9';
            value = value * 10 + (c - '0');
        }
        if (digits)
            fields.timeDiff = value;
    }
    fields.action = edgeEnd < row.size() ? row.substr(edgeEnd + 1) : std::string_view();
    return fields;
}

RowFacts RecordRow::facts(Moment moment) const
{
    RowFacts facts;
    facts.moment = moment;
    facts.keyIndex = keyIndex;
    facts.on = on;
    facts.timeDiff = timeDiff && *timeDiff < (std::int64_t{1} << 31) ? std::int32_t(*timeDiff) : -1;
    return facts;
}

} // namespace pavlune
