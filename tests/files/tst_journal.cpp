// SPDX-License-Identifier: MIT
// The journal on its own: what it writes, what a failure does, and which files
// of a journal folder count as left journals; and the action texts it keeps
// beside it, through the session that owns both.
#include "common/fakeclock.h"
#include "common/filesizelimit.h"
#include "common/scripteddialogs.h"
#include "files/journal.h"
#include "files/session.h"
#include "recording/keyrecorder.h"
#include "recording/recordlist.h"
#include "recording/recordrow.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace pavlune;

namespace {

const QByteArray kHeader =
    QByteArray(RecordRow::kHeader.data(), qsizetype(RecordRow::kHeader.size())) + "\r\n";

// Two rows as the recorder writes them.
const char kRowA[] = "A/14:35:07.45\t14:35:07.45\t0\tON\tLooks";
const char kRowB[] = "B/14:35:08.00\t14:35:08.00\t0\tON\t";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList rowsOf(const LeftJournal &journal)
{
    QStringList rows;
    for (const std::string &row : journal.rows())
        rows << QString::fromStdString(row);
    return rows;
}

// The 26 texts, those not given empty.
QStringList allTexts(QStringList texts)
{
    while (texts.size() < kKeyCount)
        texts << QString();
    return texts;
}

// The bytes "Save Actions" writes for the texts.
QByteArray actionFile(const QStringList &texts)
{
    QByteArray bytes;
    for (const QString &text : allTexts(texts))
        bytes += text.toUtf8() + "\r\n";
    return bytes;
}

// The texts a left journal gives back; an empty list for none.
QStringList actionsOf(const LeftJournal &journal)
{
    QStringList texts;
    if (const auto &actions = journal.actions())
        for (const std::string &text : *actions)
            texts << QString::fromStdString(text);
    return texts;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A session with its journal in the folder, and a record of rows to append.
struct JournalSession
{
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session;
    RecordList record;

    explicit JournalSession(const QString &journalFolder)
        : session(clock, TimeForm{}, dialogs, QString(), journalFolder)
    {
        record.append(RecordRow::kHeader);
    }
    // Types the texts into the action boxes, as the main window hands them on.
    void setTexts(const QStringList &texts)
    {
        for (qsizetype keyIndex = 0; keyIndex < texts.size(); ++keyIndex)
            session.setActionText(int(keyIndex), texts.at(keyIndex));
    }
    bool appendRow(const char *row)
    {
        record.append(row);
        return session.journal().append(record, record.size() - 1, 1);
    }
};

const QStringList kTexts{QString::fromUtf8("Schaut zur Tür"), QString::fromUtf8("Läuft €"),
                         QString(), QString::fromUtf8("手を挙げる"),
                         QString::fromUtf8("Lacht 🙂")};

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void writesRowsAfterTheHeader();
    void failureIsTriedAgain();
    void fullDiskThenRoomAgain();
    void leftJournals_data();
    void leftJournals();
    void offeredWithoutALock();
    void datesAndTimeFormsKept();
    void olderJournalsCountDatesBack_data();
    void olderJournalsCountDatesBack();
    void actionsBesideTheJournal();
    void changedActionsReachTheFile();
    void leftJournalActions_data();
    void leftJournalActions();
    void actionFileGoesWithItsJournal();
    void actionFileThatCannotBeWritten();
};

void TestJournal::writesRowsAfterTheHeader()
{
    QTemporaryDir data;
    RecordList record;
    record.append(RecordRow::kHeader);
    record.append("A/14:35:07.45\t14:35:07.45\t0\tON\tStart");
    record.append("A/14:35:07.80\t14:35:07.80\t35\tOFF\tStart");
    QString path;
    {
        SessionJournal journal(data.filePath("journal"));
        QVERIFY(journal.path().isEmpty());
        QVERIFY(journal.append(record, 1, 1));
        path = journal.path();
        QVERIFY(path.startsWith(data.filePath("journal/record-")));
        QVERIFY(journal.append(record, 2, 1));
        QCOMPARE(contentOf(path), kHeader + "A/14:35:07.45\t14:35:07.45\t0\tON\tStart\r\n"
                                            "A/14:35:07.80\t14:35:07.80\t35\tOFF\tStart\r\n");
        QVERIFY(QFile::exists(path + ".lock"));
        // Its own run never takes it for a left one.
        QVERIFY(LeftJournal::claimAll(data.filePath("journal")).empty());
    }
    // Closed, not removed: the next start finds it, its lock gone.
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(path + ".lock"));
    const auto left = LeftJournal::claimAll(data.filePath("journal"));
    QCOMPARE(left.size(), std::size_t(1));
    QCOMPARE(rowsOf(*left[0]).size(), 2);
}

