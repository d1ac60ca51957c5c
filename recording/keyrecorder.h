#pragma once

#include "recording/actiontable.h"
#include "recording/recordlist.h"
#include "recording/timetexts.h"

#include <array>
#include <cstdint>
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

// The last edge the record holds: none before the first press.
enum class Edge
{
    None,
    On,
    Off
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

// Turns key presses and releases into key states and record rows.
class KeyRecorder
{
public:
    static constexpr std::string_view kHeaderRow = "Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction";
    static constexpr int kFirstKeyCode = 65; // A
    static constexpr int kLastKeyCode = 90;  // Z

    KeyRecorder(TimeTexts &timeTexts, const ActionTable &actions);

    void setListener(RecorderListener *listener) { m_listener = listener; }

    // A key code is 65 to 90 for the letters A to Z, whatever Shift says.
    void keyDown(int keyCode) { keyDown(keyCode, m_timeTexts.clock().now()); }
    void keyUp(int keyCode) { keyUp(keyCode, m_timeTexts.clock().now()); }
    // The same for an event handled after it arrived, stamped with its arrival.
    void keyDown(int keyCode, const LocalReading &arrival);
    void keyUp(int keyCode, const LocalReading &arrival);
    void ensureHeader();
    void reset();
    // Puts rows of an earlier session back at the end of the record, as they
    // were; the keys' states and the last edge stay as they are. Each row's
    // time of day is read from its stamp, and its date counted back from when
    // the rows were last written: a day earlier at each step back over
    // midnight. A stamp of another time form gives a row of unknown moment.
    void restoreRows(const std::vector<std::string> &rows, const LocalReading &lastWritten);

    bool includeOffAction() const { return m_includeOffAction; }
    void setIncludeOffAction(bool include) { m_includeOffAction = include; }

    const RecordList &rows() const { return m_rows; }
    KeyState keyState(int keyIndex) const { return m_keyStates.at(keyIndex); }
    // The last edge recorded, and the time that the next release measures
    // from: the press's hundredths since midnight after a recorded press, the
    // hold duration after a release; none before any press.
    Edge lastEdge() const { return m_lastEdge; }
    std::optional<std::int64_t> timeDiff() const { return m_timeDiff; }

private:
    static bool isLetter(int keyCode)
    {
        return keyCode >= kFirstKeyCode && keyCode <= kLastKeyCode;
    }
    void setKeyState(int keyIndex, KeyState state);
    void appendRow(int keyIndex, const LocalReading &reading, std::optional<std::int64_t> timeDiff,
                   bool on);
    void finishEvent();

    TimeTexts &m_timeTexts;
    const ActionTable &m_actions;
    RecorderListener *m_listener = nullptr;
    RecordList m_rows;
    std::array<KeyState, kKeyCount> m_keyStates{};
    Edge m_lastEdge = Edge::None;
    std::optional<std::int64_t> m_timeDiff;
    bool m_includeOffAction = true;
};

} // namespace pavlune
