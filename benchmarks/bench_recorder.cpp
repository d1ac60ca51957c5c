// Cost of one press and release pair through the recorder, at several record
// sizes, and the memory a row takes. Prints figures; asserts nothing.
#include "recording/keyrecorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace pavlune;

namespace {

// A 45-character row: "A/14:35:07.45<TAB>14:35:07.45<TAB>0<TAB>ON<TAB>Looks at doors".
const char *const kTypicalAction = "Looks at doors";

double nanosecondsPerPair(std::size_t recordSize, int pairs, int repeats)
{
    SystemClock clock;
    TimeTexts texts(clock);
    ActionTable actions;
    actions.setText(0, kTypicalAction);
    std::vector<double> samples;
    for (int r = 0; r < repeats; ++r) {
        KeyRecorder recorder(texts, actions);
        recorder.ensureHeader();
        while (recorder.rows().size() < recordSize) {
            recorder.keyDown('A');
            recorder.keyUp('A');
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < pairs; ++i) {
            recorder.keyDown('A');
            recorder.keyUp('A');
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        samples.push_back(std::chrono::duration<double, std::nano>(elapsed).count() / pairs);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main()
{
    const std::size_t sizes[] = {10, 32767, 1000000};
    std::printf("%-28s %12s\n", "record size (rows)", "ns per pair");
    double smallest = 0, largest = 0;
    for (std::size_t size : sizes) {
        const double ns = nanosecondsPerPair(size, 1000, size > 100000 ? 15 : 101);
        std::printf("%-28zu %12.1f\n", size, ns);
        if (size == sizes[0])
            smallest = ns;
        largest = ns;
    }
    std::printf("largest / smallest: %.2f (target under 1.5)\n", largest / smallest);

    SystemClock clock;
    TimeTexts texts(clock);
    ActionTable actions;
    actions.setText(0, kTypicalAction);
    KeyRecorder recorder(texts, actions);
    recorder.ensureHeader();
    while (recorder.rows().size() < 1000000) {
        recorder.keyDown('A');
        recorder.keyUp('A');
    }
    const double rowLength = double(recorder.rows()[1].size());
    const double perRow = double(recorder.rows().memoryUsed()) / double(recorder.rows().size());
    std::printf("memory per row: %.1f bytes for a row of %.0f characters (target under 128)\n",
                perRow, rowLength);
    return 0;
}