void TestJournal::failureIsTriedAgain()
{
    QTemporaryDir data;
    QVERIFY(writeFile(data.filePath("blocked"), "a file, not a folder"));
    RecordList record;
    record.append(RecordRow::kHeader);
    record.append(kRowA);
    record.append(kRowB);
    SessionJournal journal(data.filePath("blocked/journal"));
    QVERIFY(!journal.append(record, 1, 1));
    QVERIFY(journal.hasFailed());
    QVERIFY2(journal.error().contains(data.filePath("blocked/journal")),
             qPrintable(journal.error()));
    QVERIFY(!journal.retry(record));
    // The folder can be made again: the next row writes the one missed first.
    QVERIFY(QFile::remove(data.filePath("blocked")));
    QVERIFY(journal.append(record, 2, 1));
    QVERIFY(!journal.hasFailed());
    QCOMPARE(contentOf(journal.path()), kHeader + kRowA + "\r\n" + kRowB + "\r\n");

    // A journal that is off for no folder is no failure.
    SessionJournal off{QString()};
    QVERIFY(off.append(record, 1, 1));
    QVERIFY(!off.hasFailed());
}

void TestJournal::fullDiskThenRoomAgain()
{
    // A file size limit stands for a full disk: writes past it fail.
    QTemporaryDir data;
    RecordList record;
    record.append(RecordRow::kHeader);
    for (int i = 0; i < 6; ++i)
        record.append(i % 2 ? kRowB : kRowA);
    SessionJournal journal(data.filePath("journal"));
    QVERIFY(journal.append(record, 1, 1));
    const QString path = journal.path();
    const qint64 before = QFileInfo(path).size();
    {
        FileSizeLimit full(before + 10);
        QVERIFY(!journal.append(record, 2, 1));
        QVERIFY(!journal.append(record, 3, 1));
        QVERIFY(!journal.retry(record));
        QVERIFY(journal.hasFailed());
        // Only whole rows are in the file: a kill now loses no more than the rows missed.
        QCOMPARE(QFileInfo(path).size(), before);
    }
    // Room again: the rows missed come first, then the new one, all once.
    QVERIFY(journal.append(record, 4, 1));
    QVERIFY(!journal.hasFailed());
    QVERIFY(journal.retry(record));
    QCOMPARE(contentOf(path),
             kHeader + kRowA + "\r\n" + kRowB + "\r\n" + kRowA + "\r\n" + kRowB + "\r\n");
    QCOMPARE(journal.path(), path);
}

void TestJournal::leftJournals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows"); // null: not offered
    QTest::addColumn<QByteArray>("leftOut");
    QTest::addColumn<bool>("kept");

    const QByteArray a = QByteArray(kRowA) + "\r\n";
    const QByteArray b = QByteArray(kRowB) + "\r\n";
    QTest::newRow("header and rows")
        << kHeader + a + b << QStringList{kRowA, kRowB} << QByteArray() << true;
    QTest::newRow("a row in another code page, one in UTF-8")
        << kHeader + "A/14:35:07.45\t14:35:07.45\t0\tON\tCaf\xE9\r\n" +
               "A/14:35:07.46\t14:35:07.46\t0\tOFF\t\xC3\x9C"
               "ber\r\n"
        << QStringList{QString::fromUtf8("A/14:35:07.45\t14:35:07.45\t0\tON\tCafé"),
                       QString::fromUtf8("A/14:35:07.46\t14:35:07.46\t0\tOFF\tÜber")}
        << QByteArray() << true;
    QTest::newRow("a blank line between rows")
        << kHeader + a + "\r\n" + b << QStringList{kRowA, kRowB} << QByteArray("\r\n") << true;
    QTest::newRow("a torn row") << kHeader + a + "B/14:35:0" << QStringList{kRowA}
                                << QByteArray("B/14:35:0\r\n") << true;
    QTest::newRow("a torn character")
        << kHeader + a + "A/14:35:09.00\t14:35:09.00\t0\tON\t\xC3" << QStringList{kRowA}
        << QByteArray("A/14:35:09.00\t14:35:09.00\t0\tON\t\xC3\r\n") << true;
    QTest::newRow("a tail of zero bytes")
        << kHeader + a + QByteArray(64, '\0') << QStringList{kRowA} << QByteArray(64, '\0') + "\r\n"
        << true;
    QTest::newRow("a row longer than any recorded")
        << kHeader + "A/14:35:07.45\t14:35:07.45\t0\tON\t" + QByteArray(300000, 'x') + "\r\n" + b
        << QStringList{kRowB}
        << "A/14:35:07.45\t14:35:07.45\t0\tON\t" + QByteArray(300000, 'x') + "\r\n"
        << true;
    const char longHold[] = "A/14:35:08.00\t14:35:08.00\t99999999999999999999\tOFF\tLooks";
    QTest::newRow("a TimeDiff past the longest hold: still a row")
        << kHeader + a + longHold + "\r\n"
        << QStringList{kRowA, longHold} << QByteArray() << true;
    QTest::newRow("rows without a header: another program's")
        << a << QStringList() << QByteArray() << true;
    QTest::newRow("header only: removed") << kHeader << QStringList() << QByteArray() << false;
    QTest::newRow("empty: removed") << QByteArray() << QStringList() << QByteArray() << false;
}

