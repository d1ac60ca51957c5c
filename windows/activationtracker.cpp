#include "windows/activationtracker.h"

#include <QGuiApplication>
#include <QWindow>

namespace pavlune {

ActivationTracker::ActivationTracker(QObject *parent) : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &ActivationTracker::focusWindowChanged);
}

void ActivationTracker::track(QWidget *window, std::function<void()> onActivated)
{
    m_windows.push_back({window, std::move(onActivated)});
}

void ActivationTracker::firstShown(QWidget *window)
{
    activate(window);
}

void ActivationTracker::focusWindowChanged(QWindow *focusWindow)
{
    if (!focusWindow)
        return; // another application, or nothing, has the focus
    for (const Tracked &tracked : m_windows) {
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
