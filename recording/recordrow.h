// SPDX-License-Identifier: MIT
#pragma once

#include "recording/recordlist.h"

#include <optional>
#include <string>
#include <string_view>

namespace pavlune {

// A record row and its text, "A/<stamp>\t<stamp>\t<TimeDiff>\t<ON|OFF>\t<action>":
// the one place that writes it and reads it back, so that a row read from a
// saved record or a journal says what the recorder wrote.
struct RecordRow
{
    // The first row of every record, and of every saved record file.
    static constexpr std::string_view kHeader = "Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction";

    int keyIndex = 0; // 0 to 25 for A to Z
    // The time of day, as the row shows it: "14:35:07.45".
    std::string_view stamp;
    bool on = false; // an ON row, else an OFF row
    // The hold in hundredths an OFF row gives (0 on ON rows); none where the
    // row leaves it empty.
    std::optional<std::int64_t> timeDiff;
    std::string_view action;

    // The row's parts, or nothing for the header and text that is no row. The
    // parts look into the text read.
    static std::optional<RecordRow> read(std::string_view row);

    // The row's text, which read() gives back as it was.
    std::string text() const;
    // Appends the row's text to the record, with its facts at that moment.
    void appendTo(RecordList &rows, Moment moment) const;

    // The row's facts, but for its moment, which its text does not hold whole.
    RowFacts facts(Moment moment) const;
};

} // namespace pavlune
