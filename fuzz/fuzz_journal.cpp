// SPDX-License-Identifier: MIT
// A journal left by an earlier run, read and restored: whatever its bytes
// hold, every row read comes back byte for byte, the summary reads them all,
// and the export is a CSV table of a row a bout, five fields each, that reads
// back.
#include "fuzzfile.h"

#include "common/csvreader.h"
#include "common/fakeclock.h"
#include "files/boutexport.h"
#include "files/journal.h"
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
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const JournalContent content = readJournalContent(bytes, form, lastWritten);
    FUZZ_CHECK(content.rows.size() == content.moments.size());
    // Every line is a row, a date line, the header, or left out.
    FUZZ_CHECK(!content.isJournal || std::size_t(content.leftOutLines) + content.rows.size() <=
                                         std::size_t(bytes.count('\n') + bytes.count('\r') + 1));

    FakeClock clock;
    TimeTexts texts(clock, form);
    ActionTable actions;
    KeyRecorder recorder(texts, actions);
    recorder.ensureHeader();
    recorder.restoreRows(content.rows, content.moments);
    const RecordList &record = recorder.rows();
    FUZZ_CHECK(record.size() == content.rows.size() + 1);
    for (std::size_t i = 0; i < content.rows.size(); ++i)
        FUZZ_CHECK(record.row(i + 1) == content.rows[i]);

    SessionSummary summary;
    summary.update(record);
    FUZZ_CHECK(summary.rowsRead() == record.size());
    const std::optional<QList<QStringList>> table = readCsv(boutTable(record, summary));
    FUZZ_CHECK(table && std::size_t(table->size()) == summary.bouts().size() + 1);
    for (const QStringList &tableRow : *table)
        FUZZ_CHECK(tableRow.size() == 5);
    return 0;
}
