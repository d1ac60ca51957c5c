#include "recording/sessionsummary.h"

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

void SessionSummary::update(const RecordList &rows)
{
    for (; m_rowsRead < rows.size(); ++m_rowsRead) {
        const std::optional<RecordRow> row = RecordRow::read(rows.row(m_rowsRead));
        if (!row)
            continue;
        const Moment moment = rows.moment(m_rowsRead);
        if (moment != kNoMoment) {
            if (m_firstMoment == kNoMoment || moment < m_firstMoment)
                m_firstMoment = moment;
            if (m_lastMoment == kNoMoment || moment > m_lastMoment)
                m_lastMoment = moment;
        }
        const auto rowIndex = static_cast<std::uint32_t>(m_rowsRead);
        ++m_figures[row->keyIndex].rows;
        m_figures[row->keyIndex].lastRow = rowIndex;
        if (row->on) {
            // An earlier bout whose OFF row never came stays without an end.
            Bout bout;
            bout.onRow = rowIndex;
            bout.start = moment;
            bout.keyIndex = static_cast<std::uint8_t>(row->keyIndex);
            m_openBout = static_cast<std::uint32_t>(m_bouts.size());
            m_keyBouts[row->keyIndex].push_back(*m_openBout);
            m_bouts.push_back(bout);
            KeyFigures &figures = m_figures[row->keyIndex];
            ++figures.bouts;
        } else if (m_openBout) {
            Bout &bout = m_bouts[*m_openBout];
            m_openBout.reset();
            bout.offRow = rowIndex;
            bout.end = moment;
            // A hold beyond what a row can give (a day) is no hold.
            if (row->timeDiff && *row->timeDiff <= kHundredthsPerDay) {
                bout.hold = static_cast<std::int32_t>(*row->timeDiff);
                KeyFigures &figures = m_figures[bout.keyIndex];
                ++figures.timedBouts;
                figures.totalHold += bout.hold;
                figures.longestHold = std::max<std::int64_t>(figures.longestHold, bout.hold);
            }
        }
    }
}

void SessionSummary::reserveFor(std::size_t rowCount)
{
    // A bout takes two rows, an ON and an OFF.
    m_bouts.reserve(m_bouts.size() + rowCount / 2 + 1);
}

void SessionSummary::clear()
{
    *this = SessionSummary();
}

std::vector<int> SessionSummary::keysWithRows() const
{
    std::vector<int> keys;
    for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex) {
        if (m_figures[keyIndex].rows > 0)
            keys.push_back(keyIndex);
    }
    return keys;
}

} // namespace pavlune
