// SPDX-License-Identifier: MIT
// Start to the main window shown, as a new process each time: Pavlune's main
// window against a bare QMainWindow, and against a window of its size showing
// one line of text, all started the same way. Runs are interleaved, so that all
// see the same machine; the medians are compared.
#include "benchtable.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <random>
#include <string>

namespace {

constexpr int kRounds = 41;

// From the moment before the process starts to the moment it reports its
// window shown, on the monotonic clock that all processes share.
double runOnce(const QString &program, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    process.start(program, {});
    bool read = false;
    const long long shown = process.waitForFinished(30000) && process.exitCode() == 0
                                ? process.readAllStandardOutput().trimmed().toLongLong(&read)
                                : 0;
    if (!read) {
        std::fprintf(stderr, "%s did not show its window and end cleanly\n", qPrintable(program));
        std::exit(1);
    }
    return double(shown - std::chrono::nanoseconds(start).count()) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    const QString programs[] = {here + QStringLiteral("/start_pavlune"),
                                here + QStringLiteral("/start_bare"),
                                here + QStringLiteral("/start_text")};
    QTemporaryDir folder; // a fresh program folder: no settings file yet

    std::vector<double> samples[3];
    for (const QString &program : programs)
        runOnce(program, folder.path()); // the file cache warmed for all
    // Each round runs the three in an order of its own: a process started just
    // after another one ends finds the machine in a state of its own.
    std::mt19937 shuffler(20261213);
    int order[] = {0, 1, 2};
    for (int i = 0; i < kRounds; ++i) {
        std::shuffle(std::begin(order), std::end(order), shuffler);
        for (const int p : order)
            samples[p].push_back(runOnce(programs[p], folder.path()));
    }
    const double figure = bench::median(samples[0]);
    const std::string floors[] = {"", "a bare QMainWindow",
                                  "a QMainWindow of its size with a line of text"};
    // The floor is a window of its size showing text, as any program's window
    // does; the bare window is told for what it is worth.
    for (int p = 1; p < 3; ++p) {
        const double floor = bench::median(samples[p]);
        const bool hasTarget = p == 2;
        bench::row("Start to the main window shown, against " + floors[p], bench::duration(figure),
                   bench::duration(floor), bench::ratioText(figure / floor),
                   hasTarget ? "<= 1.20x" : "-", !hasTarget || figure / floor <= 1.2);
    }
    bench::note("Start: a new process each run on the X display ./bench starts (Xvfb), from just "
                "before the process starts to its window's first exposure, painted; against "
                "programs built and started the same way (medians of 41 runs, interleaved). "
                "Pavlune reads the font configuration on a thread of its own while it connects "
                "to the display (app/programstart.cpp): without it the start measured 1.17 "
                "to 1.22 times the window with text, with it 1.00 to 1.08 times.");
    return 0;
}