void TestJournal::leftJournals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, leftOut);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    const QString path = folder.filePath("record-20261213-143507-1.txt");
    QVERIFY(writeFile(path, bytes));
    // Files that are no journals are left alone: a stranger's text, a
    // journal's name on a link, a lock without its journal.
    const QString stranger = folder.filePath("notes.txt");
    QVERIFY(writeFile(stranger, kHeader + kRowA + "\r\n"));
    const QString link = folder.filePath("record-20261213-143508-2.txt");
    QVERIFY(QFile::link(stranger, link));
    QVERIFY(writeFile(folder.filePath("orphan.txt.lock"), "1\n\n\n"));
    // A lock left without its journal by a run that is gone goes.
    const QString leftLock = folder.filePath("record-20261213-143509-4.txt.lock");
    QVERIFY(
        writeFile(leftLock, "999999999\npavlune\n" + QSysInfo::machineHostName().toUtf8() + "\n"));

    {
        const auto left = LeftJournal::claimAll(folder.path());
        QCOMPARE(left.size(), std::size_t(rows.isEmpty() && leftOut.isEmpty() ? 0 : 1));
        if (!left.empty()) {
            QCOMPARE(left[0]->path(), path);
            QCOMPARE(rowsOf(*left[0]), rows);
            QCOMPARE(left[0]->leftOutLines(), qsizetype(leftOut.count("\r\n")));
            if (!leftOut.isEmpty()) {
                // The bytes left out are kept beside it, for good.
                QCOMPARE(contentOf(left[0]->leftOutPath()), leftOut);
                QVERIFY(left[0]->remove());
                QCOMPARE(contentOf(left[0]->leftOutPath()), leftOut);
                return;
            }
            // Claimed: a second look in the meantime does not offer it again.
            QVERIFY(LeftJournal::claimAll(folder.path()).empty());
        }
    }
    QCOMPARE(QFile::exists(path), kept);
    QCOMPARE(contentOf(stranger), kHeader + kRowA + "\r\n");
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(!QFile::exists(leftLock));
    QVERIFY(QFile::exists(folder.filePath("orphan.txt.lock")));
    QVERIFY(LeftJournal::claimAll(folder.path(), path).empty());
}

void TestJournal::offeredWithoutALock()
{
    // A folder without room for a lock file (a full disk): the journal is
    // offered all the same, and a journal that is damaged says where its
    // bytes could not be kept.
    QTemporaryDir folder;
    const QString path = folder.filePath("record-20261213-143507-1.txt");
    QVERIFY(writeFile(path, kHeader + kRowA + "\r\n" + "torn"));
    FileSizeLimit full(0);
    const auto left = LeftJournal::claimAll(folder.path());
    QCOMPARE(left.size(), std::size_t(1));
    QCOMPARE(rowsOf(*left[0]), QStringList{kRowA});
    QCOMPARE(left[0]->leftOutLines(), qsizetype(1));
    QVERIFY(left[0]->leftOutPath().isEmpty());
    QVERIFY(!left[0]->leftOutError().isEmpty());
    QVERIFY(!QFile::exists(path + ".lock"));
}

