#include "recording/keyrecorder.h"

#include "recording/recordrow.h"

namespace pavlune {

KeyRecorder::KeyRecorder(TimeTexts &timeTexts, const ActionTable &actions)
    : m_timeTexts(timeTexts), m_actions(actions)
{
}

void KeyRecorder::setKeyState(int keyIndex, KeyState state)
{
    m_keyStates[keyIndex] = state;
    if (m_listener)
        m_listener->keyStateChanged(keyIndex, state);
}

void KeyRecorder::appendRow(int keyIndex, const LocalReading &reading,
                            std::optional<std::int64_t> timeDiff, bool on)
{
    const char letter = static_cast<char>('A' + keyIndex);
    const std::string stamp = m_timeTexts.keyStamp(reading);
    const std::string timeDiffText = timeDiff ? std::to_string(*timeDiff) : std::string();
    RowFacts facts;
    facts.moment = momentOf(reading);
    facts.keyIndex = keyIndex;
    facts.on = on;
    facts.timeDiff = timeDiff ? std::int32_t(*timeDiff) : -1;
    m_rows.append({std::string_view(&letter, 1), "/", stamp, "\t", stamp, "\t", timeDiffText, "\t",
                   on ? "ON" : "OFF", "\t", m_actions.text(keyIndex)},
                  facts);
    if (m_listener)
        m_listener->rowsAppended(m_rows.size() - 1, 1);
}

void KeyRecorder::finishEvent()
{
    if (m_listener)
        m_listener->keyEventHandled();
}

void KeyRecorder::keyDown(int keyCode, const LocalReading &arrival)
{
    if (isLetter(keyCode)) {
        const int keyIndex = keyCode - kFirstKeyCode;
        setKeyState(keyIndex, KeyState::Held);
        // Only the first press of an ON edge is recorded: a second key pressed
        // while one is held, or an auto-repeat press, records nothing.
        if (m_lastEdge != Edge::On) {
            m_lastEdge = Edge::On;
            appendRow(keyIndex, arrival, 0, true);
            m_timeDiff = TimeTexts::hundredthsOf(arrival);
        }
    }
    finishEvent();
}

void KeyRecorder::keyUp(int keyCode, const LocalReading &arrival)
{
    if (isLetter(keyCode)) {
        const int keyIndex = keyCode - kFirstKeyCode;
        setKeyState(keyIndex, KeyState::Released);
        // Every letter release measures from the time kept, recorded or not.
        if (m_timeDiff)
            m_timeDiff = TimeTexts::holdDuration(TimeTexts::hundredthsOf(arrival), *m_timeDiff);
        if (m_lastEdge != Edge::Off) {
            m_lastEdge = Edge::Off;
            if (m_includeOffAction)
                appendRow(keyIndex, arrival, m_timeDiff, false);
        }
    }
    finishEvent();
}

void KeyRecorder::ensureHeader()
{
    if (m_rows.empty() || m_rows.row(0).empty()) {
        m_rows.append(kHeaderRow);
        if (m_listener)
            m_listener->rowsAppended(m_rows.size() - 1, 1);
    }
}

void KeyRecorder::restoreRows(const std::vector<std::string> &rows, const LocalReading &lastWritten)
{
    if (rows.empty())
        return;
    // The facts of each row, its date counted back from the last.
    std::vector<RowFacts> facts(rows.size());
    std::int64_t day = dayNumber(lastWritten.year, lastWritten.month, lastWritten.day);
    std::int64_t later = TimeTexts::hundredthsOf(lastWritten);
    for (std::size_t i = rows.size(); i-- > 0;) {
        const std::optional<RecordRow> row = RecordRow::read(rows[i]);
        if (!row)
            continue;
        const std::optional<std::int64_t> timeOfDay = m_timeTexts.hundredthsOfStamp(row->stamp);
        Moment moment = kNoMoment;
        if (timeOfDay) {
            if (*timeOfDay > later)
                --day; // before the midnight between this row and the later one
            moment = day * kHundredthsPerDay + *timeOfDay;
            later = *timeOfDay;
        }
        facts[i] = row->facts(moment);
    }
    const std::size_t first = m_rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_rows.append(rows[i], facts[i]);
    if (m_listener)
        m_listener->rowsAppended(first, rows.size());
}

void KeyRecorder::reset()
{
    for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex)
        setKeyState(keyIndex, KeyState::Idle);
    m_rows.clear();
    m_rows.append(kHeaderRow);
    if (m_listener)
        m_listener->recordReset();
}

} // namespace pavlune
