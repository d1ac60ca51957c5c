// SPDX-License-Identifier: MIT
#include "recording/timelinecoverage.h"

#include <QtTest>

using pavlune::TimelineCoverage;

namespace {

// Every moment of a table is told from this one, in hundredths.
constexpr pavlune::Moment kOrigin = 1000000;

// Runs "bar A 0 10; mark B 20; reset -100": bouts added and resets, with
// moments after kOrigin.
bool build(TimelineCoverage &coverage, const QString &script)
{
    // Steps are split on ';' and words on blanks. Every moment is an offset from kOrigin, so a
    // negative offset falls before it.
    for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList words = step.split(' ', Qt::SkipEmptyParts);
        // A reset takes exactly one offset and sets the new origin.
        if (words.size() == 2 && words[0] == "reset") {
            coverage.reset(kOrigin + words[1].toLongLong());
            continue;
        }
        // Every other step names a one-letter key, and the letter minus 'A' gives the key index.
        if (words.size() < 3 || words[1].size() != 1)
            return false;
        const int keyIndex = words[1].at(0).unicode() - 'A';
        // toLongLong gives 0 for text that is not a number, so a misspelled moment lands on
        // kOrigin itself.
        const pavlune::Moment at = kOrigin + words[2].toLongLong();
        // A bar needs a start and an end, and a mark needs one moment. Any other step returns
        // false, which fails the test through QVERIFY2.
        if (words[0] == "bar" && words.size() == 4)
            coverage.addBar(keyIndex, at, kOrigin + words[3].toLongLong());
        else if (words[0] == "mark" && words.size() == 3)
            coverage.addMark(keyIndex, at);
        else
            return false;
    }
    return true;
}

// What a check finds: "A 0 10 bar" is what key A's bins 0 to 10 hold (bar,
// mark, both or none); "bin 100000 6250" is the bin of a moment.
QString check(const TimelineCoverage &coverage, const QString &question)
{
    const QStringList words = question.split(' ');
    // "bin X" asks which bin the moment kOrigin + X falls in. A moment before the origin gives -1.
    if (words.size() == 3 && words[0] == "bin")
        return QStringLiteral("bin %1 %2")
            .arg(words[1])
            .arg(coverage.binOf(kOrigin + words[1].toLongLong()));
    if (words.size() < 3)
        return QStringLiteral("malformed");
    // covered takes bin numbers, not moments. The row "the bins beyond the range asked are
    // clamped" checks asked ranges past either end.
    const std::uint8_t found = coverage.covered(words[0].at(0).unicode() - 'A',
                                                words[1].toLongLong(), words[2].toLongLong());
    // By kNames, bit 1 is a bar and bit 2 a mark. Masking with 3 keeps the index inside kNames.
    static const char *const kNames[] = {"none", "bar", "mark", "both"};
    return QStringLiteral("%1 %2 %3 %4").arg(words[0], words[1], words[2], kNames[found & 3]);
}

} // namespace

class TestTimelineCoverage : public QObject
{
    Q_OBJECT

private slots:
    void coverage_data();
    void coverage();
};

void TestTimelineCoverage::coverage_data()
{
    QTest::addColumn<QString>("script");
    // The origin is expected at the first moment that was added and kept. A reversed bar does not
    // set it, which is why that row expects 30.
    QTest::addColumn<qint64>("origin"); // after kOrigin
    // The bin width is in hundredths per bin.
    QTest::addColumn<qint64>("binWidth");
    QTest::addColumn<QStringList>("checks");

    // At width 1, each hundredth after the origin is its own bin, so A's bar fills bins 0 to 10.
    QTest::newRow("a bar and a mark, a hundredth a bin")
        << "bar A 0 10; mark B 20" << 0LL << 1LL
        << QStringList{"A 0 10 bar", "A 11 100 none", "B 20 20 mark", "C 0 8192 none"};
    // A bar at 100050 would fall in bin 100050 at width 1. At width 16 it falls in bin 6253, where
    // width 8 would give 12506. After merging, B's mark at 20 moves to bin 20 / 16 = 1 and A's
    // first bar to bin 0.
    QTest::newRow("a bout past the last bin: the bins merge, the marks stay")
        << "bar A 0 10; mark B 20; bar A 100000 100050" << 0LL << 16LL
        << QStringList{"bin 100000 6250", "A 0 0 bar", "B 1 1 mark", "A 6250 6253 bar",
                       "A 2 6249 none"};
    // At width 16 the bar covers bins 0 to 6250, and the mark at 50000 falls in bin 3125, so that
    // bin holds both.
    QTest::newRow("a bar and a mark in one bin")
        << "bar A 0 100000; mark A 50000" << 0LL << 16LL
        << QStringList{"A 3125 3125 both", "A 3124 3124 bar", "A 6251 8191 none"};
    // Anything that starts before the origin is left out, even D's bar, which ends after it.
    QTest::newRow("before the origin: outside the bins, passed over")
        << "bar A 0 10; mark C -5; bar D -10 5" << 0LL << 1LL
        << QStringList{"bin -1 -1", "C 0 8192 none", "D 0 8192 none"};
    // After the reset the origin is 100 hundredths earlier. The bar added again therefore sits in
    // bins 100 to 110, and the mark at -50 in bin 50.
    QTest::newRow("reset to an earlier origin: the bouts added again")
        << "bar A 0 10; reset -100; bar A 0 10; mark B -50" << -100LL << 1LL
        << QStringList{"A 100 110 bar", "A 0 99 none", "B 50 50 mark"};
    QTest::newRow("a bar that ends before it starts: passed over")
        << "bar A 10 0; mark B 30" << 30LL << 1LL << QStringList{"A 0 8192 none", "B 0 0 mark"};
    // A mark at 8191 stays in its bin at width 1, so the width is not widened for it.
    QTest::newRow("the bins beyond the range asked are clamped")
        << "bar A 0 0; mark A 8191" << 0LL << 1LL << QStringList{"A -5 0 bar", "A 8191 9000 mark"};
}

void TestTimelineCoverage::coverage()
{
    QFETCH(QString, script);
    QFETCH(qint64, origin);
    QFETCH(qint64, binWidth);
    QFETCH(QStringList, checks);
    TimelineCoverage coverage;
    QVERIFY2(build(coverage, script), qPrintable(script));
    QCOMPARE(coverage.origin(), kOrigin + origin);
    QCOMPARE(coverage.binWidth(), binWidth);
    QStringList found;
    for (const QString &question : std::as_const(checks))
        found << check(coverage, question);
    QCOMPARE(found, checks);
}

QTEST_APPLESS_MAIN(TestTimelineCoverage)
#include "tst_timelinecoverage.moc"
