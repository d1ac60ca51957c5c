// SPDX-License-Identifier: MIT
// A record read for agreement: whatever the file holds, it reads as rows of
// letters whose moments never run backwards, or is refused with the file
// named; a record agrees with itself wherever a figure is defined.
#include "fuzzfile.h"

#include "files/agreementfile.h"

using namespace pavlune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFile file(QStringLiteral("first.txt"));
    file.write(data, size);

    const AgreementRecord record = readAgreementRecord(file.path(), TimeForm{});
    if (!record.read()) {
        FUZZ_CHECK(record.error.contains(QStringLiteral("first.txt")));
        FUZZ_CHECK(record.rows.empty());
        return 0;
    }
    for (std::size_t i = 0; i < record.rows.size(); ++i) {
        FUZZ_CHECK(record.rows[i].keyIndex >= 0 && record.rows[i].keyIndex < kKeyCount);
        FUZZ_CHECK(i == 0 || record.rows[i].moment >= record.rows[i - 1].moment);
    }

    // The longest unit and interval keep a record that wraps past many
    // midnights within memory.
    AgreementSettings settings;
    settings.unit = AgreementSettings::kLongestUnit;
    settings.interval = AgreementSettings::kLongestInterval;
    const AgreementResult self = computeAgreement(record.rows, record.rows, settings);
    FUZZ_CHECK(self.units == std::int64_t(self.firstCodes.size()));
    FUZZ_CHECK(self.firstCodes == self.secondCodes);
    FUZZ_CHECK(!self.agreement || *self.agreement == 1.0);
    for (const ConfusionCell &cell : self.confusion)
        FUZZ_CHECK(cell.first == cell.second);
    for (const KeyAgreement &key : self.keys) {
        FUZZ_CHECK(key.onsetsFirstOnly == 0 && key.onsetsSecondOnly == 0);
        FUZZ_CHECK(!key.intervalAgreement || *key.intervalAgreement == 1.0);
    }
    FUZZ_CHECK(agreementTable(self).startsWith(kAgreementTableHeader));

    // Against no rows at all, every onset is the first record's alone.
    const AgreementResult alone = computeAgreement(record.rows, {}, settings);
    for (const KeyAgreement &key : alone.keys)
        FUZZ_CHECK(key.onsetsMatched == 0 && key.onsetsSecondOnly == 0);
    return 0;
}
