// SPDX-License-Identifier: MIT
#include "common/fakeclock.h"
#include "recording/keyrecorder.h"
#include "recording/moment.h"
#include "recording/recordrow.h"

#include <QtTest>

using pavlune::KeyRecorder;
using pavlune::KeyState;

namespace {

// Records what the recorder tells its listener.
class ListenerLog : public pavlune::RecorderListener
{
public:
    // Builds entries such as "B=1" from the letter at keyIndex past 'A' and the state's number;
    // keyStates reads that number as 0 idle, 1 held and 2 released.
    void keyStateChanged(int keyIndex, KeyState state) override
    {
        events << QStringLiteral("%1=%2").arg(QChar('A' + keyIndex)).arg(int(state));
    }
    void rowsAppended(std::size_t first, std::size_t count) override
    {
        // Row 0 is the header, so the first key row appended is announced as "rows 1+1".
        events << QStringLiteral("rows %1+%2").arg(first).arg(count);
    }
    void recordReset() override { events << QStringLiteral("reset"); }
    void keyEventHandled() override { events << QStringLiteral("handled"); }
    QStringList events;
};

// A recorder with a clock set to 14:35:07 plus a number of hundredths.
struct Fixture
{
    // Members are built in declaration order, so the clock exists before texts is built from it,
    // and both tables exist before the recorder gets them; reordering these lines would hand on
    // objects not yet built.
    FakeClock clock;
    pavlune::TimeTexts texts{clock};
    pavlune::ActionTable actions;
    KeyRecorder recorder{texts, actions};

    Fixture()
    {
        // Only action slots 0 and 1 get text, so keys A and B show Start and Bell, and any other
        // letter writes an empty Action column.
        actions.setText(0, "Start");
        actions.setText(1, "Bell");
        // Puts the header in row 0, so each expected list in the tests starts with kHeader, and
        // listener counts start at row 1.
        recorder.ensureHeader();
    }

    // Runs a script of events such as "A+45 B+50 A-80 reset #49+90 A+95r
    // B-99@90": a key (a letter, or # and a key code) with + for down or - for
    // up, handled at 14:35:07 plus the given hundredths; then optionally r for
    // a press marked auto-repeat, and @ with the hundredths (of the same
    // clock) at which the display server stamped the event. Without @ the
    // event carries no time of its own.
    void run(const QString &script)
    {
        // Captures: 1 the key, 2 the edge, 3 the handled hundredths, 4 the optional r, 5 the
        // optional stamp. The stamp may be negative. Being static, the pattern is compiled once
        // for all calls.
        static const QRegularExpression token(
            QStringLiteral("^(#\\d+|[A-Z])([+-])(\\d+)(r?)(?:@(-?\\d+))?$"));
        for (const QString &word : script.split(' ', Qt::SkipEmptyParts)) {
            if (word == "reset") {
                recorder.reset();
                continue;
            }
            const QRegularExpressionMatch match = token.match(word);
            QVERIFY2(match.hasMatch(), qPrintable(word));
            const QString key = match.captured(1);
            // A letter is sent as its own character code ('A' is 65), and "#49" as code 49, so
            // codes outside the letters can be tried.
            const int code = key.startsWith('#') ? key.mid(1).toInt() : key.at(0).unicode();
            // The clock is set before now() is read, so the reading carries this event's
            // hundredths.
            setHundredths(match.captured(3).toLongLong());
            // An eventMsecs of 0 means the event has no stamp of its own, and the recorder uses
            // the handled reading, as the "zero" fallback row shows.
            pavlune::KeyEventTime time{0, clock.now()};
            // With @, the stamp is the monotonic time of those hundredths: "@10" gives 5000000 +
            // 100 = 5000100 ms, on the same scale as the clock's monotonic reading.
            if (match.hasCaptured(5))
                time.eventMsecs = quint64(monotonicAt(match.captured(5).toLongLong()));
            if (match.captured(2) == "+")
                recorder.keyDown(code, time, match.captured(4) == "r");
            else
                recorder.keyUp(code, time);
        }
    }

