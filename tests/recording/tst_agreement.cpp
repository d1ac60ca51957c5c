// SPDX-License-Identifier: MIT
#include "recording/agreement.h"

#include <QtTest>

#include <cmath>
#include <map>
#include <random>

using pavlune::AgreementResult;
using pavlune::AgreementRow;
using pavlune::AgreementSettings;
using pavlune::KeyCode;

namespace {

// "+D@0 -D@500": the rows of a record in their order, an ON row (+) or an
// OFF row (-) of a key at a moment in hundredths.
std::vector<AgreementRow> rowsOf(const QString &script)
{
    // An empty script yields no rows, because SkipEmptyParts drops the empty word.
    std::vector<AgreementRow> rows;
    for (const QString &word : script.split(' ', Qt::SkipEmptyParts)) {
        AgreementRow row;
        row.on = word.at(0) == '+';
        // The key letter becomes its offset from 'A', so D is 3 and K is 10. This matches the bit
        // that codeText and plainCodes use for the key.
        row.keyIndex = word.at(1).unicode() - 'A';
        // mid(3) skips the sign, the letter and the '@', so it expects a key of exactly one
        // letter.
        row.moment = word.mid(3).toLongLong();
        rows.push_back(row);
    }
    return rows;
}

QString figure(const std::optional<double> &value)
{
    // A figure that is absent prints as an empty string. An expected line such as "kappa,,"
    // therefore means the measure is undefined, not that it is zero.
    return value ? QString::number(*value, 'f', 4) : QString();
}

// Every figure of a result as "measure,key,value" lines, the way the
// table writes them but with 4 places.
QStringList linesOf(const AgreementResult &result)
{
    QStringList lines;
    lines << QStringLiteral("span,,%1").arg(result.spanHundredths)
          << QStringLiteral("units,,%1").arg(result.units)
          << QStringLiteral("kappa,,%1").arg(figure(result.kappa))
          << QStringLiteral("agreement,,%1").arg(figure(result.agreement));
    for (const pavlune::KeyAgreement &key : result.keys) {
        // The inverse of the letter mapping in rowsOf, so the lines name keys as the scripts do.
        const QChar letter('A' + key.keyIndex);
        const auto add = [&](const char *measure, const QString &value) {
            lines << QStringLiteral("%1,%2,%3").arg(QLatin1String(measure), letter, value);
        };
        add("kappa", figure(key.kappa));
        add("agreement", figure(key.agreement));
        add("interval_agreement", figure(key.intervalAgreement));
        add("occurrence_agreement", figure(key.occurrenceAgreement));
        add("nonoccurrence_agreement", figure(key.nonoccurrenceAgreement));
        add("duration_agreement", figure(key.durationAgreement));
        add("onsets_matched", QString::number(key.onsetsMatched));
        add("onsets_first_only", QString::number(key.onsetsFirstOnly));
        add("onsets_second_only", QString::number(key.onsetsSecondOnly));
        add("onset_agreement", figure(key.onsetAgreement));
        add("mean_onset_offset_seconds", figure(key.meanOnsetOffsetSeconds));
    }
    // Each cell is printed as first code / second code and its count of units. The cells come in
    // the order the result holds them, and figures() matches them by name.
    for (const pavlune::ConfusionCell &cell : result.confusion)
        lines << QStringLiteral("confusion,%1/%2,%3")
                     .arg(QString::fromStdString(pavlune::codeText(cell.first)),
                          QString::fromStdString(pavlune::codeText(cell.second)))
                     .arg(cell.units);
    return lines;
}

// The codes of a record's units straight from the definition: each unit's
// middle against each bout, for the reference below.
std::vector<KeyCode> plainCodes(const std::vector<AgreementRow> &rows, std::int64_t start,
                                std::int64_t unit, std::int64_t units)
{
    // Every unit starts as code 0, meaning no key is held.
    std::vector<KeyCode> codes(std::size_t(units), 0);
    for (std::size_t on = 0; on < rows.size(); ++on) {
        // Only an ON row can open a bout. An OFF row with no earlier press of its key is skipped,
        // as is every OFF row once the loop has moved past it.
        if (!rows[on].on)
            continue;
        for (std::size_t off = on + 1; off < rows.size(); ++off) {
            // The bout closes at the first later OFF row of the same key. Two presses before one
            // release therefore both end at that release, and a press that is never released holds
            // nothing.
            if (rows[off].on || rows[off].keyIndex != rows[on].keyIndex)
                continue;
            for (std::int64_t index = 0; index < units; ++index) {
                // Doubling the moments keeps the middle a whole number when the unit is odd. With
                // start 0 and unit 100, index 4 gives 900, a middle of 450; a bout from 0 to 500
                // holds it, because 0 ≤ 900 < 1000.
                const std::int64_t twiceMiddle = 2 * start + (2 * index + 1) * unit;
                if (2 * rows[on].moment <= twiceMiddle && twiceMiddle < 2 * rows[off].moment)
                    codes[std::size_t(index)] |= KeyCode(1) << rows[on].keyIndex;
            }
            // Only the first matching release is used for this press.
            break;
        }
    }
    return codes;
}

// A random record of a few keys: presses and releases in time order, some
// presses never released.
std::vector<AgreementRow> randomRecord(std::mt19937 &random, std::int64_t start)
{
    std::vector<AgreementRow> rows;
    // Each element records whether one of keys A to D is held at that point of the record.
    std::array<bool, 4> down = {};
    std::int64_t moment = start;
    // At least one row is made, so front() and back() are valid in kappaAgreesWithPlainReference.
    const int count = std::uniform_int_distribution<int>(1, 40)(random);
    for (int row = 0; row < count; ++row) {
        // Steps of 0 to 300 keep the rows in time order but let several rows share a moment.
        moment += std::uniform_int_distribution<int>(0, 300)(random);
        const int key = std::uniform_int_distribution<int>(0, 3)(random);
        // A key that is up is always pressed next. A held key is pressed again one time in five
        // and released otherwise, so some records end with keys still held or pressed twice.
        const bool on =
            !down[std::size_t(key)] || std::uniform_int_distribution<int>(0, 4)(random) == 0;
        down[std::size_t(key)] = on;
        rows.push_back({key, on, moment});
    }
    return rows;
}

} // namespace

