// SPDX-License-Identifier: MIT
// The costs of the real main window and help viewer, each against its floor
// measured in the same run: key pairs and repaints at growing record sizes,
// "Save Record", "Load Actions", the help viewer's load, and the memory of a
// long record. Runs offscreen; prints rows of the table ./bench shows.
#include "benchtable.h"

#include "common/scripteddialogs.h"
#include "common/scripteddialogsfactory.h"
#include "files/filecommands.h"
#include "files/helpfile.h"
#include "files/session.h"
#include "files/timeform.h"
#include "recording/clock.h"
#include "recording/recordlist.h"
#include "recording/sessionsummary.h"
#include "recording/timetexts.h"
#include "windows/activationtracker.h"
#include "windows/recordview.h"
#include "windows/roradevavez.h"
#include "windows/roradevavezhelp.h"
#include "windows/summarywindow.h"
#include "windows/timelineview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace pavlune;

namespace {

// A typical action text: the rows are 45 characters long.
const char *const kTypicalAction = "Looks at doors";

void showAndWait(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "bench_window: a window was never shown\n");
        std::exit(1);
    }
}

struct Window
{
    // With a journal folder, the window keeps its unsaved rows in a journal there.
    Window(std::size_t rows, const QString &programFolder, const QString &journalFolder = {})
        : session(clock, timeFormFor(QLocale::system()), dialogs, programFolder, journalFolder),
          window(session, dialogsFactory)
    {
        window.findChild<QLineEdit *>(QStringLiteral("Action0"))
            ->setText(QString::fromLatin1(kTypicalAction));
        showAndWait(&window);
        capture = window.findChild<QWidget *>(QStringLiteral("Text1"));
        fill(rows);
    }

    // Brings the record to the size quickly, through the recorder itself.
    void fill(std::size_t rows)
    {
        KeyRecorder &recorder = session.recorder();
        recorder.ensureHeader();
        while (recorder.rows().size() < rows) {
            recorder.keyDown(Qt::Key_A);
            recorder.keyUp(Qt::Key_A);
        }
        QCoreApplication::processEvents();
    }

    // One letter press and release as the keyboard sends them to Text1; the
    // release is held back until the next event, so it is handed on here.
    void keyPair()
    {
        QTest::keyPress(capture, Qt::Key_A);
        QTest::keyRelease(capture, Qt::Key_A);
        window.flushPendingRelease();
    }

    // One sample of key pairs: the window made active and its events handled
    // (untimed), then a few pairs timed; the time a pair. Painted, the time
    // also holds the handling of the events the pairs left, the repaint of
    // what they changed among them.
    // With afterEachRow, it runs after each of a pair's two events, in the time.
    double timedKeyPairs(int pairs, bool painted = false,
                         const std::function<void()> &afterEachRow = {})
    {
        activate();
        QCoreApplication::processEvents();
        const auto start = bench::Clock::now();
        for (int p = 0; p < pairs; ++p) {
            if (!afterEachRow) {
                keyPair();
                continue;
            }
            QTest::keyPress(capture, Qt::Key_A);
            afterEachRow();
            QTest::keyRelease(capture, Qt::Key_A);
            window.flushPendingRelease();
            afterEachRow();
        }
        if (painted)
            QCoreApplication::processEvents();
        return bench::secondsSince(start) / pairs;
    }

    // The least a journal adds to key pairs: each row, with its line end,
    // written with one write(2) to a file kept open, as the key event that
    // appended it ends. The line is built in a buffer kept from row to row.
    double timedKeyPairsWritten(int pairs, int descriptor)
    {
        activate();
        QCoreApplication::processEvents();
        const RecordList &rows = session.record();
        const auto writeLastRow = [&] {
            m_line.assign(rows[rows.size() - 1]);
            m_line.append("\r\n", 2);
            if (::write(descriptor, m_line.data(), m_line.size()) != ssize_t(m_line.size())) {
                std::perror("bench_window: the floor's row was not written");
                std::exit(1);
            }
        };
        const auto start = bench::Clock::now();
        for (int p = 0; p < pairs; ++p) {
            QTest::keyPress(capture, Qt::Key_A);
            writeLastRow();
            QTest::keyRelease(capture, Qt::Key_A);
            window.flushPendingRelease();
            writeLastRow();
        }
        return bench::secondsSince(start) / pairs;
    }

    void setActionTexts(const QString &text)
    {
        for (int key = 0; key < kKeyCount; ++key)
            window.findChild<QLineEdit *>(QStringLiteral("Action%1").arg(key))->setText(text);
        QCoreApplication::processEvents();
    }

