// SPDX-License-Identifier: MIT
// Record files read for agreement, damaged ones too, and the table of the
// figures.
#include "common/fakeclock.h"
#include "files/agreementfile.h"
#include "files/journal.h"
#include "recording/actiontable.h"
#include "recording/keyrecorder.h"
#include "recording/recordrow.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pavlune;

namespace {

// The header row of a record, with a CR LF ending; readAgreementRecord rejects any file whose
// first line is not this row.
const QByteArray kHeader =
    QByteArray(RecordRow::kHeader.data(), qsizetype(RecordRow::kHeader.size())) + "\r\n";

// Returns true only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be read yields "<missing>", so a comparison fails visibly instead of
    // matching empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// "+A@5250745": the rows read, an ON row (+) or an OFF row (-) of a key at
// its moment in hundredths.
QString scriptOf(const std::vector<AgreementRow> &rows)
{
    QStringList words;
    // Writes one word per row: sign, key letter and moment. For example, keyIndex 3, on, moment
    // 100 gives "+D@100".
    for (const AgreementRow &row : rows)
        words << QStringLiteral("%1%2@%3")
                     .arg(row.on ? '+' : '-')
                     .arg(QChar('A' + row.keyIndex))
                     .arg(row.moment);
    return words.join(' ');
}

// The inverse of scriptOf, used for test input: "-D@600" gives keyIndex 3, on false, moment 600.
// Words are not checked, so each one must have exactly that shape.
std::vector<AgreementRow> rowsOf(const QString &script)
{
    std::vector<AgreementRow> rows;
    for (const QString &word : script.split(' ', Qt::SkipEmptyParts))
        rows.push_back({word.at(1).unicode() - 'A', word.at(0) == '+', word.mid(3).toLongLong()});
    return rows;
}

// A twelve-hour time form, matching stamps such as "2:35:07 PM.45"; TimeForm{} is the 24-hour form
// these tests read with.
const TimeForm kTwelveHour{":", "h:mm:ss AP", "AM", "PM"};

} // namespace

// Reads record files (well-formed, damaged and journal files) into agreement rows, and checks the
// CSV table of computed figures.
class TestAgreementFile : public QObject
{
    Q_OBJECT

private slots:
    void readsRecords_data();
    void readsRecords();
    void readsJournal();
    void missingFileAndFolder();
    void table();
    void exportWritesTheTable();
};

