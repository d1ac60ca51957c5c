// A journal left by an earlier run, restored: whatever its rows hold, every row
// comes back byte for byte, the summary reads them all, and the export is a
// CSV table of a row a bout, five fields each, that reads back.
#include "fuzzfile.h"

#include "common/csvreader.h"
#include "common/fakeclock.h"
#include "files/boutexport.h"
#include "recording/keyrecorder.h"
#include "recording/sessionsummary.h"

#include <string>
#include <vector>

using namespace pavlune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the time form and when the journal was last written.
    TimeForm form;
    if (data[0] & 1)
        form = {":", "h:mm:ss AP", "AM", "PM"};
    const LocalReading lastWritten{2026, 12, 13, std::int64_t(data[0]) * 337000};
    std::vector<std::string> rows;
    std::string line;
    for (std::size_t i = 1; i < size; ++i) {
        const char c = char(data[i]);
        if (c == '\n' || c == '\r') {
            rows.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty())
        rows.push_back(line);

    FakeClock clock;
    TimeTexts texts(clock, form);
    ActionTable actions;
    KeyRecorder recorder(texts, actions);
    recorder.ensureHeader();
    recorder.restoreRows(rows, lastWritten);
    const RecordList &record = recorder.rows();
    FUZZ_CHECK(record.size() == rows.size() + 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        FUZZ_CHECK(record.row(i + 1) == rows[i]);

    SessionSummary summary;
    summary.update(record);
    FUZZ_CHECK(summary.rowsRead() == record.size());
    const std::optional<QList<QStringList>> table = readCsv(boutTable(record, summary));
    FUZZ_CHECK(table && std::size_t(table->size()) == summary.bouts().size() + 1);
    for (const QStringList &tableRow : *table)
        FUZZ_CHECK(tableRow.size() == 5);
    return 0;
}