    // Key events come to the window that has the focus; in it, Text1 holds
    // the focus, and QLineEdit does more for a box with the focus.
    void activate()
    {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) {
            std::fprintf(stderr, "bench_window: a window was never active\n");
            std::exit(1);
        }
    }

    std::size_t rows() { return session.record().size(); }

    ScriptedDialogs dialogs;
    ScriptedDialogsFactory dialogsFactory{dialogs};
    SystemClock clock;
    Session session;
    RoradeVavez window;
    QWidget *capture = nullptr;

private:
    std::string m_line;
};

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeBuffered(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written;
}

// The least a durable save does: the bytes written once and synced to the disk.
bool writeSynced(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    return ::fdatasync(file.handle()) == 0 && written;
}

// Runs figure and floor in turn, samples times each, and gives both medians.
// Each is told the sample's number; between runs before each of them, untimed.
std::pair<double, double> interleaved(int samples, const std::function<void(int)> &figure,
                                      const std::function<void(int)> &floor,
                                      const std::function<void()> &between = {})
{
    std::vector<double> figures, floors;
    for (int i = 0; i < samples; ++i) {
        if (between)
            between();
        auto start = bench::Clock::now();
        figure(i);
        figures.push_back(bench::secondsSince(start));
        if (between)
            between();
        start = bench::Clock::now();
        floor(i);
        floors.push_back(bench::secondsSince(start));
    }
    return {bench::median(figures), bench::median(floors)};
}

void ratioRow(const std::string &what, double figure, double floor, double within,
              const std::string &target, bool alsoMet = true)
{
    const double ratio = figure / floor;
    bench::row(what, bench::duration(figure), bench::duration(floor), bench::ratioText(ratio),
               target, ratio <= within && alsoMet);
}

// An action file of exactly 65000 bytes: 26 action texts, then lines that the
// command ignores.
QByteArray actionFile(const char *stem)
{
    QByteArray bytes;
    for (int key = 0; key < kKeyCount; ++key)
        bytes += QByteArray(stem) + ' ' + char('A' + key) + "\r\n";
    const QByteArray filler = "Notes on this set of actions, kept after the 26 texts.\r\n";
    while (bytes.size() + filler.size() <= 65000)
        bytes += filler;
    bytes += QByteArray(65000 - bytes.size() - 2, 'x') + "\r\n";
    return bytes;
}

