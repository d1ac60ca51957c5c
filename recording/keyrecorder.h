// SPDX-License-Identifier: MIT
#pragma once

#include "recording/actiontable.h"
#include "recording/recordlist.h"
#include "recording/timetexts.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pavlune {

enum class KeyState
{
    Idle,
    Held,
    Released
};

// Told of every change the recorder makes, so that a window can show it.
class RecorderListener
{
public:
    virtual ~RecorderListener() = default;
    virtual void keyStateChanged(int /*keyIndex*/, KeyState /*state*/) {}
    virtual void rowsAppended(std::size_t /*first*/, std::size_t /*count*/) {}
    virtual void recordReset() {}
    // After every key event: empty the capture box and scroll the record to its end.
    virtual void keyEventHandled() {}
};

// When a key moved: the time the display server stamped its event with, in
// milliseconds of the system's monotonic clock (0 where the event came with
// none), and the clock as read when the program handled it.
struct KeyEventTime
{
    std::uint64_t eventMsecs = 0;
    LocalReading handled;
};

// Turns key presses and releases into key states and record rows. Each letter
// key keeps its own edge and press time, so holds of different keys may
// overlap in any order and each OFF row gives its own key's hold.
class KeyRecorder
{
public:
    static constexpr int kFirstKeyCode = 65; // A
    static constexpr int kLastKeyCode = 90;  // Z
    // An event time further than this from the clock at handling is not
    // believed: a display server that stamps with another clock, or a time
    // garbled on the way. A program stopped or busy for less keeps exact stamps.
    static constexpr std::int64_t kTrustedLatenessMsecs = 10000;

    KeyRecorder(TimeTexts &timeTexts, const ActionTable &actions);

    static bool isLetter(int keyCode)
    {
        return keyCode >= kFirstKeyCode && keyCode <= kLastKeyCode;
    }

    void setListener(RecorderListener *listener) { m_listener = listener; }

    // A key code is 65 to 90 for the letters A to Z, whatever Shift says. A
    // press of a key already held records nothing when it is the keyboard's
    // auto-repeat; one that is not means its release went unseen (it came
    // while another window had the keyboard), and starts a new hold.
    void keyDown(int keyCode, const KeyEventTime &time, bool autoRepeat = false);
    void keyUp(int keyCode, const KeyEventTime &time);
    // The same for an event without a time of its own, stamped now.
    void keyDown(int keyCode, bool autoRepeat = false)
    {
        keyDown(keyCode, KeyEventTime{0, m_timeTexts.clock().now()}, autoRepeat);
    }
    void keyUp(int keyCode) { keyUp(keyCode, KeyEventTime{0, m_timeTexts.clock().now()}); }
    void ensureHeader();
    void reset();
    // Puts rows of an earlier session back at the end of the record, as they
    // were, each with its moment (kNoMoment where it is not known); the keys'
    // states stay as they are.
    void restoreRows(const std::vector<std::string> &rows, const std::vector<Moment> &moments);

    bool includeOffAction() const { return m_includeOffAction; }
    void setIncludeOffAction(bool include) { m_includeOffAction = include; }

    const RecordList &rows() const { return m_rows; }
    KeyState keyState(int keyIndex) const { return m_keyStates.at(keyIndex); }
    // The key is down as far as the recorder saw: pressed and not yet released.
    bool isDown(int keyIndex) const { return m_keys.at(keyIndex).pressedAt.has_value(); }

    // The wall-clock reading of the moment a key event happened: the event's
    // own time where it can be trusted, else the clock at handling. An event
    // time is not trusted when it is 0, when it lies further from the clock
    // than kTrustedLatenessMsecs or after it, or when it comes before the
    // same key's previous event (lastOfKey, in local milliseconds).
    static LocalReading eventReading(const KeyEventTime &time, std::int64_t lastOfKey);

private:
    // What the recorder knows of one key.
    struct KeyTrack
    {
        // The moment of the press being held; none while the key is up.
        std::optional<Moment> pressedAt;
        // The local milliseconds of the key's last event, to tell a time that
        // runs backwards.
        std::int64_t lastEventMsecs = std::numeric_limits<std::int64_t>::min();
    };

    LocalReading readingFor(int keyIndex, const KeyEventTime &time);
    void setKeyState(int keyIndex, KeyState state);
    void appendRow(int keyIndex, const LocalReading &reading, std::optional<std::int64_t> timeDiff,
                   bool on);
    void finishEvent();

    TimeTexts &m_timeTexts;
    const ActionTable &m_actions;
    RecorderListener *m_listener = nullptr;
    RecordList m_rows;
    std::array<KeyState, kKeyCount> m_keyStates{};
    std::array<KeyTrack, kKeyCount> m_keys{};
    bool m_includeOffAction = true;
};

} // namespace pavlune
