// SPDX-License-Identifier: MIT
#pragma once

#include "recording/moment.h"

#include <QByteArray>
#include <QString>

namespace pavlune {

class RecordList;
class SessionSummary;

// "2026-12-13T14:35:07.45": ISO 8601 local date and time with hundredths; an
// empty text for an unknown moment.
QString isoLocalText(Moment moment);

// "12.30": hundredths as seconds with two decimals, as the export and the
// Summary window write durations.
QString secondsText(std::int64_t hundredths);

// The header row of the export.
inline constexpr char kBoutTableHeader[] = "key,action,start,end,duration_seconds";

// The bouts of the record as a table that spreadsheets, pandas and R read
// without help: CSV as RFC 4180 has it (UTF-8, commas, fields in double
// quotes where they hold a comma, a quote or a line break, each record ended
// by CR LF), a header row, then one row a bout: the ON row's key and action,
// its start and end, and the hold in seconds with two decimals. A bout
// without its OFF row has an empty end and duration.
QByteArray boutTable(const RecordList &rows, const SessionSummary &summary);

// Writes boutTable() to the file safely; an empty text, or why it failed.
[[nodiscard]] QString exportBouts(const QString &path, const RecordList &rows,
                                  const SessionSummary &summary);

} // namespace pavlune
