#pragma once

#include "recording/clock.h"

#include <QLineEdit>
#include <QTimer>

#include <optional>

namespace pavlune {

class KeyRecorder;

// The off-screen box that holds the keyboard focus and hands its key presses
// and releases to the recorder.
//
// X11 turns a held key into release+press pairs. Qt marks most of them as
// auto-repeat, but some pairs come unmarked, a release and a press of the same
// key with the same timestamp. So an unmarked release is held back until the
// next key event shows what it was, and is recorded with the moment it arrived.
class KeyCapture : public QLineEdit
{
    Q_OBJECT

public:
    // How long a release waits for a press that would make it an auto-repeat pair.
    static constexpr int kPairWaitMsecs = 40;

    KeyCapture(KeyRecorder &recorder, Clock &clock, QWidget *parent = nullptr);

    // Hands a held-back release to the recorder now.
    void flushPendingRelease();

    // The key code the recorder takes for a key event: a Latin layout's letter
    // as it stands (Qt gives 65 to 90 for A to Z whatever Shift or Caps Lock
    // say); for a key whose character is a letter of another script (Cyrillic,
    // Greek, Hebrew, Arabic), the letter at its place on a US keyboard, found
    // from its XKB keycode (X11 and Wayland alike); else the key as it is.
    static int recordedKeyCode(int key, const QString &text, quint32 nativeScanCode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct PendingRelease
    {
        int key;
        quint64 timestamp;
        LocalReading arrival;
    };

    KeyRecorder &m_recorder;
    Clock &m_clock;
    std::optional<PendingRelease> m_pending;
    QTimer m_flushTimer;
};

} // namespace pavlune