    // The clock at 14:35:07 plus the hundredths; its monotonic clock runs
    // beside it from kMonotonicAtStart.
    static constexpr qint64 kMonotonicAtStart = 5000000;
    // One hundredth is 10 ms: hundredths 45 map to 5000450.
    static qint64 monotonicAt(qint64 hundredths) { return kMonotonicAtStart + hundredths * 10; }
    // Each call starts again from 14:35:07.000 and then adds the offset, so calls never pile up.
    // For example, 45 gives 14:35:07.450, and the monotonic reading moves with it.
    void setHundredths(qint64 hundredths)
    {
        clock.setTime(14, 35, 7, 0);
        clock.reading.msecsSinceMidnight += hundredths * 10;
        clock.reading.monotonicMsecs = monotonicAt(hundredths);
    }

    // Turns each record row into text with tabs shown as '|', so the expected rows read column by
    // column.
    QStringList rows() const
    {
        QStringList list;
        for (std::size_t i = 0; i < recorder.rows().size(); ++i)
            list << QString::fromStdString(std::string(recorder.rows()[i])).replace('\t', '|');
        return list;
    }
};

// The header row as rows() shows it, compared literally with row 0.
const QString kHeader = QStringLiteral("Key/Time|Time||TimeDiff|ON/OFF|Action");

} // namespace

// Each slot ending in _data fills a table, and QTest runs the slot of the same name once for each
// row.
class TestKeyRecorder : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void keyStates_data();
    void keyStates();
    void offActionUnchecked();
    void actionTextOfTheMoment();
    void resetKeepsHeldKeys();
    void ensureHeaderOnlyOnce();
    void restoredRowsComeAfterTheHeader();
    void listenerHearsEveryChange();
    void releaseBeforeAnyPress();
    void acrossMidnight();
    void growsPast32767Rows();
    void eventTimes_data();
    void eventTimes();
    void eventTimeFallbacks_data();
    void eventTimeFallbacks();
    void eventTimeAcrossMidnight();
};

