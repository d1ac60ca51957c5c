#include "recording/keyrecorder.h"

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

void KeyRecorder::appendRow(int keyIndex, const StampReading &stamp, std::string_view timeDiff,
                            std::string_view edge)
{
    const char letter = static_cast<char>('A' + keyIndex);
    m_rows.append({std::string_view(&letter, 1), "/", stamp.keyStamp, "\t", stamp.keyStamp, "\t",
                   timeDiff, "\t", edge, "\t", m_actions.text(keyIndex)});
    if (m_listener)
        m_listener->rowsAppended(m_rows.size() - 1, 1);
}

void KeyRecorder::finishEvent()
{
    if (m_listener)
        m_listener->keyEventHandled();
}

void KeyRecorder::keyDown(int keyCode, const LocalReading *arrival, int /*shiftState*/)
{
    if (isLetter(keyCode)) {
        const int keyIndex = keyCode - kFirstKeyCode;
        setKeyState(keyIndex, KeyState::Held);
        const StampReading stamp = readStamp(arrival);
        // Only the first press of an ON edge is recorded: a second key pressed
        // while one is held, or an auto-repeat press, records nothing.
        if (m_lastButton != "ON") {
            m_lastButton = "ON";
            appendRow(keyIndex, stamp, "0", "ON");
            m_timeDiff = TimeTexts::timerHundredths(stamp.timerText);
        }
    }
    finishEvent();
}

void KeyRecorder::keyUp(int keyCode, const LocalReading *arrival, int /*shiftState*/)
{
    if (isLetter(keyCode)) {
        const int keyIndex = keyCode - kFirstKeyCode;
        setKeyState(keyIndex, KeyState::Released);
        const StampReading stamp = readStamp(arrival);
        m_timeDiff =
            TimeTexts::holdDuration(TimeTexts::timerHundredths(stamp.timerText), m_timeDiff);
        if (m_lastButton != "OFF") {
            m_lastButton = "OFF";
            if (m_includeOffAction)
                appendRow(keyIndex, stamp, m_timeDiff, "OFF");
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

void KeyRecorder::restoreRows(const std::vector<std::string> &rows)
{
    if (rows.empty())
        return;
    const std::size_t first = m_rows.size();
    for (const std::string &row : rows)
        m_rows.append(row);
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
