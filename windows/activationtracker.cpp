// SPDX-License-Identifier: MIT
#include "windows/activationtracker.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace pavlune {

// Only the minimized bit is cleared, so a maximized or full-screen window comes back in that
// state.
void showAndActivate(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

ActivationTracker::ActivationTracker(QObject *parent) : QObject(parent)
{
    // After the first showing, activations come from changes of the application's focus window.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &ActivationTracker::focusWindowChanged);
}

void ActivationTracker::track(QWidget *window, std::function<void()> onActivated,
                              std::function<void()> onFirstShown)
{
    // The window is held by QPointer, so a deleted window reads as null; shown starts false.
    m_windows.push_back({window, std::move(onActivated), std::move(onFirstShown)});
    window->installEventFilter(this);
}

bool ActivationTracker::eventFilter(QObject *watched, QEvent *event)
{
    // Only the first Show of a tracked window acts; activation is queued to run after the show
    // completes, and the queued lambda checks the pointer in case the window was deleted
    // meanwhile, while onFirstShown runs at once.
    if (event->type() == QEvent::Show) {
        for (Tracked &tracked : m_windows) {
            if (tracked.window != watched || tracked.shown)
                continue;
            tracked.shown = true;
            QMetaObject::invokeMethod(
                this,
                [this, window = tracked.window] {
                    if (window)
                        activate(window);
                },
                Qt::QueuedConnection);
            if (tracked.onFirstShown)
                tracked.onFirstShown();
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ActivationTracker::focusWindowChanged(QWindow *focusWindow)
{
    if (!focusWindow)
        return; // another application, or nothing, has the focus
    for (const Tracked &tracked : m_windows) {
        // Windows are matched by their native handle; a focus window that matches none, such as a
        // dialog, changes nothing.
        if (tracked.window && tracked.window->windowHandle() == focusWindow) {
            activate(tracked.window);
            return;
        }
    }
    // Dialogs and message boxes are not program windows: they leave the last
    // active window as it was.
}

void ActivationTracker::activate(QWidget *window)
{
    // Activating the window already last active again reports nothing, so each change is reported
    // once.
    if (m_lastActive == window)
        return; // back from a dialog or another application
    m_lastActive = window;
    for (const Tracked &tracked : m_windows) {
        if (tracked.window == window) {
            tracked.onActivated();
            return;
        }
    }
}

} // namespace pavlune
