// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QWindow;

namespace pavlune {

// Shows one of the program's windows, or brings it back from the task bar, to
// the front, and asks for it to be activated.
void showAndActivate(QWidget *window);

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

    // onActivated runs on each activation of the window. The first comes once
    // the window is first shown and up, so that a message it shows stands
    // over it, even where the window system gives it no focus (offscreen, or
    // no window manager). onFirstShown runs as the window first shows.
    void track(QWidget *window, std::function<void()> onActivated,
               std::function<void()> onFirstShown = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusWindowChanged(QWindow *focusWindow);
    void activate(QWidget *window);

    struct Tracked
    {
        QPointer<QWidget> window;
        std::function<void()> onActivated;
        std::function<void()> onFirstShown;
        bool shown = false;
    };
    std::vector<Tracked> m_windows;
    QPointer<QWidget> m_lastActive;
};

} // namespace pavlune
