// SPDX-License-Identifier: MIT
#include "common/scriptedsession.h"
#include "recording/keyrecorder.h"
#include "recording/recordrow.h"
#include "recording/sessionsummary.h"

#include <QtTest>

using pavlune::SessionSummary;

namespace {

// A scripted session whose summary reads the rows as they come.
struct Session : ScriptedSession
{
    SessionSummary summary;

    void run(const QString &script)
    {
        // Each call hands update the whole row list so far. readingAtOnceEqualsReadingRowByRow
        // expects this to give the same figures as one update over the finished list. The script
        // goes into the failure message, so the row that broke is named.
        QVERIFY2(ScriptedSession::run(script, [this] { summary.update(recorder.rows()); }),
                 qPrintable(script));
    }
};

// "A: 3 bouts, 2 timed, total 150, longest 100"
QString figuresOf(const SessionSummary &summary, int keyIndex)
{
    // Index 0 prints as 'A' and 1 as 'B', so the text matches the expected strings in the data
    // rows. KeyFigures is read by reference, so the figures are those after the summary's last
    // update.
    const pavlune::KeyFigures &f = summary.figures(keyIndex);
    return QStringLiteral("%1: %2 rows, %3 bouts, %4 timed, total %5, longest %6")
        .arg(QChar('A' + keyIndex))
        .arg(f.rows)
        .arg(f.bouts)
        .arg(f.timedBouts)
        .arg(f.totalHold)
        .arg(f.longestHold);
}

} // namespace

class TestSessionSummary : public QObject
{
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void boutsAcrossMidnight();
    void readingAtOnceEqualsReadingRowByRow();
    void restoredRowsCountAsRecordedOnes();
    void holdsAtTheLongest_data();
    void holdsAtTheLongest();
    void timeDiffsReadBack_data();
    void timeDiffsReadBack();
};

void TestSessionSummary::figures_data()
{
    // In the scripts, A+ and A- are a key going down and up at a time of day. By the row names,
    // "off" stands for Include Off Action unchecked and "on" turns it back. "next-day" is used
    // where the clock passes midnight.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("figures"); // of the keys with rows, A to Z
    QTest::addColumn<qint64>("observed");     // hundredths

    // A holds for 0.25 s and 0.5 s, which gives 25 + 50 = 75 hundredths with 50 the longest. B
    // holds for 60 s, which is 6000. The observed span runs from the first row at 14:00:00 to the
    // last at 14:01:02, so it is 6200.
    QTest::newRow("taps and a long hold")
        << "A+ 14:00:00.000 A- 14:00:00.250 A+ 14:00:01.000 A- 14:00:01.500 "
           "B+ 14:00:02.000 B- 14:01:02.000"
        << QStringList{"A: 4 rows, 2 bouts, 2 timed, total 75, longest 50",
                       "B: 2 rows, 1 bouts, 1 timed, total 6000, longest 6000"}
        << 6200LL;
    // The observed span is 300, from the first row to the last. It is not the sum of the holds,
    // 300 + 100, since F's hold lies within E's.
    QTest::newRow("overlapping holds: each key its own bout")
        << "E+ 09:00:00.000 F+ 09:00:01.000 F- 09:00:02.000 E- 09:00:03.000"
        << QStringList{"E: 2 rows, 1 bouts, 1 timed, total 300, longest 300",
                       "F: 2 rows, 1 bouts, 1 timed, total 100, longest 100"}
        << 300LL;
    // With the off action left out, each press makes one row, so there is no release to time a
    // hold. The span ends at the last recorded row, 10:00:05, which gives 500 rather than 600.
    QTest::newRow("Include Off Action unchecked: counts, no holds")
        << "off A+ 10:00:00.000 A- 10:00:01.000 A+ 10:00:05.000 A- 10:00:06.000"
        << QStringList{"A: 2 rows, 2 bouts, 0 timed, total 0, longest 0"} << 500LL;
    // The middle bout has only its down row, which makes 2 + 1 + 2 = 5 rows. The two timed holds
    // are 100 + 50 = 150, and the span from 10:00:00 to 10:00:04.5 is 450.
    QTest::newRow("unchecked for one bout of three")
        << "A+ 10:00:00.000 A- 10:00:01.000 off A+ 10:00:02.000 A- 10:00:03.000 on "
           "A+ 10:00:04.000 A- 10:00:04.500"
        << QStringList{"A: 5 rows, 3 bouts, 2 timed, total 150, longest 100"} << 450LL;
    // A was pressed last but is listed first, because keysWithRows goes in key order. A's bout has
    // no release, so it is counted but not timed.
    QTest::newRow("a key still held: a bout without an end")
        << "B+ 10:00:00.000 B- 10:00:00.300 A+ 10:00:01.000"
        << QStringList{"A: 1 rows, 1 bouts, 0 timed, total 0, longest 0",
                       "B: 2 rows, 1 bouts, 1 timed, total 30, longest 30"}
        << 100LL;
    // An empty script leaves no key with rows and an observed span of zero.
    QTest::newRow("nothing recorded") << "" << QStringList{} << 0LL;
}