QByteArray helpFile(qsizetype size)
{
    const QByteArray line =
        "Press and hold the letter keys while you watch; every press is a row.\r\n";
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() + line.size() <= size)
        bytes += line;
    bytes += QByteArray(size - bytes.size(), '.');
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Sections named on the command line run alone (for profiling): keys,
    // repaint, save, load, help, summary, actions, memory.
    const QStringList only = app.arguments().mid(1);
    const auto wants = [&only](const char *section) {
        return only.isEmpty() || only.contains(QLatin1String(section));
    };
    QTemporaryDir folder;
    const QString dir = folder.path();
    const auto path = [&dir](const char *name) { return dir + QLatin1Char('/') + name; };

    // Three windows, so that the sizes can be measured in turn.
    const std::size_t sizes[] = {10, 32767, 1000000};
    const bool needsLarge =
        wants("keys") || wants("repaint") || wants("save") || wants("memory") || wants("summary");
    Window small(sizes[0], dir);
    Window middle(wants("keys") ? sizes[1] : 1, dir);
    Window large(1, dir);
    const std::size_t heapBefore = heapInUse();
    large.fill(needsLarge ? sizes[2] : 1);
    const std::size_t heapAfter = heapInUse();
    // The same sizes with the journal on, in a folder of the same file system.
    const QString journalFolder = dir + QStringLiteral("/journal");
    Window smallJournaled(wants("keys") ? sizes[0] : 1, dir, journalFolder);
    Window largeJournaled(wants("keys") ? sizes[2] : 1, dir, journalFolder);
    Window *const windows[] = {&small, &middle, &large, &smallJournaled, &largeJournaled};
    constexpr int kWindows = 5;

    // The journal's floor writes its rows to a file of its own beside the
    // journals, on the same file system.
    const QString floorRowsPath = dir + QStringLiteral("/floor-rows.txt");
    const int floorRows = ::open(QFile::encodeName(floorRowsPath).constData(),
                                 O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (floorRows < 0) {
        std::perror("bench_window: the floor's file cannot be made");
        return 1;
    }

    // Key pairs: a sample is a few pairs; the small records are set back to
    // their size before each sample, the others grow by a few rows a sample.
    // The journal's figures are sampled right beside their floors, the small
    // and large windows without the journal writing each row to a file, first
    // one and then the other in turn: a sample's place among the others
    // changes its time more than a write does.
    constexpr int kPairsPerSample = 5;
    const int samples = wants("keys") ? 301 : 0;
    std::vector<double> pairSamples[kWindows];
    std::vector<double> writtenSamples[2]; // at 10 and 1,000,000 rows
    const auto setBack = [&sizes](Window &window) {
        window.session.recorder().reset();
        window.fill(sizes[0]);
    };
    for (int s = 0; s < samples; ++s) {
        setBack(small);
        for (int w = 0; w < 3; ++w)
            pairSamples[w].push_back(windows[w]->timedKeyPairs(kPairsPerSample));
        for (int size = 0; size < 2; ++size) {
            Window &journaled = size == 0 ? smallJournaled : largeJournaled;
            Window &written = size == 0 ? small : large;
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == 0) == (s % 2 == 0)) {
                    if (size == 0)
                        setBack(journaled);
                    pairSamples[3 + size].push_back(journaled.timedKeyPairs(kPairsPerSample));
                } else {
                    if (size == 0)
                        setBack(written);
                    writtenSamples[size].push_back(
                        written.timedKeyPairsWritten(kPairsPerSample, floorRows));
                }
            }
        }
    }
    ::close(floorRows);
    const double pairAtSmall = bench::median(pairSamples[0]);
    const char *const sizeNames[] = {"10", "32767", "1,000,000"};
    for (int w = 0; w < 3 && samples > 0; ++w) {
        const double figure = bench::median(pairSamples[w]);
        ratioRow(std::string("Key pair, Include Off Action, at ") + sizeNames[w] + " rows", figure,
                 pairAtSmall, 1.3, "<= 1.30x and < 50 us", figure < 50e-6);
    }
    for (int w = 3; w < kWindows && samples > 0; ++w) {
        const double figure = bench::median(pairSamples[w]);
        const double written = bench::median(writtenSamples[w - 3]);
        ratioRow(std::string("Key pair with the journal, at ") + sizeNames[w == 3 ? 0 : 2] +
                     " rows",
                 figure, written, 1.3, "<= 1.30x and < 50 us", figure < 50e-6);
    }
    if (samples > 0)
        bench::note("Key pair: QTest key press and release of A sent to Text1 of the real main "
                    "window (offscreen, the window active), and the held-back release handed on "
                    "by flushPendingRelease(); five windows of 10, 32767 and 1,000,000 rows, "
                    "and of 10 and 1,000,000 rows with the journal on, sampled in turn, 5 pairs "
                    "a sample, the 10-row records set back before each. The journal's rows are "
                    "the figure against the same size without it that writes each row and its "
                    "line end with one write(2) to a file kept open beside the journals, as its "
                    "key event ends: the least a journal that has every row in its file before "
                    "its key event is over can do; figure and floor are sampled side by side, "
                    "each first in every other sample. Its sync runs on a thread of its own and "
                    "is not waited for.");

    // One repaint of the whole window after a key pair, with a full page of
    // rows against a million. The window is painted before the pair
    // (untimed), as it is between key events, so that each timed repaint
    // finds what a repaint in use finds.
    if (wants("repaint")) {
        const std::size_t fullPage = std::size_t(small.window.recordView()->pageRows()) + 2;
        std::vector<double> samples[2];
        Window *const pair[] = {&small, &large};
        for (int s = 0; s < 201; ++s) {
            for (int w = 0; w < 2; ++w) {
                Window &window = *pair[w];
                if (w == 0) {
                    window.session.recorder().reset();
                    window.fill(fullPage);
                }
                window.activate();
                window.window.repaint();
                window.keyPair();
                const auto start = bench::Clock::now();
                window.window.repaint();
                samples[w].push_back(bench::secondsSince(start));
                QCoreApplication::processEvents();
            }
        }
        const double floor = bench::median(samples[0]);
        ratioRow("Repaint of the main window after a key pair, at 1,000,000 rows",
                 bench::median(samples[1]), floor, 1.3, "<= 1.30x");
        bench::note("Repaint: QWidget::repaint() of the whole main window (offscreen backing "
                    "store) right after a key pair, the window painted once before the pair; "
                    "floor: the same with a record of a full page (" +
                    std::to_string(fullPage) + " rows).");
    }

    // "Save Record" of the long record against one synced write of its bytes.
    // Each save goes to a new file, as it does when the name is proposed with
    // the date and time; so does each floor's write. The files of a sample are
    // removed before the next, untimed.
    if (wants("save")) {
        const auto numbered = [&](const char *stem, int sample) {
            return dir + QStringLiteral("/%1-%2.txt").arg(QLatin1String(stem)).arg(sample);
        };
        const auto removeSamples = [&] {
            QDir folder(dir);
            for (const QString &name :
                 folder.entryList({QStringLiteral("record-*.txt"), QStringLiteral("floor-*.txt")}))
                folder.remove(name);
        };
        large.dialogs.answers.clear();
        large.dialogs.answers << numbered("record", -1);
        (void)large.session.saveRecord();
        const QByteArray bytes = readWhole(numbered("record", -1));
        removeSamples();
        const auto [figure, floor] = interleaved(
            9,
            [&](int i) {
                large.dialogs.answers << numbered("record", i);
                (void)large.session.saveRecord();
            },
            [&](int i) { writeSynced(numbered("floor", i), bytes); }, removeSamples);
        removeSamples();
        ratioRow("Save Record, " + std::to_string(large.rows()) + " rows (" +
                     bench::bytes(double(bytes.size())) + ") to a new file",
                 figure, floor, 1.5, "<= 1.50x");
    }
    if (wants("save"))
        bench::note("Save Record: FileCommands::saveRecord with scripted dialogs, to a new file "
                    "in a temporary folder (rows written a block at a time to a new file, "
                    "synced, then renamed into place by QSaveFile; the settings file saved and "
                    "synced the same way); floor: QFile writing the same bytes at once to a new "
                    "file in the same folder and fdatasync().");

    // "Load Actions" of a 65000-byte file against reading its bytes; two files
    // in turn, so that every load changes the texts. The command itself hands
    // the texts to a window that keeps them; through the real window they go
    // into its 26 boxes, whose QLineEdit::setText is then part of the floor.
    if (wants("load")) {
        const QString files[] = {path("first.act"), path("second.act")};
        writeBuffered(files[0], actionFile("Looks at door"));
        writeBuffered(files[1], actionFile("Raises hand"));
        constexpr int kSamples = 401;
        {
            ActionTable actions;
            ScriptedDialogs dialogs;
            SystemClock clock;
            TimeTexts timeTexts(clock);
            RecordList record;
            FileCommands commands(dialogs, timeTexts, record, actions);
            const auto [figure, floor] = interleaved(
                kSamples,
                [&](int i) {
                    dialogs.answers << files[i % 2];
                    (void)commands.loadActions();
                },
                [&](int i) { readWhole(files[i % 2]); });
            ratioRow("Load Actions, 65000-byte file", figure, floor, 3.0, "<= 3.00x");
        }
        {
            QList<QLineEdit *> boxes;
            for (int key = 0; key < kKeyCount; ++key)
                boxes << small.window.findChild<QLineEdit *>(QStringLiteral("Action%1").arg(key));
            // The floor sets texts of a third set, so that the boxes change at
            // every step, as they do in the command.
            QStringList floorTexts;
            for (const QByteArray &line : actionFile("Leans to left").split('\n').mid(0, kKeyCount))
                floorTexts << QString::fromLatin1(line.chopped(1));
            const auto [figure, floor] = interleaved(
                kSamples,
                [&](int i) {
                    small.dialogs.answers << files[i % 2];
                    (void)small.session.loadActions();
                },
                [&](int i) {
                    readWhole(files[i % 2]);
                    for (int key = 0; key < kKeyCount; ++key)
                        boxes[key]->setText(floorTexts[key]);
                },
                [&] { QCoreApplication::processEvents(); });
            ratioRow("Load Actions through the main window's 26 boxes", figure, floor, 1.3,
                     "<= 1.30x");
        }
        bench::note("Load Actions: two 65000-byte files in turn (26 action texts, then lines "
                    "the command ignores), so every load changes the texts; floor: QFile "
                    "reading the same file. The first row hands the texts to a window that "
                    "keeps them; the second sets them in the main window's boxes, against "
                    "reading the file and QLineEdit::setText of 26 other texts.");
    }

    // The help viewer's load of the largest help file it takes against reading its bytes.
    if (wants("help")) {
        const QString helpPath = path("PavluneHelp.txt");
        writeBuffered(helpPath, helpFile(kLoadSizeLimit));
        SystemClock clock;
        TimeTexts timeTexts(clock);
        RoradeVavezHelp viewer(small.window.activationTracker(), small.dialogsFactory, timeTexts,
                               helpPath);
        showAndWait(&viewer);
        const auto [figure, floor] = interleaved(
            15,
            [&](int) {
                struct rusage usage;
                getrusage(RUSAGE_SELF, &usage);
                const long faults = usage.ru_minflt;
                const auto t0 = bench::Clock::now();
                viewer.loadHelp();
                getrusage(RUSAGE_SELF, &usage);
                const double t1 = bench::secondsSince(t0);
                viewer.repaint();
                if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
                    std::fprintf(stderr, "load %.3f paint %.3f faults %ld\n", t1 * 1e3,
                                 (bench::secondsSince(t0) - t1) * 1e3, usage.ru_minflt - faults);
            },
            [&](int) { readWhole(helpPath); }, [] { QCoreApplication::processEvents(); });
        ratioRow("Help viewer load and first paint, 65,000-byte file", figure, floor, 25.0,
                 "<= 25.00x");
        bench::note("Help viewer: RoradeVavezHelp::loadHelp() of a 65,000-byte ASCII help file, "
                    "the largest it opens, and the repaint of the shown viewer that follows; "
                    "floor: QFile reading the same file. The repaint draws a window of lines "
                    "whatever the file's size and is most of the figure.");
    }

    // The Summary window: a key pair with it open against the same with it
    // closed, its repaint at a million rows against one at ten, and its
    // opening over a million rows against a plain walk over them.
    if (wants("summary")) {
        Window summarized(1, dir);
        summarized.fill(sizes[2]);
        QAction *openSummary = summarized.window.findChild<QAction *>(QStringLiteral("mnuSummary"));
        openSummary->trigger();
        SummaryWindow *summary = summarized.window.summaryWindow();
        showAndWait(summary);
        std::vector<double> pairSamples[2];
        Window *const pair[] = {&large, &summarized};
        for (int s = 0; s < 301; ++s) {
            for (int w = 0; w < 2; ++w)
                pairSamples[w].push_back(pair[w]->timedKeyPairs(kPairsPerSample));
        }
        const double withSummary = bench::median(pairSamples[1]);
        ratioRow("Key pair at 1,000,000 rows with the Summary window open", withSummary,
                 bench::median(pairSamples[0]), 1.3, "<= 1.30x and < 50 us", withSummary < 50e-6);

        // The timeline's paint: a million rows against ten over the same hour,
        // each bout a tap of a third of a second, into a picture of the size
        // the window shows it.
        const auto timelineOf = [](std::size_t rowCount, SessionSummary &summary) {
            RecordList rows;
            const Moment start = dayNumber(2026, 12, 13) * kHundredthsPerDay + 9 * 360000;
            const std::int64_t step = 360000 * 2 / std::int64_t(rowCount); // an ON and an OFF
            for (std::size_t i = 0; i < rowCount; ++i) {
                RowFacts facts;
                facts.moment = start + std::int64_t(i / 2) * step + (i % 2 ? step / 3 : 0);
                facts.keyIndex = int(i / 2 % 3);
                facts.on = i % 2 == 0;
                facts.timeDiff = facts.on ? 0 : std::int32_t(step / 3);
                rows.append("", facts);
            }
            summary.update(rows);
        };
        SessionSummary many;
        SessionSummary ten;
        timelineOf(sizes[2], many);
        timelineOf(10, ten);
        QImage picture(summary->findChild<QWidget *>(QStringLiteral("timeline"))->size(),
                       QImage::Format_RGB32);
        const auto paintedIn = [&](const SessionSummary &painted) {
            QPainter painter(&picture);
            painter.setFont(summary->font());
            paintTimeline(painter, picture.rect(), painted, summarized.session.actions(),
                          summary->palette());
        };
        const auto [timeline, timelineFloor] = interleaved(
            201, [&](int) { paintedIn(many); }, [&](int) { paintedIn(ten); });
        ratioRow("Timeline paint, 1,000,000 rows in an hour", timeline, timelineFloor, 1.3,
                 "<= 1.30x");

        // Opening: closed, the window follows no rows; a key pair made while it
        // is closed, it reads the whole record again when opened, and shows it.
        const RecordList &rows = summarized.session.recorder().rows();
        std::size_t tabs = 0;
        const auto [figure, floor] = interleaved(
            15,
            [&](int) {
                openSummary->trigger();
                summary->repaint();
            },
            [&](int) {
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    const std::string_view row = rows[i];
                    tabs += std::size_t(std::count(row.begin(), row.end(), '\t'));
                }
            },
            [&] {
                summary->close();
                summarized.activate();
                summarized.keyPair();
                QCoreApplication::processEvents();
            });
        ratioRow("Opening the Summary window over " + std::to_string(rows.size()) + " rows", figure,
                 floor, 1.5, "<= 1.50x");
        if (tabs == 0)
            std::fprintf(stderr, "bench_window: the record has no tabs\n");
        bench::note(
            "Summary: key pairs as above at 1,000,000 rows, the window with its Summary "
            "window open (the totals taken in the key event, the table and timeline "
            "refreshed after it) against the same without; the timeline painted into a "
            "picture of its size in the window, for 1,000,000 rows of three keys' taps "
            "in an hour against 10 rows in the same hour; the window's opening after a key pair "
            "made while it was closed (the totals "
            "read from the whole record, then shown "
            "and painted) against a walk over the rows that reads each row's bytes "
            "(counting its tabs).");
    }

    // A key pair at a million rows when every box holds an action text as long
    // as an action file can give, against the same with short texts. The
    // records are filled with short rows (a million long ones would not fit
    // in memory); key pairs before the samples then fill the page in sight
    // with rows of the texts of each window.
    if (wants("actions")) {
        QString longAction;
        while (longAction.size() < 65000)
            longAction += QStringLiteral("Looks at the door, then at the window; ");
        longAction.truncate(65000);
        Window shortTexts(1, dir);
        Window longTexts(1, dir);
        Window *const pair[] = {&shortTexts, &longTexts};
        for (Window *window : pair) {
            window->setActionTexts(QString::fromLatin1(kTypicalAction));
            window->fill(sizes[2]);
        }
        longTexts.setActionTexts(longAction);
        for (Window *window : pair)
            window->timedKeyPairs(window->window.recordView()->pageRows(), true);
        // The floor keeps what any record of these rows must: each row's
        // bytes, its 65,000-character action with them, copied into memory
        // of its own and kept.
        const RecordList &longRows = longTexts.session.record();
        const std::string longRow(longRows[longRows.size() - 1]);
        constexpr int kSamples = 301;
        std::vector<std::string> keptRows;
        keptRows.reserve(std::size_t(kSamples) * kPairsPerSample * 2);
        const auto keepRow = [&] { keptRows.push_back(longRow); };
        std::vector<double> pairSamples[2];
        for (int s = 0; s < kSamples; ++s) {
            pairSamples[0].push_back(shortTexts.timedKeyPairs(kPairsPerSample, true, keepRow));
            pairSamples[1].push_back(longTexts.timedKeyPairs(kPairsPerSample, true));
        }
        ratioRow("Key pair at 1,000,000 rows with 65,000-character actions in all 26 boxes",
                 bench::median(pairSamples[1]), bench::median(pairSamples[0]), 1.3, "<= 1.30x");
        bench::note("Long actions: key pairs as above at 1,000,000 rows, the events the pairs "
                    "leave (the repaint of what they changed) handled in the time, in a window "
                    "whose 26 action boxes hold 65,000 characters each; floor: the same in a "
                    "window whose boxes hold \"" +
                    std::string(kTypicalAction) +
                    "\", each of its rows followed by a copy of a long row's bytes into memory "
                    "of its own, kept, as a record of the long rows must keep them. Both records "
                    "are filled with short rows, then a page of pairs before the samples puts "
                    "rows of the window's own texts in sight.");
    }

    // The memory of the long record against the bytes of its rows' texts.
    if (wants("memory")) {
        const RecordList &rows = large.session.recorder().rows();
        double textBytes = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            textBytes += double(rows[i].size());
        const double held = double(rows.memoryUsed());
        bench::row("Memory of the record, " + std::to_string(rows.size()) + " rows",
                   bench::bytes(held), bench::bytes(textBytes), bench::ratioText(held / textBytes),
                   "< 2.00x", held / textBytes < 2.0);
        const double heap = double(heapAfter - heapBefore);
        bench::row("Heap grown while filling it to 1,000,000 rows", bench::bytes(heap),
                   bench::bytes(textBytes), bench::ratioText(heap / textBytes), "< 2.00x",
                   heap / textBytes < 2.0);
        bench::note("Memory: RecordList::memoryUsed() of the record, and the growth of the heap "
                    "(mallinfo2) while the main window's record was filled, against the bytes of "
                    "the rows' texts.");
    }
    return 0;
}
