// The recorder alone, without a window: the cost of a press and release pair
// at several record sizes, measured in turn in the same run, and the memory a
// row takes. Prints rows of the table that ./bench shows; asserts nothing.
#include "benchtable.h"

#include "recording/keyrecorder.h"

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

} // namespace

int main()
{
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