void TestJournal::datesAndTimeFormsKept()
{
    // Rows across midnight, stamped in a 12-hour form, left in a journal;
    // read back under a 24-hour form, as often as it is restored.
    QTemporaryDir data;
    const TimeForm twelveHour{":", "h:mm:ss AP", "AM", "PM"};
    FakeClock clock;
    TimeTexts texts(clock, twelveHour);
    ActionTable actions;
    KeyRecorder recorder(texts, actions);
    recorder.ensureHeader();
    clock.reading = {2026, 12, 11, (23 * 3600 + 50 * 60) * 1000};
    recorder.keyDown('A');
    recorder.keyUp('A');
    clock.reading = {2026, 12, 12, (0 * 3600 + 10 * 60) * 1000};
    recorder.keyDown('B');
    QString path;
    {
        SessionJournal journal(data.filePath("journal"), twelveHour);
        QVERIFY(journal.append(recorder.rows(), 1, recorder.rows().size() - 1));
        path = journal.path();
    }
    QCOMPARE(contentOf(path), kHeader + "Date\t2026-12-11\th:mm:ss AP\tAM\tPM\r\n" +
                                  "A/11:50:00 PM.00\t11:50:00 PM.00\t0\tON\t\r\n" +
                                  "A/11:50:00 PM.00\t11:50:00 PM.00\t0\tOFF\t\r\n" +
                                  "Date\t2026-12-12\th:mm:ss AP\tAM\tPM\r\n" +
                                  "B/12:10:00 AM.00\t12:10:00 AM.00\t0\tON\t\r\n");
    // Whenever it was last written, and in whatever form this run writes.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2027, 3, 1), QTime(9, 0)),
                             QFileDevice::FileModificationTime));
    file.close();
    const auto left = LeftJournal::claimAll(data.filePath("journal"), {}, TimeForm{});
    QCOMPARE(left.size(), std::size_t(1));
    std::vector<Moment> expected;
    for (std::size_t i = 1; i < recorder.rows().size(); ++i)
        expected.push_back(recorder.rows().moment(i));
    QCOMPARE(left[0]->moments(), expected);
}

void TestJournal::olderJournalsCountDatesBack_data()
{
    QTest::addColumn<QStringList>("stamps");
    QTest::addColumn<QStringList>("moments"); // "yyyy-mm-dd hundredths", or "none"

    // The journal, without date lines, was last written on 2027-01-02 at 00:10:00.00.
    QTest::newRow("all on the day last written")
        << QStringList{"00:05:00.00", "00:06:00.50"}
        << QStringList{"2027-01-02 30000", "2027-01-02 36050"};
    QTest::newRow("across midnight")
        << QStringList{"23:59:59.90", "00:00:00.10", "00:09:59.99"}
        << QStringList{"2027-01-01 8639990", "2027-01-02 10", "2027-01-02 59999"};
    QTest::newRow("across two midnights")
        << QStringList{"22:00:00.00", "21:00:00.00", "00:01:00.00"}
        << QStringList{"2026-12-31 7920000", "2027-01-01 7560000", "2027-01-02 6000"};
    QTest::newRow("a stamp of another time form")
        << QStringList{"00:01:00.00", "12:01:00 AM.00", "00:02:00.00"}
        << QStringList{"2027-01-02 6000", "none", "2027-01-02 12000"};
}

void TestJournal::olderJournalsCountDatesBack()
{
    QFETCH(QStringList, stamps);
    QFETCH(QStringList, moments);
    QByteArray bytes = kHeader;
    for (const QString &stamp : stamps)
        bytes += QStringLiteral("A/%1\t%1\t0\tON\t\r\n").arg(stamp).toUtf8();
    const JournalContent content =
        readJournalContent(bytes, TimeForm{}, {2027, 1, 2, 10 * 60 * 1000});
    QStringList found;
    for (const Moment moment : content.moments) {
        if (moment == kNoMoment) {
            found << "none";
            continue;
        }
        const MomentParts parts = partsOf(moment);
        found << QStringLiteral("%1-%2-%3 %4")
                     .arg(parts.year)
                     .arg(parts.month, 2, 10, QChar('0'))
                     .arg(parts.day, 2, 10, QChar('0'))
                     .arg(parts.hundredthsSinceMidnight);
    }
    QCOMPARE(found, moments);
}