void TestSessionSummary::figures()
{
    QFETCH(QString, script);
    QFETCH(QStringList, figures);
    QFETCH(qint64, observed);
    Session session;
    session.run(script);
    // This is a second update over rows already read, so it must count nothing twice. The check on
    // rowsRead below confirms it read each row exactly once.
    session.summary.update(session.recorder.rows());
    QStringList found;
    for (const int keyIndex : session.summary.keysWithRows())
        found << figuresOf(session.summary, keyIndex);
    QCOMPARE(found, figures);
    QCOMPARE(session.summary.observedHundredths(), observed);
    // rowsRead counts every row, row 0 included. The restore test below starts copying at row 1
    // and leaves row 0 out.
    QCOMPARE(session.summary.rowsRead(), session.recorder.rows().size());
}

void TestSessionSummary::boutsAcrossMidnight()
{
    Session session;
    // A holds 23:59:00.000 to 23:59:59.500, which is 5950. B holds 50 across midnight. A's second
    // bout is 100, so A's total is 6050 with 5950 the longest.
    session.run("A+ 23:59:00.000 A- 23:59:59.500 B+ 23:59:59.900 next-day B- 00:00:00.400 "
                "A+ 00:30:00.000 A- 00:30:01.000");
    const std::vector<pavlune::Bout> &bouts = session.summary.bouts();
    // The three bouts are A's first, B's, and A's second, so B's bout sits at index 1.
    QCOMPARE(bouts.size(), std::size_t(3));
    // B's bout starts on the 13th and ends on the 14th, 50 hundredths later.
    const pavlune::Bout &b = bouts[1];
    QCOMPARE(b.keyIndex, 1);
    QCOMPARE(b.hold, 50);
    // Moments carry the date, so end minus start is still 50 across the change of day and does not
    // go negative.
    QCOMPARE(b.end - b.start, 50);
    QCOMPARE(pavlune::partsOf(b.start).day, 13);
    QCOMPARE(pavlune::partsOf(b.end).day, 14);
    // The span runs from 23:59:00 to 00:30:01 the next day: 60 s + 30 min + 1 s, which is 186100
    // hundredths.
    QCOMPARE(session.summary.observedHundredths(), (60 + 30 * 60 + 1) * 100LL);
    QCOMPARE(figuresOf(session.summary, 0),
             "A: 4 rows, 2 bouts, 2 timed, total 6050, longest 5950");
}

void TestSessionSummary::readingAtOnceEqualsReadingRowByRow()
{
    Session session;
    // The script mixes a finished bout, an overlap of E and F, and B still held, so the
    // incremental and one-shot readings are tested on every case.
    session.run("A+ 10:00:00.000 A- 10:00:01.000 E+ 10:00:02.000 F+ 10:00:02.500 "
                "F- 10:00:03.000 B+ 10:00:04.000");
    SessionSummary atOnce;
    atOnce.update(session.recorder.rows());
    // All kKeyCount keys are compared, the keys with no rows too.
    for (int keyIndex = 0; keyIndex < pavlune::kKeyCount; ++keyIndex)
        QCOMPARE(figuresOf(atOnce, keyIndex), figuresOf(session.summary, keyIndex));
    QCOMPARE(atOnce.bouts().size(), session.summary.bouts().size());
    // Cleared, it reads the record from its start again.
    atOnce.clear();
    // After clear, rowsRead is back to zero, so the next update reads the list from row 0.
    QCOMPARE(atOnce.rowsRead(), std::size_t(0));
    QCOMPARE(atOnce.keysWithRows(), std::vector<int>{});
}

void TestSessionSummary::restoredRowsCountAsRecordedOnes()
{
    // A session across midnight, restored from its rows' texts and moments:
    // the key, edge and TimeDiff read back from the text sum as recorded.
    const QString script = "A+ 23:59:00.000 A- 23:59:59.500 B+ 23:59:59.900 next-day "
                           "B- 00:00:00.400 off A+ 00:30:00.000 A- 00:30:01.000";
    // The script crosses midnight and also leaves the off action out for A's last bout. The
    // restored figures must therefore come from the row texts and the moments, not from recording.
    Session recorded;
    recorded.run(script);
    std::vector<std::string> journal;
    std::vector<pavlune::Moment> moments;
    // The copy starts at row 1, so only the key rows are restored. The texts and the moments are
    // kept in step, one moment per text.
    for (std::size_t i = 1; i < recorded.recorder.rows().size(); ++i) {
        journal.emplace_back(recorded.recorder.rows().row(i));
        moments.push_back(recorded.recorder.rows().moment(i));
    }

    Session restored;
    restored.recorder.restoreRows(journal, moments);
    restored.summary.update(restored.recorder.rows());
    for (int keyIndex = 0; keyIndex < pavlune::kKeyCount; ++keyIndex)
        QCOMPARE(figuresOf(restored.summary, keyIndex), figuresOf(recorded.summary, keyIndex));
    QCOMPARE(restored.summary.bouts().size(), recorded.summary.bouts().size());
    for (std::size_t i = 0; i < recorded.summary.bouts().size(); ++i) {
        // Starts and ends are compared as moments, so the dates given to restoreRows must put B's
        // end on the next day, as recording did.
        QCOMPARE(restored.summary.bouts()[i].start, recorded.summary.bouts()[i].start);
        QCOMPARE(restored.summary.bouts()[i].end, recorded.summary.bouts()[i].end);
    }
    QCOMPARE(restored.summary.observedHundredths(), recorded.summary.observedHundredths());
}

