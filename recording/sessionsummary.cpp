// SPDX-License-Identifier: MIT
#include "recording/sessionsummary.h"

#include <algorithm>

namespace pavlune {

void SessionSummary::update(const RecordList &rows)
{
    rows.forEachFacts(m_rowsRead,
                      [this](std::size_t index, const RowFacts &row) { readRow(index, row); });
    m_rowsRead = rows.size();
}

void SessionSummary::readRow(std::size_t index, const RowFacts &row)
{
    if (!row.isRow())
        return;
    const Moment moment = row.moment;
    if (moment == kNoMoment && m_rowsWithoutMoment++ == 0)
        m_firstRowWithoutMoment = static_cast<std::uint32_t>(index);
    if (moment != kNoMoment) {
        if (m_firstMoment == kNoMoment || moment < m_firstMoment)
            m_firstMoment = moment;
        if (m_lastMoment == kNoMoment || moment > m_lastMoment)
            m_lastMoment = moment;
    }
    const auto rowIndex = static_cast<std::uint32_t>(index);
    KeyFigures &rowFigures = m_figures[std::size_t(row.keyIndex)];
    ++rowFigures.rows;
    rowFigures.lastRow = rowIndex;
    std::optional<std::uint32_t> &open = m_openBouts[std::size_t(row.keyIndex)];
    if (row.on) {
        // An earlier bout of the key whose OFF row never came stays without an end.
        if (open) {
            const Bout &unended = m_bouts[*open];
            m_coverage.addMark(unended.keyIndex, unended.start);
        }
        Bout bout;
        bout.onRow = rowIndex;
        bout.start = moment;
        bout.keyIndex = static_cast<std::uint8_t>(row.keyIndex);
        open = static_cast<std::uint32_t>(m_bouts.size());
        m_bouts.push_back(bout);
        ++rowFigures.bouts;
    } else if (open) {
        Bout &bout = m_bouts[*open];
        open.reset();
        bout.offRow = rowIndex;
        bout.end = moment;
        // The record keeps no TimeDiff past kLongestTimeDiff: such a bout's
        // hold is unknown, as is one whose OFF row gives none.
        if (row.timeDiff >= 0) {
            bout.hold = row.timeDiff;
            KeyFigures &figures = m_figures[bout.keyIndex];
            ++figures.timedBouts;
            figures.totalHold += bout.hold;
            figures.longestHold = std::max<std::int64_t>(figures.longestHold, bout.hold);
        }
        m_coverage.addBar(bout.keyIndex, bout.start, bout.end);
    }
    // Rows from before the timeline's origin (restored after later ones) move
    // it: the bouts are placed again.
    if (moment != kNoMoment && m_coverage.origin() != kNoMoment && moment < m_coverage.origin())
        rebuildCoverage();
}

void SessionSummary::rebuildCoverage()
{
    m_coverage.reset(m_firstMoment);
    for (std::size_t i = 0; i < m_bouts.size(); ++i) {
        const Bout &bout = m_bouts[i];
        const auto &open = m_openBouts[bout.keyIndex];
        if (open && *open == i)
            continue;
        if (bout.offRow == Bout::kNoRow)
            m_coverage.addMark(bout.keyIndex, bout.start);
        else
            m_coverage.addBar(bout.keyIndex, bout.start, bout.end);
    }
}

void SessionSummary::reserveFor(std::size_t rowCount)
{
    // A bout takes two rows, an ON and an OFF.
    m_bouts.reserve(m_bouts.size() + rowCount / 2 + 1);
}

void SessionSummary::clear()
{
    // The bouts' room is kept: a summary read again fills it again.
    std::vector<Bout> bouts = std::move(m_bouts);
    bouts.clear();
    *this = SessionSummary();
    m_bouts = std::move(bouts);
}

std::vector<int> SessionSummary::keysWithRows() const
{
    std::vector<int> keys;
    for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex) {
        if (m_figures[std::size_t(keyIndex)].rows > 0)
            keys.push_back(keyIndex);
    }
    return keys;
}

} // namespace pavlune