class TestAgreement : public QObject
{
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void kappaAgreesWithPlainReference();
    void codeTexts_data();
    void codeTexts();
    void kappaBands_data();
    void kappaBands();
};

// Moments, units, intervals and tolerances are in hundredths. Each row lists only the lines it
// checks, and figures() looks each one up by its measure and key.
void TestAgreement::figures_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QStringList>("expected");

    // Units of 1 s: D holds the middles 0.5 to 4.5 s, K 10.5 to 19.5 s.
    QTest::newRow("perfect agreement") << "+D@0 -D@500 +K@1000 -K@2000"
                                       << "+D@0 -D@500 +K@1000 -K@2000" << 100 << 1000 << 200
                                       << QStringList{"span,,2000",
                                                      "units,,20",
                                                      "kappa,,1.0000",
                                                      "agreement,,1.0000",
                                                      "kappa,D,1.0000",
                                                      "agreement,D,1.0000",
                                                      "interval_agreement,D,1.0000",
                                                      "occurrence_agreement,D,1.0000",
                                                      "nonoccurrence_agreement,D,1.0000",
                                                      "duration_agreement,D,1.0000",
                                                      "onsets_matched,D,1",
                                                      "onsets_first_only,D,0",
                                                      "onsets_second_only,D,0",
                                                      "onset_agreement,D,1.0000",
                                                      "mean_onset_offset_seconds,D,0.0000",
                                                      "kappa,K,1.0000",
                                                      "confusion,D/D,5",
                                                      "confusion,K/K,10",
                                                      "confusion,none/none,5"};
    // A/none 5, none/B 5: po 0, pe 0.25, kappa -0.25 / 0.75. Each key alone
    // agrees on the half where neither holds it, as chance would.
    QTest::newRow("no agreement") << "+A@0 -A@500"
                                  << "+B@500 -B@1000" << 100 << 1000 << 200
                                  << QStringList{"units,,10",
                                                 "kappa,,-0.3333",
                                                 "agreement,,0.0000",
                                                 "kappa,A,0.0000",
                                                 "agreement,A,0.5000",
                                                 "interval_agreement,A,0.0000",
                                                 "occurrence_agreement,A,0.0000",
                                                 "nonoccurrence_agreement,A,0.0000",
                                                 "duration_agreement,A,0.0000",
                                                 "onsets_matched,A,0",
                                                 "onsets_first_only,A,1",
                                                 "onsets_second_only,A,0",
                                                 "onset_agreement,A,0.0000",
                                                 "mean_onset_offset_seconds,A,",
                                                 "kappa,B,0.0000",
                                                 "onsets_first_only,B,0",
                                                 "onsets_second_only,B,1",
                                                 "confusion,A/none,5",
                                                 "confusion,none/B,5"};
    // Six units with middles 1.5 to 6.5 s: the first holds units 0-4, the
    // second, 0.8 s later, 1-5. po 4/6, pe 26/36: kappa -2/10.
    QTest::newRow("shifted observer") << "+D@100 -D@600"
                                      << "+D@180 -D@680" << 100 << 1000 << 200
                                      << QStringList{"span,,580",
                                                     "units,,6",
                                                     "kappa,,-0.2000",
                                                     "agreement,,0.6667",
                                                     "kappa,D,-0.2000",
                                                     "agreement,D,0.6667",
                                                     "interval_agreement,D,1.0000",
                                                     "occurrence_agreement,D,1.0000",
                                                     "nonoccurrence_agreement,D,",
                                                     "duration_agreement,D,1.0000",
                                                     "onsets_matched,D,1",
                                                     "onset_agreement,D,1.0000",
                                                     "mean_onset_offset_seconds,D,0.8000",
                                                     "confusion,D/D,4",
                                                     "confusion,D/none,1",
                                                     "confusion,none/D,1"};
    // Codes A A - - - A A against A A - - - - -: po 5/7, sum 4*2 + 3*5 = 23,
    // kappa (35 - 23) / (49 - 23). Seven 1-s intervals: A in 0, 1, 5, 6
    // against 0, 1.
    const QStringList missed{"units,,7",
                             "kappa,,0.4615",
                             "agreement,,0.7143",
                             "kappa,A,0.4615",
                             "agreement,A,0.7143",
                             "interval_agreement,A,0.7143",
                             "occurrence_agreement,A,0.5000",
                             "nonoccurrence_agreement,A,0.6000",
                             "duration_agreement,A,0.7143",
                             "onsets_matched,A,1",
                             "onset_agreement,A,0.5000",
                             "mean_onset_offset_seconds,A,0.0000"};
    // Unit and interval are both 100 here. The unit figures and the interval figures therefore
    // both come from the same seven 1-second slots.
    QTest::newRow("missed bout") << "+A@0 -A@200 +A@500 -A@700"
                                 << "+A@0 -A@200" << 100 << 100 << 200
                                 << missed + QStringList{"onsets_first_only,A,1",
                                                         "onsets_second_only,A,0",
                                                         "confusion,A/A,2", "confusion,A/none,2",
                                                         "confusion,none/none,3"};
    // This is the missed bout with the records swapped. The shared figures stay the same, while
    // the onset counts and the confusion cells trade sides.
    QTest::newRow("extra bout") << "+A@0 -A@200"
                                << "+A@0 -A@200 +A@500 -A@700" << 100 << 100 << 200
                                << missed + QStringList{"onsets_first_only,A,0",
                                                        "onsets_second_only,A,1", "confusion,A/A,2",
                                                        "confusion,none/A,2",
                                                        "confusion,none/none,3"};
    // A/B 4, none/none 2, C/C 4: po 6/10, sum 2*2 + 4*4 = 20, kappa 40/80.
    QTest::newRow("bout coded with another key") << "+A@0 -A@400 +C@600 -C@1000"
                                                 << "+B@0 -B@400 +C@600 -C@1000" << 100 << 1000
                                                 << 200 << QStringList{"units,,10",
                                                                       "kappa,,0.5000",
                                                                       "agreement,,0.6000",
                                                                       "kappa,A,0.0000",
                                                                       "agreement,A,0.6000",
                                                                       "onsets_first_only,A,1",
                                                                       "onsets_second_only,A,0",
                                                                       "kappa,B,0.0000",
                                                                       "agreement,B,0.6000",
                                                                       "onsets_first_only,B,0",
                                                                       "onsets_second_only,B,1",
                                                                       "kappa,C,1.0000",
                                                                       "agreement,C,1.0000",
                                                                       "onsets_matched,C,1",
                                                                       "confusion,A/B,4",
                                                                       "confusion,none/none,2",
                                                                       "confusion,C/C,4"};
    // D held throughout in both, K inside it in the first only: D's own
    // codes never differ and never vary, so its kappa is undefined.
    QTest::newRow("overlapping bouts")
        << "+D@0 +K@200 -K@400 -D@600"
        << "+D@0 -D@600" << 100 << 1000 << 200
        << QStringList{"units,,6",           "kappa,,0.0000",         "agreement,,0.6667",
                       "kappa,D,",           "agreement,D,1.0000",    "kappa,K,0.0000",
                       "agreement,K,0.6667", "onsets_first_only,K,1", "confusion,D/D,4",
                       "confusion,D+K/D,2"};
    // Two presses before one release: both bouts end there, the key is held
    // over their union, and the second press is an onset of its own.
    QTest::newRow("two presses, one release") << "+A@0 +A@200 -A@500"
                                              << "+A@0 -A@500" << 100 << 1000 << 200
                                              << QStringList{"units,,5",
                                                             "kappa,,",
                                                             "agreement,,1.0000",
                                                             "duration_agreement,A,1.0000",
                                                             "onsets_matched,A,1",
                                                             "onsets_first_only,A,1",
                                                             "onsets_second_only,A,0",
                                                             "confusion,A/A,5"};
    // Without OFF rows no unit holds a key: every code is "none", pe is 1.
    // B's onsets lie exactly the tolerance apart.
    QTest::newRow("onsets alone") << "+A@0 +B@300 +A@700"
                                  << "+A@50 +B@500 +A@700" << 100 << 1000 << 200
                                  << QStringList{"units,,7",
                                                 "kappa,,",
                                                 "agreement,,1.0000",
                                                 "kappa,A,",
                                                 "agreement,A,1.0000",
                                                 "interval_agreement,A,1.0000",
                                                 "occurrence_agreement,A,1.0000",
                                                 "nonoccurrence_agreement,A,",
                                                 "duration_agreement,A,1.0000",
                                                 "onsets_matched,A,2",
                                                 "mean_onset_offset_seconds,A,0.2500",
                                                 "onsets_matched,B,1",
                                                 "mean_onset_offset_seconds,B,2.0000",
                                                 "confusion,none/none,7"};
    // 23:59:58 to 00:00:03, the moments of the next day counted on.
    QTest::newRow("across midnight")
        << "+A@8639800 -A@8640300"
        << "+A@8639900 -A@8640300" << 100 << 1000 << 200
        << QStringList{"span,,500",          "units,,5",
                       "kappa,,0.0000",      "agreement,,0.8000",
                       "onsets_matched,A,1", "mean_onset_offset_seconds,A,1.0000",
                       "confusion,A/A,4",    "confusion,A/none,1"};
    // 2.3 s: three units, the last one's middle (2.5 s) past the end, where
    // no bout holds it; three intervals, the last one 0.3 s long.
    QTest::newRow("unit and interval that do not divide the span")
        << "+A@0 -A@230"
        << "+A@0 -A@200 +B@200 -B@230" << 100 << 100 << 200
        << QStringList{"span,,230",
                       "units,,3",
                       "kappa,,1.0000",
                       "agreement,,1.0000",
                       "interval_agreement,A,0.6667",
                       "occurrence_agreement,A,0.6667",
                       "nonoccurrence_agreement,A,0.0000",
                       "duration_agreement,A,0.6667",
                       "kappa,B,",
                       "agreement,B,1.0000",
                       "interval_agreement,B,0.6667",
                       "occurrence_agreement,B,0.0000",
                       "nonoccurrence_agreement,B,0.6667",
                       "duration_agreement,B,0.6667",
                       "onsets_second_only,B,1",
                       "confusion,A/A,2",
                       "confusion,none/none,1"};
    // With a unit of 1, the middles fall at 0.5, 1.5 and 2.5 hundredths. The second record's press
    // at 1 comes after the first middle, so that unit is A/none. With no tolerance, onsets 1
    // hundredth apart are not paired.
    QTest::newRow("unit of a hundredth")
        << "+A@0 -A@3"
        << "+A@1 -A@3" << 1 << 100 << 0
        << QStringList{"units,,3",        "kappa,,0.0000",      "agreement,,0.6667",
                       "confusion,A/A,2", "confusion,A/none,1", "onsets_matched,A,0"};
    // The onsets are 200 apart, which is exactly the tolerance, and they are paired. The tolerance
    // is therefore inclusive.
    QTest::newRow("onset exactly at the tolerance")
        << "+A@0 -A@100"
        << "+A@200 -A@300" << 100 << 1000 << 200
        << QStringList{"onsets_matched,A,1", "onsets_first_only,A,0", "onsets_second_only,A,0",
                       "mean_onset_offset_seconds,A,2.0000"};
    // At 201 apart, each onset is counted alone, and the mean offset has no pairs to average, so
    // it is left undefined.
    QTest::newRow("onset a hundredth past the tolerance")
        << "+A@0 -A@100"
        << "+A@201 -A@301" << 100 << 1000 << 200
        << QStringList{"onsets_matched,A,0", "onsets_first_only,A,1", "onsets_second_only,A,1",
                       "onset_agreement,A,0.0000", "mean_onset_offset_seconds,A,"};
    // The second onset is 2 s earlier here, and the offset is still 2.0000. In the shifted
    // observer row, where the second is later, it is positive too, so offsets are counted as
    // distances.
    QTest::newRow("onset earlier by the tolerance")
        << "+A@300 -A@400"
        << "+A@100 -A@400" << 100 << 1000 << 200
        << QStringList{"onsets_matched,A,1", "mean_onset_offset_seconds,A,2.0000"};
    // With a tolerance of 0, only equal moments pair: the onsets at 0 are matched, while 100
    // against 101 leaves one onset in each record unmatched.
    QTest::newRow("no tolerance") << "+A@0 +A@100"
                                  << "+A@0 +A@101" << 100 << 1000 << 0
                                  << QStringList{"onsets_matched,A,1", "onsets_first_only,A,1",
                                                 "onsets_second_only,A,1"};
    // Each onset of the first takes the earliest free one of the second: 1 s
    // takes 2.5 s, 3 s takes 2.9 s, 4 s finds none left.
    QTest::newRow("onsets paired in order")
        << "+A@100 +A@300 +A@400"
        << "+A@250 +A@290" << 100 << 1000 << 200
        << QStringList{"onsets_matched,A,2", "onsets_first_only,A,1", "onsets_second_only,A,0",
                       "mean_onset_offset_seconds,A,0.8000"};
    // With no rows there is no span and no unit, so both overall figures are undefined rather than
    // zero.
    QTest::newRow("empty records")
        << ""
        << "" << 100 << 1000 << 200 << QStringList{"span,,0", "units,,0", "kappa,,", "agreement,,"};
    // A single moment gives a span of 0 and so no units, and every unit-based figure is undefined.
    // Onsets are compared all the same.
    QTest::newRow("span of nothing") << "+A@100"
                                     << "+A@100" << 100 << 1000 << 200
                                     << QStringList{"span,,0",
                                                    "units,,0",
                                                    "kappa,,",
                                                    "agreement,,",
                                                    "kappa,A,",
                                                    "interval_agreement,A,",
                                                    "duration_agreement,A,",
                                                    "onsets_matched,A,1"};
    // The second record is empty: its codes are all "none".
    QTest::newRow("one record empty")
        << "+A@0 -A@500"
        << "" << 100 << 1000 << 200
        << QStringList{"units,,5",          "kappa,,0.0000",         "agreement,,0.0000",
                       "kappa,A,0.0000",    "onsets_first_only,A,1", "onsets_second_only,A,0",
                       "confusion,A/none,5"};
    // An OFF row before any ON row of its key is no bout and no onset: no
    // key is compared.
    QTest::newRow("release without a press")
        << "-A@0 +B@100 -B@200"
        << "-A@0 +B@100 -B@200" << 100 << 1000 << 200
        << QStringList{"units,,2", "kappa,,1.0000", "kappa,B,1.0000", "confusion,B/B,1",
                       "confusion,none/none,1"};
}