void TestJournal::actionsBesideTheJournal()
{
    QTemporaryDir data;
    const QString folder = data.filePath("journal");
    QString journalPath;
    {
        JournalSession f(folder);
        f.setTexts(kTexts);
        // No row, no journal, and no action file either.
        QCOMPARE(f.session.journal().actionsPath(), QString());
        QVERIFY(f.appendRow("A/14:35:07.45\t14:35:07.45\t0\tON\tSchaut zur Tür"));
        journalPath = f.session.journal().path();
        const QString actionsPath = f.session.journal().actionsPath();
        QCOMPARE(actionsPath, journalPath.chopped(4) + ".act");
        QCOMPARE(journalActionsPath(journalPath), actionsPath);
        f.session.journal().syncNow();
        QCOMPARE(contentOf(actionsPath), actionFile(kTexts));
        // The journal itself stays a record file.
        QCOMPARE(contentOf(journalPath),
                 kHeader + QString::fromUtf8("A/14:35:07.45\t14:35:07.45\t0\tON\tSchaut zur "
                                             "Tür\r\n")
                               .toUtf8());
        QCOMPARE(f.session.journal().actionsError(), QString());
    }
    // The action file is never offered as a journal of its own.
    const auto left = LeftJournal::claimAll(folder);
    QCOMPARE(left.size(), std::size_t(1));
    QCOMPARE(left[0]->path(), journalPath);
    QCOMPARE(rowsOf(*left[0]).size(), 1);
    QCOMPARE(actionsOf(*left[0]), allTexts(kTexts));
}

void TestJournal::changedActionsReachTheFile()
{
    QTemporaryDir data;
    const QString folder = data.filePath("journal");
    QString actionsPath;
    {
        JournalSession f(folder);
        QVERIFY(f.appendRow("A/14:35:07.45\t14:35:07.45\t0\tON\t"));
        actionsPath = f.session.journal().actionsPath();
        // The empty texts, from the start.
        f.session.journal().syncNow();
        QCOMPARE(contentOf(actionsPath), actionFile({}));

        // Typed a letter at a time, with nothing more from the window: the
        // journal's own thread writes them.
        for (const QString typed : {"W", "Wa", "Wav", "Waves"})
            f.session.setActionText(2, typed);
        QTRY_COMPARE(contentOf(actionsPath), actionFile({"", "", "Waves"}));

        // The last edits before the end of the run are written as the
        // journal is left.
        f.setTexts(kTexts);
    }
    QCOMPARE(contentOf(actionsPath), actionFile(kTexts));
    const auto left = LeftJournal::claimAll(folder);
    QCOMPARE(left.size(), std::size_t(1));
    QCOMPARE(actionsOf(*left[0]), allTexts(kTexts));
}

void TestJournal::leftJournalActions_data()
{
    QTest::addColumn<QString>("form"); // of the action file: "none", "file" or "folder"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("texts"); // empty: none given

    const QByteArray whole = actionFile(kTexts);
    QTest::newRow("whole") << "file" << whole << allTexts(kTexts);
    QTest::newRow("none: a journal of an older run") << "none" << QByteArray() << QStringList();
    QTest::newRow("a folder in its place") << "folder" << QByteArray() << QStringList();
    QTest::newRow("empty") << "file" << QByteArray() << QStringList();
    QTest::newRow("all texts empty") << "file" << actionFile({}) << allTexts({});
    // Each line is UTF-8 on its own: the others keep their letters.
    QTest::newRow("bad byte") << "file"
                              << QByteArray("Caf\xFF\r\n") + whole.mid(whole.indexOf('\n') + 1)
                              << allTexts(QStringList{QString::fromUtf8("Caf\uFFFD")} +
                                          kTexts.mid(1));
    QTest::newRow("torn line") << "file" << whole.left(whole.indexOf("Läuft") + 4)
                               << allTexts({kTexts.first()});
    QTest::newRow("torn first line") << "file" << QByteArray("Schaut zur") << QStringList();
    QTest::newRow("zeros where it was cut off")
        << "file" << QByteArray("Looks\r\nWaves\r\nRai") + QByteArray(4096, '\0')
        << allTexts({"Looks", "Waves"});
    QTest::newRow("lines ended by LF")
        << "file" << QByteArray("Looks\nWaves\n") << allTexts({"Looks", "Waves"});
    QStringList many;
    for (int line = 0; line < 30; ++line)
        many << QStringLiteral("line %1").arg(line);
    QTest::newRow("more than 26 lines") << "file" << actionFile(many) << many.mid(0, kKeyCount);
}

