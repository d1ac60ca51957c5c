// SPDX-License-Identifier: MIT
#pragma once

#include "recording/clock.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace pavlune {

class KeyRecorder;

// The off-screen box that holds the keyboard focus and hands its key presses
// and releases to the recorder.
//
// Every key event is recorded with the time the display server gave it, so a
// program busy for a moment still stamps each key when it moved.
//
// X11 turns a held key into release+press pairs. Qt marks most of them as
// auto-repeat, but some pairs come unmarked, a release and a press of the same
// key with the same timestamp. So an unmarked release is held back until the
// next key event shows what it was; it keeps its own event time.
//
// Letters typed while another widget that takes no text has the focus (the
// record view, a check box, the Summary window) are recorded here too, and the
// arrow and page keys typed here move through the record view.
class KeyCapture : public QLineEdit
{
    Q_OBJECT

public:
    // How long a release waits for a press that would make it an auto-repeat pair.
    static constexpr int kPairWaitMsecs = 40;

    KeyCapture(KeyRecorder &recorder, Clock &clock, QWidget *parent = nullptr);

    // Hands a held-back release to the recorder now.
    void flushPendingRelease();

    // Letter keys typed into the widget and its children are recorded as if
    // typed here.
    void takeLettersFrom(QWidget *widget);
    // Where the arrow, page, Home and End keys typed here go.
    void setNavigationTarget(QWidget *target) { m_navigationTarget = target; }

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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct PendingRelease
    {
        int key;
        quint64 timestamp;
        LocalReading handled;
    };

    KeyRecorder &m_recorder;
    Clock &m_clock;
    std::optional<PendingRelease> m_pending;
    QPointer<QWidget> m_navigationTarget;
    QTimer m_flushTimer;
};

} // namespace pavlune