void TestAgreementFile::readsRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("twelveHour");
    QTest::addColumn<QString>("rows");  // when read
    QTest::addColumn<QString>("error"); // else the end of the message

    // Moments count hundredths since midnight: 14:35:07.45 is (14*3600+35*60+7)*100+45 = 5250745.
    // The OFF row, 55 hundredths later, is at 5250800.
    const QByteArray on = "A/14:35:07.45\t14:35:07.45\t0\tON\tLooks at door";
    const QByteArray off = "A/14:35:08.00\t14:35:08.00\t55\tOFF\tLooks at door";
    const QString both = "+A@5250745 -A@5250800";

    // CR LF, LF and CR line ends all read as the same two rows.
    QTest::newRow("CR LF") << kHeader + on + "\r\n" + off + "\r\n" << false << both << QString();
    QTest::newRow("LF") << "Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction\n" + on + "\n" + off + "\n"
                        << false << both << QString();
    QTest::newRow("CR") << "Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction\r" + on + "\r" + off + "\r"
                        << false << both << QString();
    QTest::newRow("header only") << kHeader << false << QString() << QString();
    // A last row without a line end still counts when it is whole.
    QTest::newRow("last row without its line end")
        << kHeader + on + "\r\n" + off << false << both << QString();
    // An unfinished last row is dropped and the rows before it are kept, whereas a bad line in the
    // middle fails the whole record.
    QTest::newRow("torn last row")
        << kHeader + on + "\r\n" + "A/14:35:0" << false << "+A@5250745" << QString();
    // Blank lines after the header are skipped.
    QTest::newRow("blank lines") << kHeader + "\r\n" + on + "\r\n\r\n" + off + "\r\n\r\n"
                                 << false << both << QString();
    // A Windows-1252 byte in the action text does not stop reading.
    QTest::newRow("Windows-1252 action")
        << kHeader + on + "\r\n" + "B/14:35:09.00\t14:35:09.00\t0\tON\tCaf\xE9\r\n"
        << false << "+A@5250745 +B@5250900" << QString();
    // A byte that is not valid UTF-8, in an otherwise UTF-8 file, does not stop reading either.
    QTest::newRow("bad byte in a UTF-8 file")
        << kHeader + "A/14:35:07.45\t14:35:07.45\t0\tON\t\xC3\x9C\r\n" + off + "\xFF\r\n"
        << false << both << QString();
    // A UTF-8 byte-order mark before the header is skipped.
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + kHeader + on + "\r\n"
                                     << false << "+A@5250745" << QString();
    // When the clock goes back past midnight, one day of 8640000 hundredths is added. So
    // 00:00:00.70 becomes 8640000 + 70 = 8640070, after 23:59:59.50 at 8639950.
    QTest::newRow("across midnight") << kHeader + "B/23:59:59.50\t23:59:59.50\t0\tON\t\r\n" +
                                            "B/00:00:00.70\t00:00:00.70\t120\tOFF\t\r\n" +
                                            "C/00:00:01.00\t00:00:01.00\t0\tON\t\r\n"
                                     << false << "+B@8639950 -B@8640070 +C@8640100" << QString();
    // Under the twelve-hour form, "2:35:07 PM.45" is 14:35:07.45, the same 5250745 as the 24-hour
    // row.
    QTest::newRow("twelve-hour stamps") << kHeader + "A/2:35:07 PM.45\t2:35:07 PM.45\t0\tON\t\r\n"
                                        << true << "+A@5250745" << QString();
    QTest::newRow("a row of another locale")
        << kHeader + on + "\r\n" + "A/2:35:08 PM.00\t2:35:08 PM.00\t55\tOFF\t\r\n"
        << false << QString()
        << ", line 3: its time \"2:35:08 PM.00\" is not a time of day as this locale "
           "writes it.";
    QTest::newRow("a line that is no row")
        << kHeader + on + "\r\n" + "a note\r\n" + off + "\r\n"
        << false << QString() << ", line 3: it is not a record row.";
    // A zero byte anywhere in a row means it is not a record row.
    QTest::newRow("a row with a zero byte")
        << kHeader + on + "\r\n" + "A/14:35:08.00\t14:35:08.00\t55\tOFF\t" + QByteArray(1, '\0') +
               "\r\n"
        << false << QString() << ", line 3: it is not a record row.";
    QTest::newRow("not a record") << QByteArray("key,action,start,end\r\nA,x,1,2\r\n") << false
                                  << QString()
                                  << ", line 1: it is not a record (its first line is not the "
                                     "header row of a record).";
    // The header has to be the very first line; a blank line before it is not skipped.
    QTest::newRow("header after a blank line")
        << "\r\n" + kHeader + on + "\r\n"
        << false << QString()
        << ", line 1: it is not a record (its first line is not the header row of a record).";
    QTest::newRow("empty file") << QByteArray() << false << QString()
                                << ", line 1: it is not a record (it is empty).";
}

void TestAgreementFile::readsRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, twelveHour);
    QFETCH(QString, rows);
    QFETCH(QString, error);

    QTemporaryDir folder;
    const QString path = folder.filePath("first.txt");
    QVERIFY(writeFile(path, bytes));
    const AgreementRecord record = readAgreementRecord(path, twelveHour ? kTwelveHour : TimeForm{});
    if (error.isEmpty()) {
        QVERIFY2(record.read(), qPrintable(record.error));
        QCOMPARE(scriptOf(record.rows), rows);
    } else {
        QVERIFY(!record.read());
        // Every error starts with the quoted path, and a failed read returns no rows at all.
        QCOMPARE(record.error, '"' + path + '"' + error);
        QVERIFY(record.rows.empty());
    }
}

void TestAgreementFile::readsJournal()
{
    // A journal across midnight in a 12-hour form, read under a 24-hour
    // form: its date lines give the form of the stamps after them.
    QTemporaryDir data;
    FakeClock clock;
    TimeTexts texts(clock, kTwelveHour);
    ActionTable actions;
    KeyRecorder recorder(texts, actions);
    recorder.ensureHeader();
    // The fake clock reads in milliseconds: 23:50 is 85800000 ms, which is 8580000 hundredths. At
    // 00:10 on the next day, 60000 hundredths plus one day of 8640000 gives 8700000.
    clock.reading = {2026, 12, 11, (23 * 3600 + 50 * 60) * 1000};
    recorder.keyDown('A');
    clock.reading = {2026, 12, 12, (0 * 3600 + 10 * 60) * 1000};
    recorder.keyUp('A');
    recorder.keyDown('B');
    QString path;
    {
        SessionJournal journal(data.filePath("journal"), kTwelveHour);
        // Appends the rows from index 1 on, leaving out the first row. The block ends the journal
        // object before its file is read.
        QVERIFY(journal.append(recorder.rows(), 1, recorder.rows().size() - 1));
        path = journal.path();
    }
    // The journal holds a date line for the second day, which the reader needs to place the later
    // stamps.
    QVERIFY(contentOf(path).contains("Date\t2026-12-12"));
    // Read under the 24-hour default, although the journal was written in the twelve-hour form.
    const AgreementRecord record = readAgreementRecord(path, TimeForm{});
    QVERIFY2(record.read(), qPrintable(record.error));
    QCOMPARE(scriptOf(record.rows), QStringLiteral("+A@8580000 -A@8700000 +B@8700000"));
}

