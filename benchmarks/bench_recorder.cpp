// SPDX-License-Identifier: MIT
// The recorder alone, without a window: the cost of a press and release pair
// at several record sizes, measured in turn in the same run, the memory a row
// takes, and how far a stamp lies from its key event's own time when the
// program is busy. Prints rows of the table that ./bench shows; asserts nothing.
#include "benchtable.h"

#include "recording/keyrecorder.h"
#include "recording/moment.h"

#include <limits>

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

using namespace pavlune;

namespace {

// A 45-character row: "A/14:35:07.45<TAB>14:35:07.45<TAB>0<TAB>ON<TAB>Looks at doors".
const char *const kTypicalAction = "Looks at doors";

struct Recorder
{
    explicit Recorder(std::size_t rows)
    {
        actions.setText(0, kTypicalAction);
        recorder.ensureHeader();
        fill(rows);
    }

    void fill(std::size_t rows)
    {
        while (recorder.rows().size() < rows)
            pair();
    }

    void pair()
    {
        recorder.keyDown('A');
        recorder.keyUp('A');
    }

    SystemClock clock;
    TimeTexts texts{clock};
    ActionTable actions;
    KeyRecorder recorder{texts, actions};
};

// Local milliseconds (days since 1970 in local dates, then the time of day)
// of an instant of the wall clock, with its fraction.
double localMsecsOf(std::chrono::system_clock::time_point instant)
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(instant.time_since_epoch()).count();
    const std::time_t seconds = std::time_t(sinceEpoch / 1000000000);
    const double fraction = double(sinceEpoch % 1000000000) / 1e6;
    std::tm local{};
    localtime_r(&seconds, &local);
    const double day = double(dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    return day * double(kMsecsPerDay) +
           (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) * 1000.0 + fraction;
}

void busyFor(std::chrono::milliseconds span)
{
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
    }
}

// A key pair whose events are handled 50 ms after the keys moved: the
// largest distance, in milliseconds, between the moment the recorder gives
// an event and the event's own time (its whole milliseconds of the monotonic
// clock, as a display server stamps it, set on the wall clock), and the same
// for the clock read at handling.
void stampErrors()
{
    using namespace std::chrono;
    SystemClock clock;
    // The wall clock's distance from the monotonic one, to the nanosecond.
    const auto wallOffset =
        system_clock::now().time_since_epoch() -
        duration_cast<system_clock::duration>(steady_clock::now().time_since_epoch());
    double worst = 0;
    double worstHandled = 0;
    for (int pair = 0; pair < 40; ++pair) {
        for (int edge = 0; edge < 2; ++edge) {
            const auto eventMsecs =
                duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
            busyFor(milliseconds(50));
            const KeyEventTime time{std::uint64_t(eventMsecs), clock.now()};
            const LocalReading reading =
                KeyRecorder::eventReading(time, std::numeric_limits<std::int64_t>::min());
            const double own = localMsecsOf(system_clock::time_point(
                duration_cast<system_clock::duration>(milliseconds(eventMsecs)) + wallOffset));
            worst = std::max(worst, std::abs(double(localMsecs(reading)) - own));
            worstHandled = std::max(worstHandled, std::abs(double(localMsecs(time.handled)) - own));
        }
    }
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.2f ms", worst);
    bench::row("Stamp's distance from the key event's own time, busy 50 ms", figure, "-", "-",
               "<= 1 ms", worst <= 1.0);
    char handled[32];
    std::snprintf(handled, sizeof handled, "%.1f ms", worstHandled);
    bench::note(std::string("The stamp's distance is the largest over 80 key events, each handled "
                            "50 ms after it was stamped; the clock read at handling would be ") +
                handled + " off.");
}

} // namespace

int main()
{
    stampErrors();

    // All sizes live at once and are measured in turn, so that they see the
    // same machine. The small record is set back to its size before each
    // sample; the others grow a little with each.
    const std::size_t sizes[] = {10, 32767, 1000000};
    const char *const names[] = {"10", "32767", "1,000,000"};
    std::vector<Recorder *> recorders;
    for (std::size_t size : sizes)
        recorders.push_back(new Recorder(size));

    constexpr int kPairsPerSample = 100;
    std::vector<double> samples[3];
    for (int s = 0; s < 301; ++s) {
        for (int r = 0; r < 3; ++r) {
            Recorder &recorder = *recorders[r];
            if (r == 0) {
                recorder.recorder.reset();
                recorder.fill(sizes[0]);
            }
            const auto start = bench::Clock::now();
            for (int p = 0; p < kPairsPerSample; ++p)
                recorder.pair();
            samples[r].push_back(bench::secondsSince(start) / kPairsPerSample);
        }
    }
    const double floor = bench::median(samples[0]);
    for (int r = 0; r < 3; ++r) {
        const double figure = bench::median(samples[r]);
        bench::row(std::string("Recorder alone, key pair at ") + names[r] + " rows",
                   bench::duration(figure), bench::duration(floor),
                   bench::ratioText(figure / floor), "<= 1.50x", figure / floor <= 1.5);
    }

    const RecordList &rows = recorders[2]->recorder.rows();
    const double perRow = double(rows.memoryUsed()) / double(rows.size());
    const double rowText = double(rows[1].size());
    bench::row("Recorder alone, memory a row", bench::bytes(perRow), bench::bytes(rowText),
               bench::ratioText(perRow / rowText), "< 128 B a row", perRow < 128);
    for (Recorder *recorder : recorders)
        delete recorder;
    return 0;
}
