// SPDX-License-Identifier: MIT
#include "recording/keyrecorder.h"

#include "recording/recordrow.h"

#include <algorithm>

namespace pavlune {

KeyRecorder::KeyRecorder(TimeTexts &timeTexts, const ActionTable &actions)
    : m_timeTexts(timeTexts), m_actions(actions)
{
}

void KeyRecorder::setKeyState(int keyIndex, KeyState state)
{
    // The state is stored before the listener is called, so a listener that asks keyState()
    // already sees the new state.
    m_keyStates[keyIndex] = state;
    if (m_listener)
        m_listener->keyStateChanged(keyIndex, state);
}

void KeyRecorder::appendRow(int keyIndex, const LocalReading &reading,
                            std::optional<std::int64_t> timeDiff, bool on)
{
    // The row keeps the stamp text for display, and momentOf() gives its moment. momentOf() cuts
    // milliseconds down to hundredths, so 123 ms becomes 12.
    const std::string stamp = m_timeTexts.keyStamp(reading);
    RecordRow{keyIndex, stamp, on, timeDiff, m_actions.text(keyIndex)}.appendTo(m_rows,
                                                                                momentOf(reading));
    // The row just appended is the last one, at index size() - 1.
    if (m_listener)
        m_listener->rowsAppended(m_rows.size() - 1, 1);
}

void KeyRecorder::finishEvent()
{
    if (m_listener)
        m_listener->keyEventHandled();
}

LocalReading KeyRecorder::eventReading(const KeyEventTime &time, std::int64_t lastOfKey)
{
    if (time.eventMsecs == 0)
        return time.handled;
    // X11 and Wayland send the time in 32 bits, which wrap every 49.7 days:
    // the lateness is the difference of the low 32 bits.
    const auto lateness =
        std::int64_t(std::int32_t(std::uint32_t(std::uint64_t(time.handled.monotonicMsecs)) -
                                  std::uint32_t(time.eventMsecs)));
    // A negative lateness means the event claims to have happened after it was handled. For
    // example, a handled monotonic time whose low 32 bits are 100 and an event time of 4294967246
    // give a lateness of 150.
    if (lateness < 0 || lateness > kTrustedLatenessMsecs)
        return time.handled;
    const LocalReading happened = earlierBy(time.handled, lateness);
    // This keeps one key's events in order. If the key's last event was at 1000 ms and this one
    // would fall at 990 ms, the handling time is used instead.
    return localMsecs(happened) < lastOfKey ? time.handled : happened;
}

LocalReading KeyRecorder::readingFor(int keyIndex, const KeyEventTime &time)
{
    KeyTrack &key = m_keys[std::size_t(keyIndex)];
    const LocalReading reading = eventReading(time, key.lastEventMsecs);
    // max() stops the key's last time from moving backwards, even when the handling reading is
    // earlier than an event time trusted before.
    key.lastEventMsecs = std::max(key.lastEventMsecs, localMsecs(reading));
    return reading;
}

void KeyRecorder::keyDown(int keyCode, const KeyEventTime &time, bool autoRepeat)
{
    if (isLetter(keyCode)) {
        const int keyIndex = keyCode - kFirstKeyCode;
        KeyTrack &key = m_keys[std::size_t(keyIndex)];
        setKeyState(keyIndex, KeyState::Held);
        // The keyboard repeats a held key: that is no new press.
        if (!(autoRepeat && key.pressedAt)) {
            const LocalReading reading = readingFor(keyIndex, time);
            appendRow(keyIndex, reading, 0, true);
            // keyUp() reads this press moment to work out the hold. It also marks the key as down
            // for later auto-repeat checks.
            key.pressedAt = momentOf(reading);
        }
    }
    // This is called for every key, letter or not, so the listener hears of every event.
    finishEvent();
}

void KeyRecorder::keyUp(int keyCode, const KeyEventTime &time)
{
    if (isLetter(keyCode)) {
        const int keyIndex = keyCode - kFirstKeyCode;
        KeyTrack &key = m_keys[std::size_t(keyIndex)];
        setKeyState(keyIndex, KeyState::Released);
        const LocalReading reading = readingFor(keyIndex, time);
        // The hold is this key's own, from its press; a release whose press
        // was never seen has none.
        std::optional<std::int64_t> hold;
        if (key.pressedAt)
            hold = std::max<std::int64_t>(0, momentOf(reading) - *key.pressedAt);
        // The press is cleared whether or not an OFF row is written, so the next press starts a
        // new hold.
        key.pressedAt.reset();
        if (m_includeOffAction)
            appendRow(keyIndex, reading, hold, false);
    }
    finishEvent();
}

void KeyRecorder::ensureHeader()
{
    // A header is added when the list is empty or its first row is empty text.
    if (m_rows.empty() || m_rows.row(0).empty()) {
        m_rows.append(RecordRow::kHeader);
        if (m_listener)
            m_listener->rowsAppended(m_rows.size() - 1, 1);
    }
}

void KeyRecorder::restoreRows(const std::vector<std::string> &rows,
                              const std::vector<Moment> &moments)
{
    if (rows.empty())
        return;
    const std::size_t first = m_rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::optional<RecordRow> row = RecordRow::read(rows[i]);
        // If there are fewer moments than rows, the remaining rows get kNoMoment.
        const Moment moment = i < moments.size() ? moments[i] : kNoMoment;
        // A row that RecordRow::read cannot parse keeps its text, with default facts.
        m_rows.append(rows[i], row ? row->facts(moment) : RowFacts{});
    }
    // The listener is told once for the whole batch, from the first restored index.
    if (m_listener)
        m_listener->rowsAppended(first, rows.size());
}

void KeyRecorder::reset()
{
    for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex)
        setKeyState(keyIndex, KeyState::Idle);
    m_rows.clear();
    // After clearing, the record starts again with only its header row.
    m_rows.append(RecordRow::kHeader);
    if (m_listener)
        m_listener->recordReset();
}

} // namespace pavlune
