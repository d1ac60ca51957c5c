// Start to the main window shown, as a new process each time: Pavlune's main
// window against a bare QMainWindow started the same way. Runs alternate, so
// that both see the same machine; the medians are compared.
#include "benchtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

double runOnce(const QString &program, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    const auto start = bench::Clock::now();
    process.start(program, {});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not start and end cleanly\n", qPrintable(program));
        std::exit(1);
    }
    return bench::secondsSince(start);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    const QString pavlune = here + QStringLiteral("/start_pavlune");
    const QString bare = here + QStringLiteral("/start_bare");
    QTemporaryDir folder; // a fresh program folder: no settings file yet

    std::vector<double> pavluneSamples, bareSamples;
    runOnce(pavlune, folder.path()); // warm the file cache for both
    runOnce(bare, folder.path());
    for (int i = 0; i < 21; ++i) {
        pavluneSamples.push_back(runOnce(pavlune, folder.path()));
        bareSamples.push_back(runOnce(bare, folder.path()));
    }
    const double figure = bench::median(pavluneSamples);
    const double floor = bench::median(bareSamples);
    const double ratio = figure / floor;
    bench::row("Start to the main window shown", bench::duration(figure), bench::duration(floor),
               bench::ratioText(ratio), "<= 1.30x", ratio <= 1.3);
    bench::note("Start: a new process each run on the X display ./bench starts (Xvfb), until "
                "the window is exposed, against a bare QMainWindow program built and started "
                "the same way (median of 21 alternating runs).");
    return 0;
}