void TestJournal::leftJournalActions()
{
    QFETCH(QString, form);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, texts);
    QTemporaryDir folder;
    const QString path = folder.filePath("record-20261213-143507-1.txt");
    QVERIFY(writeFile(path, kHeader + kRowA + "\r\n" + kRowB + "\r\n"));
    const QString actionsPath = journalActionsPath(path);
    QCOMPARE(actionsPath, folder.filePath("record-20261213-143507-1.act"));
    if (form == "file")
        QVERIFY(writeFile(actionsPath, bytes));
    else if (form == "folder")
        QVERIFY(QDir().mkdir(actionsPath));

    const auto left = LeftJournal::claimAll(folder.path());
    // The rows come back whatever the action file holds.
    QCOMPARE(left.size(), std::size_t(1));
    QCOMPARE(rowsOf(*left[0]), (QStringList{kRowA, kRowB}));
    QCOMPARE(actionsOf(*left[0]), texts);
    // Valid UTF-8, as the texts of the action boxes are, whatever the bytes.
    if (const auto &actions = left[0]->actions())
        for (const std::string &text : *actions)
            QCOMPARE(QString::fromStdString(text).toStdString(), text);
    QVERIFY(left[0]->remove());
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QFileInfo::exists(actionsPath), form == "folder");
}

void TestJournal::actionFileGoesWithItsJournal()
{
    QTemporaryDir data;
    const QString folder = data.filePath("journal");
    {
        JournalSession f(folder);
        f.setTexts({"Looks"});
        QVERIFY(f.appendRow(kRowA));
        const QString firstActions = f.session.journal().actionsPath();
        f.session.journal().syncNow();
        QVERIFY(QFile::exists(firstActions));
        // Saved: both go, and nothing written later brings the texts back.
        f.setTexts({"Waves"});
        f.session.journal().remove();
        QCOMPARE(filesIn(folder), QStringList());
        f.session.journal().syncNow();
        QCOMPARE(filesIn(folder), QStringList());

        // The next row starts a journal with the texts as they now stand.
        QVERIFY(f.appendRow(kRowB));
        f.session.journal().syncNow();
        QCOMPARE(contentOf(f.session.journal().actionsPath()), actionFile({"Waves"}));
        // This run's files are left alone while it runs.
        QVERIFY(LeftJournal::claimAll(folder).empty());
        QCOMPARE(filesIn(folder).size(), 3); // the journal, its action file and its lock
    }
    {
        const auto left = LeftJournal::claimAll(folder);
        QCOMPARE(left.size(), std::size_t(1));
        QVERIFY(left[0]->remove());
    }
    QCOMPARE(filesIn(folder), QStringList());

    // A journal without rows goes with its action file; an action file whose
    // journal is gone goes too, but for the one of a journal being made.
    QVERIFY(writeFile(folder + "/record-20261213-143507-1.txt", kHeader));
    QVERIFY(writeFile(folder + "/record-20261213-143507-1.act", actionFile({"Looks"})));
    QVERIFY(writeFile(folder + "/record-20261213-150000-2.act", actionFile({"Waves"})));
    QVERIFY(writeFile(folder + "/record-20261213-160000-3.act", actionFile({"Eats"})));
    QLockFile making(folder + "/record-20261213-160000-3.txt.lock");
    QVERIFY(making.tryLock(0));
    QVERIFY(LeftJournal::claimAll(folder).empty());
    QCOMPARE(filesIn(folder),
             (QStringList{"record-20261213-160000-3.act", "record-20261213-160000-3.txt.lock"}));
}

void TestJournal::actionFileThatCannotBeWritten()
{
    QTemporaryDir data;
    JournalSession f(data.filePath("journal"));
    QVERIFY(f.appendRow(kRowA));
    const QString journalPath = f.session.journal().path();
    const QString actionsPath = f.session.journal().actionsPath();
    f.session.journal().syncNow();
    QVERIFY(QFile::remove(actionsPath));
    QVERIFY(QDir().mkdir(actionsPath));

    f.setTexts({"Looks"});
    f.session.journal().syncNow();
    const QString error = f.session.journal().actionsError();
    QVERIFY2(error.contains(actionsPath), qPrintable(error));
    // The rows go on.
    QVERIFY(f.appendRow(kRowB));
    QVERIFY(!f.session.journal().hasFailed());
    QCOMPARE(contentOf(journalPath), kHeader + kRowA + "\r\n" + kRowB + "\r\n");

    // The next change tries again.
    QVERIFY(QDir().rmdir(actionsPath));
    f.setTexts({"Looks", "Waves"});
    f.session.journal().syncNow();
    QCOMPARE(f.session.journal().actionsError(), QString());
    QCOMPARE(contentOf(actionsPath), actionFile({"Looks", "Waves"}));
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
