// SPDX-License-Identifier: MIT
#include "common/csvreader.h"
#include "common/scriptedsession.h"
#include "files/boutexport.h"
#include "recording/sessionsummary.h"

#include <QtTest>

using pavlune::SessionSummary;

// Checks the bout table built from a scripted session, and the CSV file that exportBouts writes
// from it.
class TestBoutExport : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void writesTheFileSafely();
};

void TestBoutExport::table_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<QStringList>>("bouts"); // the rows after the header

    // Start and end keep hundredths, so .450 becomes .45. A hold from 14:35:08.000 to 14:36:08.010
    // lasts 60.01 s.
    QTest::newRow("taps and a long hold")
        << "A+ 14:35:07.450 A- 14:35:07.800 B+ 14:35:08.000 B- 14:36:08.010"
        << QList<QStringList>{
               {"A", "Looks at door", "2026-12-13T14:35:07.45", "2026-12-13T14:35:07.80", "0.35"},
               {"B", "Raises hand", "2026-12-13T14:35:08.00", "2026-12-13T14:36:08.01", "60.01"}};
    // Overlapping holds give one bout per key, ordered by press. F has no action text, so its
    // action field is empty.
    QTest::newRow("overlapping holds: each key its own bout, in the order of their presses")
        << "E+ 09:00:00.000 F+ 09:00:01.000 F- 09:00:02.000 E- 09:00:03.000"
        << QList<QStringList>{
               {"E", "Eats", "2026-12-13T09:00:00.00", "2026-12-13T09:00:03.00", "3.00"},
               {"F", "", "2026-12-13T09:00:01.00", "2026-12-13T09:00:02.00", "1.00"}};
    // With the "off" script word, the end and duration fields stay empty.
    QTest::newRow("Include Off Action unchecked: no end, no duration")
        << "off A+ 10:00:00.000 A- 10:00:01.000 B+ 10:00:05.000 B- 10:00:06.000"
        << QList<QStringList>{{"A", "Looks at door", "2026-12-13T10:00:00.00", "", ""},
                              {"B", "Raises hand", "2026-12-13T10:00:05.00", "", ""}};
    // The date moves on at midnight, and the bout across it lasts 0.25 s rather than a negative
    // time.
    QTest::newRow("across midnight")
        << "A+ 23:59:59.900 next-day A- 00:00:00.150 A+ 00:00:01.000 A- 00:00:02.000"
        << QList<QStringList>{
               {"A", "Looks at door", "2026-12-13T23:59:59.90", "2026-12-14T00:00:00.15", "0.25"},
               {"A", "Looks at door", "2026-12-14T00:00:01.00", "2026-12-14T00:00:02.00", "1.00"}};
    // A key still held has a start only.
    QTest::newRow("a key still held")
        << "A+ 10:00:00.000"
        << QList<QStringList>{{"A", "Looks at door", "2026-12-13T10:00:00.00", "", ""}};
    // With no rows, the table holds only the header.
    QTest::newRow("nothing recorded") << "" << QList<QStringList>{};
}

void TestBoutExport::table()
{
    QFETCH(QString, script);
    QFETCH(QList<QStringList>, bouts);
    ScriptedSession session;
    QVERIFY(session.run(script));
    SessionSummary summary;
    // The summary is updated from the same rows that are passed to boutTable.
    summary.update(session.recorder.rows());

    // The text is parsed back as CSV, so quoting is checked through the reader; an empty optional
    // means it did not parse.
    const std::optional<QList<QStringList>> table =
        readCsv(pavlune::boutTable(session.recorder.rows(), summary));
    QVERIFY(table);
    QCOMPARE(table->value(0), (QStringList{"key", "action", "start", "end", "duration_seconds"}));
    QCOMPARE(table->mid(1), bouts);
}

void TestBoutExport::writesTheFileSafely()
{
    ScriptedSession session;
    // Action texts with what CSV must quote, and a letter beyond Latin-1.
    session.actions.setText(0, "Looks, then \"waves\"");
    session.actions.setText(1, "Läuft €");
    QVERIFY(session.run("A+ 10:00:00.000 A- 10:00:01.000 B+ 10:00:02.000 B- 10:00:02.500"));
    SessionSummary summary;
    summary.update(session.recorder.rows());

    QTemporaryDir dir;
    const QString path = dir.filePath("bouts.csv");
    QCOMPARE(pavlune::exportBouts(path, session.recorder.rows(), summary), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A field holding a comma or quotes is quoted, with its quotes doubled. Text is written as
    // UTF-8, and each line ends with CR LF.
    QCOMPARE(bytes,
             "key,action,start,end,duration_seconds\r\n"
             "A,\"Looks, then \"\"waves\"\"\",2026-12-13T10:00:00.00,"
             "2026-12-13T10:00:01.00,1.00\r\n"
             "B,L\xc3\xa4uft \xe2\x82\xac,2026-12-13T10:00:02.00,2026-12-13T10:00:02.50,0.50\r\n");

    // A folder where the file should be: nothing written, and the user is told why.
    const QString error = pavlune::exportBouts(dir.path(), session.recorder.rows(), summary);
    // The message names the folder that stood where the file should go.
    QVERIFY2(error.contains(dir.path()), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestBoutExport)
#include "tst_boutexport.moc"