void TestAgreementFile::missingFileAndFolder()
{
    QTemporaryDir folder;
    const QString missing = folder.filePath("missing.txt");
    AgreementRecord record = readAgreementRecord(missing, TimeForm{});
    QVERIFY(!record.read());
    // The text after "Could not read" comes from the system, so only the start is compared.
    QVERIFY2(record.error.startsWith("Could not read \"" + missing + "\": "),
             qPrintable(record.error));

    record = readAgreementRecord(folder.path(), TimeForm{});
    // A folder gets its own fixed reason instead of a system message.
    QCOMPARE(record.error, "Could not read \"" + folder.path() + "\": it is a folder.");
}

void TestAgreementFile::table()
{
    // Units of 1 s from 1 s to 6.8 s: the first holds D over units 0-4, the
    // second over 1-5 (see the computation's own tests).
    AgreementSettings settings;
    // Agreement is 4 of 6 units, 0.666667. Each record holds D in 5 of 6 units, so chance
    // agreement is (5/6)^2+(1/6)^2 = 26/36, and kappa = (24/36-26/36)/(10/36) = -0.2.
    const AgreementResult result =
        computeAgreement(rowsOf("+D@100 -D@600"), rowsOf("+D@180 -D@680 +A@680"), settings);
    // Values with no defined result are left empty: kappa for A, where chance agreement is 1, and
    // nonoccurrence for D, since no unit lacks D in both. The D onsets lie 80 hundredths apart
    // (0.800000 s). Confusion labels read first/second: unit 0 is D/none and unit 5 is none/D.
    QCOMPARE(agreementTable(result), QByteArray("measure,key,value\r\n"
                                                "span_seconds,,5.80\r\n"
                                                "units,,6\r\n"
                                                "kappa,,-0.200000\r\n"
                                                "agreement,,0.666667\r\n"
                                                "kappa,A,\r\n"
                                                "agreement,A,1.000000\r\n"
                                                "interval_agreement,A,0.000000\r\n"
                                                "occurrence_agreement,A,0.000000\r\n"
                                                "nonoccurrence_agreement,A,0.000000\r\n"
                                                "duration_agreement,A,1.000000\r\n"
                                                "onsets_matched,A,0\r\n"
                                                "onsets_first_only,A,0\r\n"
                                                "onsets_second_only,A,1\r\n"
                                                "onset_agreement,A,0.000000\r\n"
                                                "mean_onset_offset_seconds,A,\r\n"
                                                "kappa,D,-0.200000\r\n"
                                                "agreement,D,0.666667\r\n"
                                                "interval_agreement,D,1.000000\r\n"
                                                "occurrence_agreement,D,1.000000\r\n"
                                                "nonoccurrence_agreement,D,\r\n"
                                                "duration_agreement,D,1.000000\r\n"
                                                "onsets_matched,D,1\r\n"
                                                "onsets_first_only,D,0\r\n"
                                                "onsets_second_only,D,0\r\n"
                                                "onset_agreement,D,1.000000\r\n"
                                                "mean_onset_offset_seconds,D,0.800000\r\n"
                                                "confusion_units,none/D,1\r\n"
                                                "confusion_units,D/none,1\r\n"
                                                "confusion_units,D/D,4\r\n"));
}

void TestAgreementFile::exportWritesTheTable()
{
    QTemporaryDir folder;
    const AgreementResult result =
        computeAgreement(rowsOf("+A@0 -A@500"), rowsOf("+A@0 -A@400"), AgreementSettings{});
    const QString path = folder.filePath("agreement.csv");
    // An empty string means the export succeeded, and the file then holds exactly agreementTable's
    // bytes.
    QCOMPARE(exportAgreement(path, result), QString());
    QCOMPARE(contentOf(path), agreementTable(result));
    // A folder as the target yields a non-empty message.
    QVERIFY(!exportAgreement(folder.path(), result).isEmpty());
}

QTEST_GUILESS_MAIN(TestAgreementFile)
#include "tst_agreementfile.moc"