void TestAgreement::figures()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, unit);
    QFETCH(int, interval);
    QFETCH(int, tolerance);
    QFETCH(QStringList, expected);

    // Only these three settings are set from the row; every other setting keeps its default.
    AgreementSettings settings;
    settings.unit = unit;
    settings.interval = interval;
    settings.tolerance = tolerance;
    const AgreementResult result =
        pavlune::computeAgreement(rowsOf(first), rowsOf(second), settings);
    const QStringList lines = linesOf(result);
    for (const QString &line : expected) {
        // The key is the measure and key with the trailing comma, e.g. "kappa,D,". The comma keeps
        // "kappa,," from matching per-key lines.
        const QString measure = line.section(',', 0, 1) + ',';
        // The anchor and the escape make the key match only at the start of a line, so
        // "agreement," never matches "interval_agreement,...".
        const QStringList found =
            lines.filter(QRegularExpression('^' + QRegularExpression::escape(measure)));
        // Exactly one line must carry each measure and key. On failure, the message shows the key
        // and every line produced.
        QVERIFY2(found.size() == 1, qPrintable(measure + " in " + lines.join(' ')));
        QCOMPARE(found.first(), line);
    }
    // Every pair of codes is in the confusion table, and each unit once.
    std::int64_t confused = 0;
    // The confusion counts must add up to the number of units. A unit left out of the table, or
    // counted twice, makes this check fail.
    for (const pavlune::ConfusionCell &cell : result.confusion)
        confused += cell.units;
    QCOMPARE(confused, result.units);
    QCOMPARE(std::int64_t(result.firstCodes.size()), result.units);
    QCOMPARE(std::int64_t(result.secondCodes.size()), result.units);
}

