// SPDX-License-Identifier: MIT
// Start to the main window shown: the program's own start, built three ways,
// with Pavlune's main window, with a bare QMainWindow, and with a QMainWindow
// of Pavlune's size showing one line of text. Each prints the moment its window
// was first shown (exposed by the window system and painted) on the monotonic
// clock, which every process shares, and ends. bench_start runs them as new
// processes and compares them.
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QWindow>

#include <chrono>
#include <cstdio>

#if defined(PAVLUNE_START_MAIN_WINDOW)
#include "app/programstart.h"
#elif defined(PAVLUNE_START_TEXT_WINDOW)
#include "windows/twips.h"
#include <QLabel>
#endif

namespace {

// Sees the first exposure of the window; what follows it in the event queue
// runs once the window has painted itself for it.
class FirstExposure final : public QObject
{
public:
    explicit FirstExposure(QApplication &app) : m_app(app) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window && !m_waiting) {
            m_waiting = true;
            QMetaObject::invokeMethod(
                this,
                [this, window] {
                    m_waiting = false;
                    if (!window->isExposed())
                        return; // hidden again; the next exposure counts
                    const auto shown = std::chrono::steady_clock::now().time_since_epoch();
                    std::printf("%lld\n",
                                static_cast<long long>(std::chrono::nanoseconds(shown).count()));
                    std::fflush(stdout);
                    m_app.quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QApplication &m_app;
    bool m_waiting = false;
};

} // namespace

int main(int argc, char *argv[])
{
#if defined(PAVLUNE_START_MAIN_WINDOW)
    const auto started = pavlune::startApplication(argc, argv);
    QApplication &app = *started;
    // As the program starts: with its journal, and a look for left ones.
    pavlune::Program program(QDir::currentPath());
    pavlune::RoradeVavez &window = program.window;
#else
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pavlune"));
#if defined(PAVLUNE_START_TEXT_WINDOW)
    // Any window that shows text first loads the font database.
    window.setCentralWidget(new QLabel(QStringLiteral("Key Action Record")));
    window.resize(pavlune::twips(12495, &window), pavlune::twips(6600, &window));
#endif
#endif
    FirstExposure exposure(app);
    window.winId(); // the window exists before it shows, to watch it
    window.windowHandle()->installEventFilter(&exposure);
    window.show();
    return app.exec();
}
