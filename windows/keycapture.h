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
    bool hasPendingRelease() const { return m_pending.has_value(); }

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