// TimeDiff is the release minus that key's own press, in hundredths. For example, "A+45 A-80"
// gives 80 - 45 = 35.
void TestKeyRecorder::sequences_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("tap") << "A+45 A-80"
                         << QStringList{kHeader, "A/14:35:07.45|14:35:07.45|0|ON|Start",
                                        "A/14:35:07.80|14:35:07.80|35|OFF|Start"};
    // Each key measures from its own press, so B's hold is 90 - 50 = 40, however A's release falls
    // between.
    QTest::newRow("hold A, press B, release A, release B")
        << "A+45 B+50 A-80 B-90"
        << QStringList{kHeader, "A/14:35:07.45|14:35:07.45|0|ON|Start",
                       "B/14:35:07.50|14:35:07.50|0|ON|Bell",
                       "A/14:35:07.80|14:35:07.80|35|OFF|Start",
                       "B/14:35:07.90|14:35:07.90|40|OFF|Bell"};
    QTest::newRow("hold A, press B, release B, release A")
        << "A+45 B+50 B-80 A-90"
        << QStringList{kHeader, "A/14:35:07.45|14:35:07.45|0|ON|Start",
                       "B/14:35:07.50|14:35:07.50|0|ON|Bell",
                       "B/14:35:07.80|14:35:07.80|30|OFF|Bell",
                       "A/14:35:07.90|14:35:07.90|45|OFF|Start"};
    // C has no action text, so its ON and OFF rows end with an empty Action.
    QTest::newRow("three keys at once") << "A+10 B+20 C+30 B-40 A-50 C-60"
                                        << QStringList{kHeader,
                                                       "A/14:35:07.10|14:35:07.10|0|ON|Start",
                                                       "B/14:35:07.20|14:35:07.20|0|ON|Bell",
                                                       "C/14:35:07.30|14:35:07.30|0|ON|",
                                                       "B/14:35:07.40|14:35:07.40|20|OFF|Bell",
                                                       "A/14:35:07.50|14:35:07.50|40|OFF|Start",
                                                       "C/14:35:07.60|14:35:07.60|30|OFF|"};
    // Presses marked r add no row and do not move the press time: the release at 50 measures 40
    // from the first press at 10.
    QTest::newRow("auto-repeat presses record nothing")
        << "A+10 A+40r A+43r A+46r A-50"
        << QStringList{kHeader, "A/14:35:07.10|14:35:07.10|0|ON|Start",
                       "A/14:35:07.50|14:35:07.50|40|OFF|Start"};
    QTest::newRow("auto-repeat of one key while another is held")
        << "A+10 B+20 B+30r A-35 B+40r B+45r B-60"
        << QStringList{kHeader, "A/14:35:07.10|14:35:07.10|0|ON|Start",
                       "B/14:35:07.20|14:35:07.20|0|ON|Bell",
                       "A/14:35:07.35|14:35:07.35|25|OFF|Start",
                       "B/14:35:07.60|14:35:07.60|40|OFF|Bell"};
    // An unmarked press of a key already down writes a new ON row and restarts the hold, so the
    // release measures 50 - 30 = 20.
    QTest::newRow("a press of a held key, its release unseen, starts a new hold")
        << "A+10 A+30 A-50"
        << QStringList{kHeader, "A/14:35:07.10|14:35:07.10|0|ON|Start",
                       "A/14:35:07.30|14:35:07.30|0|ON|Start",
                       "A/14:35:07.50|14:35:07.50|20|OFF|Start"};
    // Codes 49 and 32, the ASCII digit one and space, lie outside the letters and add no rows.
    QTest::newRow("digit and space record nothing")
        << "#49+10 #49-20 #32+30 #32-40" << QStringList{kHeader};
    // Press and release in the same hundredth give a TimeDiff of 0.
    QTest::newRow("press and release in one hundredth")
        << "C+45 C-45"
        << QStringList{kHeader, "C/14:35:07.45|14:35:07.45|0|ON|",
                       "C/14:35:07.45|14:35:07.45|0|OFF|"};
    QTest::newRow("two taps") << "A+10 A-20 Z+30 Z-70"
                              << QStringList{kHeader, "A/14:35:07.10|14:35:07.10|0|ON|Start",
                                             "A/14:35:07.20|14:35:07.20|10|OFF|Start",
                                             "Z/14:35:07.30|14:35:07.30|0|ON|",
                                             "Z/14:35:07.70|14:35:07.70|40|OFF|"};
    // The reset drops A's ON row but keeps its press time, so the later release still measures 60
    // - 10 = 50.
    QTest::newRow("reset with a key held")
        << "A+10 reset A-60" << QStringList{kHeader, "A/14:35:07.60|14:35:07.60|50|OFF|Start"};
    // Codes 64 and 91 sit just below 'A' (65) and just above 'Z' (90), and neither adds a row.
    QTest::newRow("key codes just outside the letters")
        << "#64+10 #91+20 #64-30 #91-40" << QStringList{kHeader};
}

// A fresh fixture for each data row keeps scripts from sharing held keys or rows.
void TestKeyRecorder::sequences()
{
    QFETCH(QString, script);
    QFETCH(QStringList, rows);
    Fixture f;
    f.run(script);
    QCOMPARE(f.rows(), rows);
}

