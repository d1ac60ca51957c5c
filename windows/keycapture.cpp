// SPDX-License-Identifier: MIT
#include "windows/keycapture.h"

#include "recording/keyrecorder.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace pavlune {

namespace {

// The XKB keycodes (evdev codes plus 8) of the letter keys of a US keyboard,
// by letter.
constexpr quint32 kLetterKeycodes[26] = {
    38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58, // A to M
    57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52, // N to Z
};

bool isLetterOfAnotherScript(char32_t character)
{
    return QChar::isLetter(character) && QChar::script(character) != QChar::Script_Latin &&
           QChar::script(character) != QChar::Script_Common;
}

int keyCodeOf(const QKeyEvent &event)
{
    return KeyCapture::recordedKeyCode(event.key(), event.text(), event.nativeScanCode());
}

bool isNavigationKey(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

int KeyCapture::recordedKeyCode(int key, const QString &text, quint32 nativeScanCode)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    // Qt gives a character key its character (upper case where it has one);
    // the text serves where it gives none.
    char32_t character = key > 0 && key <= 0x10FFFF ? char32_t(key) : 0;
    if (!QChar::isLetter(character) && !text.isEmpty())
        character = text.toUcs4().value(0);
    if (!isLetterOfAnotherScript(character))
        return key;
    for (int letter = 0; letter < 26; ++letter) {
        if (kLetterKeycodes[letter] == nativeScanCode)
            return Qt::Key_A + letter;
    }
    return key;
}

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
    m_recorder.keyUp(release.key, KeyEventTime{release.timestamp, release.handled});
}

// The box only collects keys: nothing is typed into it, so the base class does
// not see them.
void KeyCapture::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    const LocalReading handled = m_clock.now();
    if (m_pending) {
        // A zero timestamp is an event the window system did not send (made by
        // the program or a test), which cannot be one half of an X11 pair.
        const bool autoRepeatPair = keyCodeOf(*event) == m_pending->key &&
                                    event->timestamp() == m_pending->timestamp &&
                                    m_pending->timestamp != 0;
        if (autoRepeatPair) {
            m_flushTimer.stop();
            m_pending.reset();
            return;
        }
        flushPendingRelease();
    }
    // Moving through the record must not scroll it back to its end.
    if (m_navigationTarget && isNavigationKey(*event)) {
        QCoreApplication::sendEvent(m_navigationTarget, event);
        event->accept();
        return;
    }
    m_recorder.keyDown(keyCodeOf(*event), KeyEventTime{event->timestamp(), handled},
                       event->isAutoRepeat());
}

void KeyCapture::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    const LocalReading handled = m_clock.now();
    flushPendingRelease();
    if (event->isAutoRepeat())
        return;
    m_pending = PendingRelease{keyCodeOf(*event), event->timestamp(), handled};
    m_flushTimer.start();
}

void KeyCapture::takeLettersFrom(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool KeyCapture::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QLineEdit::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Shortcuts and text fields keep their keys.
    const bool letter =
        KeyRecorder::isLetter(keyCodeOf(*key)) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool takesText = watched->inherits("QLineEdit") || watched->inherits("QTextEdit") ||
                           watched->inherits("QPlainTextEdit") ||
                           watched->inherits("QAbstractSpinBox");
    if (!letter || takesText)
        return QLineEdit::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        keyPressEvent(key);
    else
        keyReleaseEvent(key);
    return true;
}

void KeyCapture::focusOutEvent(QFocusEvent *event)
{
    // The press that could pair with the release can no longer come here.
    flushPendingRelease();
    QLineEdit::focusOutEvent(event);
}

} // namespace pavlune
