// SPDX-License-Identifier: MIT
#pragma once

#include "recording/recordlist.h"

#include <optional>
#include <string_view>

namespace pavlune {

// What a record row says, read from its text.
struct RecordRow
{
    int keyIndex = 0; // 0 to 25 for A to Z
    // The time of day, as the row shows it: "14:35:07.45".
    std::string_view stamp;
    bool on = false; // an ON row, else an OFF row
    // The hold in hundredths an OFF row gives (0 on ON rows); none where the
    // row leaves it empty.
    std::optional<std::int64_t> timeDiff;
    std::string_view action;

    // The row's parts, or nothing for the header and text that is no row.
    static std::optional<RecordRow> read(std::string_view row);

    // The row's facts, but for its moment, which its text does not hold whole.
    RowFacts facts(Moment moment) const;
};

} // namespace pavlune