void TestKeyRecorder::keyStates_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("states"); // A, B and C: i idle, h held, r released

    QTest::newRow("start") << ""
                           << "iii";
    QTest::newRow("held") << "A+1"
                          << "hii";
    QTest::newRow("two keys held") << "A+1 B+2"
                                   << "hhi";
    QTest::newRow("both released") << "A+1 B+2 A-3 B-4"
                                   << "rri";
    QTest::newRow("held again") << "A+1 A-2 A+3"
                                << "hii";
    // A release with no press before it still leaves C in the released state.
    QTest::newRow("release from idle") << "C-1"
                                       << "iir";
    // After reset every key reads idle, even A, whose press resetKeepsHeldKeys shows is kept.
    QTest::newRow("reset") << "A+1 B+2 B-3 reset"
                           << "iii";
}

void TestKeyRecorder::keyStates()
{
    QFETCH(QString, script);
    QFETCH(QString, states);
    Fixture f;
    f.run(script);
    QString seen;
    // Indexes "ihr" by the state's number, which assumes Idle, Held and Released are 0, 1 and 2.
    for (int key = 0; key < 3; ++key)
        seen += "ihr"[int(f.recorder.keyState(key))];
    QCOMPARE(seen, states);
}

void TestKeyRecorder::offActionUnchecked()
{
    Fixture f;
    // With this off, releases add no row at all, so the script below yields only the three ON
    // rows.
    f.recorder.setIncludeOffAction(false);
    f.run("A+10 B+20 A-30 A+40 B-45 A-50");
    QCOMPARE(f.rows(), (QStringList{kHeader, "A/14:35:07.10|14:35:07.10|0|ON|Start",
                                    "B/14:35:07.20|14:35:07.20|0|ON|Bell",
                                    "A/14:35:07.40|14:35:07.40|0|ON|Start"}));
    // Each release still ends its key's hold: the next release measures from
    // the next press.
    f.recorder.setIncludeOffAction(true);
    // The release at 75 measures 15 from the press at 60, not from any press made while releases
    // were left out.
    f.run("A+60 A-75");
    QCOMPARE(f.rows().constLast(), "A/14:35:07.75|14:35:07.75|15|OFF|Start");
}

void TestKeyRecorder::actionTextOfTheMoment()
{
    Fixture f;
    f.run("A+10");
    // Action text is looked up when each row is written, so A's OFF row shows the new text while
    // its ON row keeps the old one.
    f.actions.setText(0, "Stop");
    f.run("A-20");
    QCOMPARE(f.rows().mid(1), (QStringList{"A/14:35:07.10|14:35:07.10|0|ON|Start",
                                           "A/14:35:07.20|14:35:07.20|10|OFF|Stop"}));
}

// Reset empties the record back to the header, while keys still down and the action texts stay as
// they were.
void TestKeyRecorder::resetKeepsHeldKeys()
{
    Fixture f;
    f.run("A+10 B+20 B-30 reset");
    QVERIFY(f.recorder.isDown(0));
    QVERIFY(!f.recorder.isDown(1));
    QCOMPARE(f.actions.text(0), std::string("Start"));
    QCOMPARE(f.rows(), QStringList{kHeader});
}

void TestKeyRecorder::ensureHeaderOnlyOnce()
{
    Fixture f; // the fixture already ensured the header once
    f.recorder.ensureHeader();
    f.run("A+10");
    f.recorder.ensureHeader();
    // Two rows are the one header and A's ON row: calling ensureHeader again, before or after key
    // rows, adds no second header.
    QCOMPARE(f.rows().size(), 2);
    QCOMPARE(f.rows().first(), kHeader);
}

