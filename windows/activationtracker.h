#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QWindow;

namespace pavlune {

// Tells the program's own windows when they are activated: at their first
// showing and each time the user moves to one from another of the program's
// windows. Coming back from another application, or from a file dialog or
// message box opened over a window, is no activation: Qt's WindowActivate fires
// for all of these, so the tracker remembers which program window was last
// active and reports only a change.
class ActivationTracker : public QObject
{
    Q_OBJECT

public:
    explicit ActivationTracker(QObject *parent = nullptr);

    // The callback runs on each activation of the window.
    void track(QWidget *window, std::function<void()> onActivated);
    // A window's first showing is an activation even where the window system
    // gives it no focus (offscreen, or no window manager).
    void firstShown(QWidget *window);

private:
    void focusWindowChanged(QWindow *focusWindow);
    void activate(QWidget *window);

    struct Tracked
    {
        QPointer<QWidget> window;
        std::function<void()> onActivated;
    };
    std::vector<Tracked> m_windows;
    QPointer<QWidget> m_lastActive;
};

} // namespace pavlune
