// Start to the main window shown: the program's own start, built twice, once
// with Pavlune's main window and once with a bare QMainWindow, each quitting as
// soon as the window system shows (exposes) the window. bench_start runs both
// as new processes and compares them.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#ifdef PAVLUNE_START_MAIN_WINDOW
#include "windows/roradevavez.h"
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef PAVLUNE_START_MAIN_WINDOW
    pavlune::RoradeVavez window;
#else
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pavlune"));
#endif
    window.show();
    QTimer exposed;
    QObject::connect(&exposed, &QTimer::timeout, &app, [&window, &app] {
        if (window.windowHandle() && window.windowHandle()->isExposed())
            app.quit();
    });
    exposed.start(0);
    return app.exec();
}