void TestKeyRecorder::restoredRowsComeAfterTheHeader()
{
    Fixture f;
    ListenerLog log;
    f.recorder.setListener(&log);
    f.run("B+10");
    // Restored text is kept byte for byte, including the UTF-8 action, which is why the comparison
    // decodes it with fromUtf8.
    const std::vector<std::string> earlier = {"A/14:35:07.00\t14:35:07.00\t0\tON\tStart é",
                                              "A/14:35:07.50\t14:35:07.50\t50\tOFF\t"};
    // The restored rows are appended after those already present, at index 2 behind B's ON row,
    // and are announced as one append.
    f.recorder.restoreRows(earlier, {pavlune::kNoMoment, 1000});
    // Restoring nothing sends the listener no notice.
    f.recorder.restoreRows({}, {});
    QCOMPARE(f.rows().mid(2),
             (QStringList{QString::fromUtf8("A/14:35:07.00|14:35:07.00|0|ON|Start é"),
                          "A/14:35:07.50|14:35:07.50|50|OFF|"}));
    // The first "handled" is the one sent after B's press; everything after it must be the single
    // notice for the two restored rows.
    QCOMPARE(log.events.mid(log.events.indexOf("handled") + 1), QStringList{"rows 2+2"});
    // The recorder's own state goes on from where it was: B is still held.
    QVERIFY(f.recorder.isDown(1));
    // The restored rows of A do not touch A's state.
    QCOMPARE(f.recorder.keyState(0), KeyState::Idle);
    f.run("B-30");
    // TimeDiff 20 is 30 - 10, measured from B's press made before the restore.
    QCOMPARE(f.rows().constLast(), QStringLiteral("B/14:35:07.30|14:35:07.30|20|OFF|Bell"));
}

void TestKeyRecorder::listenerHearsEveryChange()
{
    Fixture f;
    ListenerLog log;
    f.recorder.setListener(&log);
    f.run("A+10 B+20 #49+30 A-40");
    // Each key event ends with "handled", after any state and row notices; #49 changes nothing and
    // sends only "handled". A's release reports state 2, released.
    QCOMPARE(log.events, (QStringList{"A=1", "rows 1+1", "handled", "B=1", "rows 2+1", "handled",
                                      "handled", "A=2", "rows 3+1", "handled"}));
    log.events.clear();
    f.recorder.reset();
    // Only the count, the first entry (A set idle) and the final "reset" are checked, not the
    // order of those in between.
    QCOMPARE(log.events.size(), 27);
    QCOMPARE(log.events.last(), "reset");
    QCOMPARE(log.events.first(), "A=0");
}

void TestKeyRecorder::releaseBeforeAnyPress()
{
    // No press time to subtract from: the OFF row leaves its TimeDiff column empty.
    Fixture f;
    f.run("A-10");
    QCOMPARE(f.rows(), (QStringList{kHeader, "A/14:35:07.10|14:35:07.10||OFF|Start"}));
    // B measures from its own press at 20, unaffected by A's unmatched release.
    f.run("B+20 B-30");
    QCOMPARE(f.rows().last(), "B/14:35:07.30|14:35:07.30|10|OFF|Bell");
}

void TestKeyRecorder::acrossMidnight()
{
    Fixture f;
    // Sets the year, month and day; setTime then sets the time of day.
    f.clock.reading = {2026, 12, 31, 0};
    f.clock.setTime(23, 59, 59, 900);
    f.recorder.keyDown('M');
    f.clock.reading = {2027, 1, 1, 0};
    f.clock.setTime(0, 0, 0, 100);
    f.recorder.keyUp('M');
    // M has no action text. The hold runs from 23:59:59.90 to 00:00:00.10, 20 hundredths across
    // the date change.
    QCOMPARE(f.rows().last(), "M/00:00:00.10|00:00:00.10|20|OFF|");
    // Each row keeps its date: the hold is 20 hundredths across the new year.
    const pavlune::RecordList &rows = f.recorder.rows();
    // The header row has no moment.
    QCOMPARE(rows.moment(0), pavlune::kNoMoment);
    QCOMPARE(rows.moment(2) - rows.moment(1), 20);
    const pavlune::MomentParts on = pavlune::partsOf(rows.moment(1));
    QCOMPARE((QList<qint64>{on.year, on.month, on.day, on.hundredthsSinceMidnight}),
             (QList<qint64>{2026, 12, 31, 8639990}));
    const pavlune::MomentParts off = pavlune::partsOf(rows.moment(2));
    QCOMPARE((QList<qint64>{off.year, off.month, off.day, off.hundredthsSinceMidnight}),
             (QList<qint64>{2027, 1, 1, 10}));
}