void TestAgreement::kappaAgreesWithPlainReference()
{
    // The fixed seed makes the 200 random sessions the same on every run.
    std::mt19937 random(22);
    for (int session = 0; session < 200; ++session) {
        const std::vector<AgreementRow> first = randomRecord(random, 1000);
        // The second record starts within 1 s of the first, at either side, so the earlier start
        // sets the span.
        const std::vector<AgreementRow> second =
            randomRecord(random, std::uniform_int_distribution<int>(900, 1100)(random));
        AgreementSettings settings;
        // Only the unit is random. Interval and tolerance keep their defaults, since kappa depends
        // only on the unit codes.
        settings.unit = std::uniform_int_distribution<int>(1, 150)(random);
        const AgreementResult result = pavlune::computeAgreement(first, second, settings);

        // The rows are in time order and never empty, so front() and back() give each record's
        // first and last moments.
        const std::int64_t start = std::min(first.front().moment, second.front().moment);
        const std::int64_t end = std::max(first.back().moment, second.back().moment);
        // This is ceiling division, so a partly covered last unit still counts. A span of 250 with
        // a unit of 100 gives 3 units.
        const std::int64_t units = (end - start + settings.unit - 1) / settings.unit;
        QCOMPARE(result.units, units);
        const std::vector<KeyCode> firstCodes = plainCodes(first, start, settings.unit, units);
        const std::vector<KeyCode> secondCodes = plainCodes(second, start, settings.unit, units);
        QVERIFY(result.firstCodes == firstCodes);
        QVERIFY(result.secondCodes == secondCodes);

        // Each record gets its own share of units per code; the shares of each record add up to 1
        // over all of its codes.
        std::map<KeyCode, double> firstShares;
        std::map<KeyCode, double> secondShares;
        double equal = 0;
        for (std::size_t index = 0; index < firstCodes.size(); ++index) {
            firstShares[firstCodes[index]] += 1.0 / double(units);
            secondShares[secondCodes[index]] += 1.0 / double(units);
            equal += firstCodes[index] == secondCodes[index] ? 1.0 : 0.0;
        }
        double chance = 0;
        // Chance agreement is the sum, over codes, of the first share times the second share. A
        // code missing from the second record gets a share of 0 through operator[].
        for (const auto &[code, share] : firstShares)
            chance += share * secondShares[code];
        const double observed = units > 0 ? equal / double(units) : 0.0;
        // Kappa must be absent when there are no units or when chance agreement is 1. A chance of
        // 1 means both records give every unit the same single code, so 1 - chance is 0.
        if (units == 0 || std::abs(1.0 - chance) < 1e-12) {
            QVERIFY(!result.kappa);
            continue;
        }
        QVERIFY(result.kappa);
        // Kappa = (observed - chance) / (1 - chance). The session number is printed on failure so
        // that case can be found.
        QVERIFY2(std::abs(*result.kappa - (observed - chance) / (1.0 - chance)) < 1e-9,
                 qPrintable(QString::number(session)));
        // The overall agreement is the plain share of units whose two codes are equal.
        QVERIFY(std::abs(*result.agreement - observed) < 1e-9);
    }
}

