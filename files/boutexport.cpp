// SPDX-License-Identifier: MIT
#include "files/boutexport.h"

#include "files/savefile.h"
#include "recording/recordlist.h"
#include "recording/sessionsummary.h"
#include "recording/timetexts.h"

namespace pavlune {

namespace {

// Quotes a field only when it holds a comma, quote, CR or LF, and doubles each quote inside it:
// a"b,c becomes "a""b,c".
void appendField(QByteArray &out, QByteArrayView field)
{
    const bool quoted =
        field.contains(',') || field.contains('"') || field.contains('\r') || field.contains('\n');
    if (!quoted) {
        out.append(field);
        return;
    }
    out.append('"');
    for (const char c : field) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

} // namespace

// Year is padded to 4 digits, month and day to 2, and the clock text with hundredths follows the
// "T".
QString isoLocalText(Moment moment)
{
    if (moment == kNoMoment)
        return {};
    const MomentParts parts = partsOf(moment);
    return QStringLiteral("%1-%2-%3T%4")
        .arg(parts.year, 4, 10, QLatin1Char('0'))
        .arg(parts.month, 2, 10, QLatin1Char('0'))
        .arg(parts.day, 2, 10, QLatin1Char('0'))
        .arg(QString::fromStdString(
            clockText(parts.hundredthsSinceMidnight, ClockDetail::Hundredths)));
}

// Splits by 100 with the hundredths zero-padded: 1230 gives "12.30" and 5 gives "0.05".
QString secondsText(std::int64_t hundredths)
{
    return QStringLiteral("%1.%2")
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QByteArray boutTable(const RecordList &rows, const SessionSummary &summary)
{
    QByteArray out;
    appendLine(out, std::string_view(kBoutTableHeader));
    for (const Bout &bout : summary.bouts()) {
        // The action is taken by reading the bout's ON row again. If that row does not parse, the
        // action field is left empty.
        const std::optional<RecordRow> on = RecordRow::read(rows.row(bout.onRow));
        out.append(char('A' + bout.keyIndex));
        out.append(',');
        appendField(out, on ? QByteArrayView(on->action.data(), qsizetype(on->action.size()))
                            : QByteArrayView());
        out.append(',');
        out.append(isoLocalText(bout.start).toLatin1());
        out.append(',');
        // The end field is left empty whenever the OFF row is missing, whatever bout.end holds.
        out.append(isoLocalText(bout.offRow == Bout::kNoRow ? kNoMoment : bout.end).toLatin1());
        out.append(',');
        // The duration field stays empty unless the bout has a hold.
        if (bout.hasHold())
            out.append(secondsText(bout.hold).toLatin1());
        out.append("\r\n");
    }
    return out;
}

QString exportBouts(const QString &path, const RecordList &rows, const SessionSummary &summary)
{
    return writeFileSafely(path, boutTable(rows, summary));
}

} // namespace pavlune