void TestKeyRecorder::growsPast32767Rows()
{
    // The clock is never moved here, so every row carries the fixture's starting stamp and each
    // release measures 0.
    Fixture f;
    for (int i = 0; i < 20000; ++i) {
        f.recorder.keyDown('A');
        f.recorder.keyUp('A');
    }
    // 20000 presses and releases make 40000 rows plus the header, past 32767, the largest signed
    // 16-bit number.
    QCOMPARE(f.recorder.rows().size(), std::size_t{40001});
    QCOMPARE(f.recorder.rows()[40000],
             std::string_view("A/14:35:07.45\t14:35:07.45\t0\tOFF\tStart"));
    QCOMPARE(f.recorder.rows()[0], pavlune::RecordRow::kHeader);
}

// When an event carries a stamp, the row takes the stamp's time instead of the time it was
// handled, unless one of the fallback cases below applies.
void TestKeyRecorder::eventTimes_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("rows");

    // Stamps decide the holds: A measures 80 - 10 = 70 and B 45 - 30 = 15, though all were handled
    // from 90 on.
    QTest::newRow("stamped when the keys moved, handled late")
        << "A+90@10 B+95@30 B-99@45 A-99@80"
        << QStringList{
               "A/14:35:07.10|14:35:07.10|0|ON|Start", "B/14:35:07.30|14:35:07.30|0|ON|Bell",
               "B/14:35:07.45|14:35:07.45|15|OFF|Bell", "A/14:35:07.80|14:35:07.80|70|OFF|Start"};
    // The release handled at 500 keeps its stamp of 20, so the hold is 10 and not 490.
    QTest::newRow("a release held back keeps its own time")
        << "A+10@10 A-500@20"
        << QStringList{"A/14:35:07.10|14:35:07.10|0|ON|Start",
                       "A/14:35:07.20|14:35:07.20|10|OFF|Start"};
    QTest::newRow("no time of its own: handled")
        << "A+10 A-40"
        << QStringList{"A/14:35:07.10|14:35:07.10|0|ON|Start",
                       "A/14:35:07.40|14:35:07.40|30|OFF|Start"};
    // A stamp 1000 hundredths (10 s) before handling is still used.
    QTest::newRow("within the trusted lateness")
        << "A+1000@0" << QStringList{"A/14:35:07.00|14:35:07.00|0|ON|Start"};
    // At 1001 hundredths late the stamp is dropped, and the handled time 14:35:07 plus 10.01 s,
    // 14:35:17.01, is written.
    QTest::newRow("too late to believe: handled")
        << "A+1001@0" << QStringList{"A/14:35:17.01|14:35:17.01|0|ON|Start"};
    // A stamp later than the handled clock reading is dropped.
    QTest::newRow("after the clock: handled")
        << "A+10@11" << QStringList{"A/14:35:07.10|14:35:07.10|0|ON|Start"};
    // A stamp earlier than the same key's last event is dropped: the release uses its handled time
    // 40 and measures 20 from 20.
    QTest::newRow("before the same key's last event: handled")
        << "A+20@20 A-40@10"
        << QStringList{"A/14:35:07.20|14:35:07.20|0|ON|Start",
                       "A/14:35:07.40|14:35:07.40|20|OFF|Start"};
    // Order is checked only within a key, so B's earlier stamp is used. Rows stay in handling
    // order even though B's time is earlier.
    QTest::newRow("another key's earlier event is believed")
        << "A+20@20 B+40@10"
        << QStringList{"A/14:35:07.20|14:35:07.20|0|ON|Start",
                       "B/14:35:07.10|14:35:07.10|0|ON|Bell"};
}

