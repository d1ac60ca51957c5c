#include "windows/keycapture.h"

#include "recording/keyrecorder.h"

#include <QKeyEvent>

namespace pavlune {

KeyCapture::KeyCapture(KeyRecorder &recorder, Clock &clock, QWidget *parent)
    : QLineEdit(parent), m_recorder(recorder), m_clock(clock)
{
    // Keys come straight from the keyboard, never composed by an input method.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kPairWaitMsecs);
    connect(&m_flushTimer, &QTimer::timeout, this, &KeyCapture::flushPendingRelease);
}

void KeyCapture::flushPendingRelease()
{
    m_flushTimer.stop();
    if (!m_pending)
        return;
    const PendingRelease release = *m_pending;
    m_pending.reset();
    m_recorder.keyUpAt(release.key, release.arrival);
}

// The box only collects keys: nothing is typed into it, so the base class does
// not see them.
void KeyCapture::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (m_pending) {
        // A zero timestamp is an event the window system did not send (made by
        // the program or a test), which cannot be one half of an X11 pair.
        const bool autoRepeatPair = event->key() == m_pending->key &&
                                    event->timestamp() == m_pending->timestamp &&
                                    m_pending->timestamp != 0;
        if (autoRepeatPair) {
            m_flushTimer.stop();
            m_pending.reset();
            return;
        }
        flushPendingRelease();
    }
    // Marked auto-repeat presses go on: the recorder records nothing for them
    // while the key is held.
    m_recorder.keyDown(event->key());
}

void KeyCapture::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    flushPendingRelease();
    if (event->isAutoRepeat())
        return;
    m_pending = PendingRelease{event->key(), event->timestamp(), m_clock.now()};
    m_flushTimer.start();
}

void KeyCapture::focusOutEvent(QFocusEvent *event)
{
    // The press that could pair with the release can no longer come here.
    flushPendingRelease();
    QLineEdit::focusOutEvent(event);
}

} // namespace pavlune