void TestSessionSummary::holdsAtTheLongest_data()
{
    QTest::addColumn<QString>("release");  // the next day; A went down at 10:00:00.000
    QTest::addColumn<QString>("timeDiff"); // the OFF row's
    QTest::addColumn<QString>("figures");

    // 10:00:00.000 to 09:59:59.990 the next day is one day less a hundredth: 8640000 - 1 =
    // 8639999.
    QTest::newRow("a hundredth short of a day")
        << "09:59:59.990"
        << "8639999"
        << "A: 2 rows, 1 bouts, 1 timed, total 8639999, longest 8639999";
    QTest::newRow("a day: the longest hold")
        << "10:00:00.000"
        << "8640000"
        << "A: 2 rows, 1 bouts, 1 timed, total 8640000, longest 8640000";
    // The OFF row still writes 8640001 as its TimeDiff, but a hold longer than a day adds nothing
    // to timed, total or longest. The bout is still counted.
    QTest::newRow("a hundredth longer: shown, not timed")
        << "10:00:00.010"
        << "8640001"
        << "A: 2 rows, 1 bouts, 0 timed, total 0, longest 0";
}

void TestSessionSummary::holdsAtTheLongest()
{
    QFETCH(QString, release);
    QFETCH(QString, timeDiff);
    QFETCH(QString, figures);
    Session recorded;
    recorded.run("A+ 10:00:00.000 next-day A- " + release);
    const pavlune::RecordList &rows = recorded.recorder.rows();
    // The three rows are row 0, then A's ON row and A's OFF row.
    QCOMPARE(rows.size(), std::size_t(3));
    const std::optional<pavlune::RecordRow> off = pavlune::RecordRow::read(rows.row(2));
    QVERIFY(off);
    // value_or(-1) shows a missing TimeDiff as -1, which no data row expects, so a missing
    // TimeDiff fails the comparison.
    QCOMPARE(QString::number(off->timeDiff.value_or(-1)), timeDiff);
    QCOMPARE(figuresOf(recorded.summary, 0), figures);
    // The bout ends where the key went up, held or not.
    QCOMPARE(recorded.summary.bouts().at(0).end, rows.moment(2));

    // Restored from the rows' texts, the same.
    Session restored;
    // Only the ON and OFF rows are restored, with their moments. The day limit must then hold
    // whether the TimeDiff is read from text or taken from recording.
    restored.recorder.restoreRows({std::string(rows.row(1)), std::string(rows.row(2))},
                                  {rows.moment(1), rows.moment(2)});
    restored.summary.update(restored.recorder.rows());
    QCOMPARE(figuresOf(restored.summary, 0), figures);
}

void TestSessionSummary::timeDiffsReadBack_data()
{
    // The TimeDiff of a restored OFF row, as a file may give it.
    QTest::addColumn<QString>("timeDiff");
    QTest::addColumn<QString>("figures");

    // The two stamps differ by 35 hundredths, yet this row expects 8640000. The hold therefore
    // comes from the TimeDiff text and not from the stamps.
    QTest::newRow("a day") << "8640000"
                           << "A: 2 rows, 1 bouts, 1 timed, total 8640000, longest 8640000";
    QTest::newRow("a day and a hundredth") << "8640001"
                                           << "A: 2 rows, 1 bouts, 0 timed, total 0, longest 0";
    // 4294967296 is 2^32. The row expects it to be read as one number above a day, so it is not
    // timed.
    QTest::newRow("more than 32 bits hold") << "4294967296"
                                            << "A: 2 rows, 1 bouts, 0 timed, total 0, longest 0";
    QTest::newRow("more than any number holds")
        << "99999999999999999999999"
        << "A: 2 rows, 1 bouts, 0 timed, total 0, longest 0";
    QTest::newRow("empty") << ""
                           << "A: 2 rows, 1 bouts, 0 timed, total 0, longest 0";
    // Leading zeros are read as the number 35.
    QTest::newRow("leading zeros") << "0035"
                                   << "A: 2 rows, 1 bouts, 1 timed, total 35, longest 35";
}

void TestSessionSummary::timeDiffsReadBack()
{
    QFETCH(QString, timeDiff);
    QFETCH(QString, figures);
    Session restored;
    restored.recorder.restoreRows(
        {"A/10:00:00.00\t10:00:00.00\t0\tON\tLooks at door",
         "A/10:00:00.35\t10:00:00.35\t" + timeDiff.toStdString() + "\tOFF\tLooks at door"},
        {pavlune::kNoMoment, pavlune::kNoMoment});
    restored.summary.update(restored.recorder.rows());
    QCOMPARE(figuresOf(restored.summary, 0), figures);
}

QTEST_GUILESS_MAIN(TestSessionSummary)
#include "tst_sessionsummary.moc"