void TestKeyRecorder::eventTimes()
{
    QFETCH(QString, script);
    QFETCH(QStringList, rows);
    Fixture f;
    f.run(script);
    // mid(1) skips the header, since these tables list only key rows.
    QCOMPARE(f.rows().mid(1), rows);
}

void TestKeyRecorder::eventTimeFallbacks_data()
{
    QTest::addColumn<qint64>("handledMonotonic");
    QTest::addColumn<quint64>("eventMsecs");
    QTest::addColumn<qint64>("stampMsecs"); // after 14:35:07.000

    // The clock is read at 14:35:07.500.
    QTest::newRow("zero") << qint64(100500) << quint64(0) << qint64(500);
    // 100500 - 100100 is 400 ms back, so 500 - 400 puts the stamp at 14:35:07.100.
    QTest::newRow("400 ms before") << qint64(100500) << quint64(100100) << qint64(100);
    // This stamp cannot be taken as a small lateness behind the handled reading, so the handled
    // 500 is kept.
    QTest::newRow("another base, far off") << qint64(100500) << quint64(987654321) << qint64(500);
    // The display server's 32 bits wrap every 49.7 days; the difference holds.
    QTest::newRow("across the 32-bit wrap")
        << qint64(0x100000000LL + 200) << quint64(0xFFFFFF00ULL) << qint64(500 - 456);
    // An event value above 32 bits is compared in full: 0x100000000 + 200 minus 0x100000000 is 200
    // ms, giving 500 - 200 = 300.
    QTest::newRow("the full 64 bits")
        << qint64(0x100000000LL + 200) << quint64(0x100000000ULL) << qint64(300);
}

void TestKeyRecorder::eventTimeFallbacks()
{
    QFETCH(qint64, handledMonotonic);
    QFETCH(quint64, eventMsecs);
    QFETCH(qint64, stampMsecs);
    // Fields are year, month, day, milliseconds since midnight and monotonic milliseconds;
    // 14:35:07.500 is 52507500 ms.
    pavlune::LocalReading handled{2026, 12, 13, (14 * 3600 + 35 * 60 + 7) * 1000 + 500,
                                  handledMonotonic};
    const pavlune::LocalReading happened =
        KeyRecorder::eventReading({eventMsecs, handled}, std::numeric_limits<qint64>::min());
    QCOMPARE(happened.msecsSinceMidnight, (14 * 3600 + 35 * 60 + 7) * 1000 + stampMsecs);
    // None of these rows goes back past midnight, so the day stays 13.
    QCOMPARE(happened.day, 13);
}

void TestKeyRecorder::eventTimeAcrossMidnight()
{
    // Handled just after the new year; the key moved 300 ms before, in the old one.
    Fixture f;
    // Handled 200 ms after midnight at monotonic 900000. The stamp 899700 is 300 ms earlier, 100
    // ms before midnight, which is 23:59:59.90 of the previous day.
    f.clock.reading = {2027, 1, 1, 200, 900000};
    f.recorder.keyDown('A', {899700, f.clock.now()});
    QCOMPARE(f.rows().constLast(), "A/23:59:59.90|23:59:59.90|0|ON|Start");
    const pavlune::MomentParts on = pavlune::partsOf(f.recorder.rows().moment(1));
    QCOMPARE((QList<qint64>{on.year, on.month, on.day}), (QList<qint64>{2026, 12, 31}));
    // The release is handled at 400 ms, and its stamp 900100 is 100 ms back, giving 00:00:00.30;
    // the hold from 23:59:59.90 is 40 hundredths.
    f.clock.reading = {2027, 1, 1, 400, 900200};
    f.recorder.keyUp('A', {900100, f.clock.now()});
    QCOMPARE(f.rows().constLast(), "A/00:00:00.30|00:00:00.30|40|OFF|Start");
}

// Builds main() without creating an application object, since these tests need no event loop.
QTEST_APPLESS_MAIN(TestKeyRecorder)
#include "tst_keyrecorder.moc"