void TestAgreement::codeTexts_data()
{
    // Bit i of a code stands for the letter 'A' + i. Key D is bit 3 and K is bit 10, giving "D+K";
    // code 0 is "none".
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0u << "none";
    QTest::newRow("A") << 1u << "A";
    QTest::newRow("D+K") << ((1u << 3) | (1u << 10)) << "D+K";
    // Letters come in bit order whatever order the bits were set in, so A comes before Z.
    QTest::newRow("A+Z") << ((1u << 25) | 1u) << "A+Z";
}

void TestAgreement::codeTexts()
{
    QFETCH(uint, code);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(pavlune::codeText(code)), text);
}

void TestAgreement::kappaBands_data()
{
    // The rows pin the edges: 0.39 is poor and 0.40 moderate, 0.60 and 0.80 are both substantial,
    // and 0.81 is almost perfect.
    QTest::addColumn<double>("kappa");
    QTest::addColumn<QString>("band");
    QTest::newRow("negative") << -0.2 << "poor";
    QTest::newRow("0.39") << 0.39 << "poor";
    QTest::newRow("0.40") << 0.40 << "moderate";
    QTest::newRow("0.60") << 0.60 << "substantial";
    QTest::newRow("0.80") << 0.80 << "substantial";
    QTest::newRow("0.81") << 0.81 << "almost perfect";
    QTest::newRow("1") << 1.0 << "almost perfect";
}

void TestAgreement::kappaBands()
{
    QFETCH(double, kappa);
    QFETCH(QString, band);
    QCOMPARE(QString::fromStdString(pavlune::kappaBand(kappa)), band);
}

// Runs the tests with no application object, since nothing here needs one.
QTEST_APPLESS_MAIN(TestAgreement)
#include "tst_agreement.moc"
