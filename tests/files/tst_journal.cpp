// The journal on its own: what it writes, what a failure does, and which files
// of a journal folder count as left journals; and the action texts it keeps
// beside it, through the session that owns both.
#include "common/fakeclock.h"
#include "common/scripteddialogs.h"
#include "files/journal.h"
#include "files/session.h"
#include "recording/keyrecorder.h"
#include "recording/recordlist.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace pavlune;

namespace {

const QByteArray kHeader =
    QByteArray(KeyRecorder::kHeaderRow.data(), qsizetype(KeyRecorder::kHeaderRow.size())) + "\r\n";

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
        : session(clock, TimeForm{}, dialogs, journalFolder)
    {
        record.append(KeyRecorder::kHeaderRow);
    }
    // Types the texts into the action boxes, as the main window hands them on.
    void setTexts(const QStringList &texts)
    {
        for (qsizetype keyIndex = 0; keyIndex < texts.size(); ++keyIndex)
            session.actions.setText(int(keyIndex), texts.at(keyIndex).toStdString());
    }
    QString appendRow(const char *row)
    {
        record.append(row);
        return session.journal.append(record, record.size() - 1, 1);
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
    void failureIsToldOnceUntilRemoved();
    void leftJournals_data();
    void leftJournals();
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
    record.append(KeyRecorder::kHeaderRow);
    record.append("A/14:35:07.45\t14:35:07.45\t0\tON\tStart");
    record.append("A/14:35:07.80\t14:35:07.80\t35\tOFF\tStart");
    QString path;
    {
        SessionJournal journal(data.filePath("journal"));
        QVERIFY(journal.path().isEmpty());
        QCOMPARE(journal.append(record, 1, 1), QString());
        path = journal.path();
        QVERIFY(path.startsWith(data.filePath("journal/record-")));
        QCOMPARE(journal.append(record, 2, 1), QString());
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

void TestJournal::failureIsToldOnceUntilRemoved()
{
    QTemporaryDir data;
    QVERIFY(writeFile(data.filePath("blocked"), "a file, not a folder"));
    RecordList record;
    record.append(KeyRecorder::kHeaderRow);
    record.append("A/14:35:07.45\t14:35:07.45\t0\tON\t");
    SessionJournal journal(data.filePath("blocked/journal"));
    const QString error = journal.append(record, 1, 1);
    QVERIFY2(error.contains(data.filePath("blocked/journal")), qPrintable(error));
    QVERIFY(journal.hasFailed());
    QCOMPARE(journal.append(record, 1, 1), QString()); // off, said once
    // Once the rows are saved, the next row tries a journal again.
    journal.remove();
    QVERIFY(!journal.hasFailed());
    QVERIFY(!journal.append(record, 1, 1).isEmpty());

    // A journal that is off for no folder is no failure.
    SessionJournal off{QString()};
    QCOMPARE(off.append(record, 1, 1), QString());
    QVERIFY(!off.hasFailed());
}

void TestJournal::leftJournals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows"); // null: not offered
    QTest::addColumn<bool>("kept");

    QTest::newRow("header and rows") << kHeader + "A/1\r\nB/2\r\n"
                                     << QStringList{"A/1", "B/2"} << true;
    QTest::newRow("rows without a header") << QByteArray("A/1\r\n") << QStringList{"A/1"} << true;
    QTest::newRow("rows in another code page")
        << kHeader + "A/1\tCaf\xE9\r\n"
        << QStringList{QString::fromUtf8("A/1\tCafé")} << true;
    QTest::newRow("header only: removed") << kHeader << QStringList() << false;
    QTest::newRow("empty: removed") << QByteArray() << QStringList() << false;
}

void TestJournal::leftJournals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    const QString path = folder.filePath("record-20261213-143507-1.txt");
    QVERIFY(writeFile(path, bytes));
    // Files that are no journals are left alone.
    QVERIFY(writeFile(folder.filePath("notes.md"), "notes"));
    QVERIFY(writeFile(folder.filePath("orphan.txt.lock"), "1\n\n\n"));

    {
        const auto left = LeftJournal::claimAll(folder.path());
        QCOMPARE(left.size(), std::size_t(rows.isEmpty() ? 0 : 1));
        if (!rows.isEmpty()) {
            QCOMPARE(left[0]->path(), path);
            QCOMPARE(rowsOf(*left[0]), rows);
            // Claimed: a second look in the meantime does not offer it again.
            QVERIFY(LeftJournal::claimAll(folder.path()).empty());
        }
    }
    QCOMPARE(QFile::exists(path), kept);
    QVERIFY(QFile::exists(folder.filePath("notes.md")));
    QVERIFY(LeftJournal::claimAll(folder.path(), path).empty());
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
        QCOMPARE(f.session.journal.actionsPath(), QString());
        QCOMPARE(f.appendRow("A/14:35:07.45\t14:35:07.45\t0\tON\tSchaut zur Tür"), QString());
        journalPath = f.session.journal.path();
        const QString actionsPath = f.session.journal.actionsPath();
        QCOMPARE(actionsPath, journalPath.chopped(4) + ".act");
        QCOMPARE(journalActionsPath(journalPath), actionsPath);
        f.session.journal.syncNow();
        QCOMPARE(contentOf(actionsPath), actionFile(kTexts));
        // The journal itself stays a record file.
        QCOMPARE(contentOf(journalPath),
                 kHeader + QString::fromUtf8("A/14:35:07.45\t14:35:07.45\t0\tON\tSchaut zur "
                                             "Tür\r\n")
                               .toUtf8());
        QCOMPARE(f.session.journal.actionsError(), QString());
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
        QCOMPARE(f.appendRow("A/14:35:07.45\t14:35:07.45\t0\tON\t"), QString());
        actionsPath = f.session.journal.actionsPath();
        // The empty texts, from the start.
        f.session.journal.syncNow();
        QCOMPARE(contentOf(actionsPath), actionFile({}));

        // Typed a letter at a time, with nothing more from the window: the
        // journal's own thread writes them.
        for (const QString typed : {"W", "Wa", "Wav", "Waves"})
            f.session.actions.setText(2, typed.toStdString());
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
    QVERIFY(writeFile(path, kHeader + "A/1\r\nB/2\r\n"));
    const QString actionsPath = journalActionsPath(path);
    QCOMPARE(actionsPath, folder.filePath("record-20261213-143507-1.act"));
    if (form == "file")
        QVERIFY(writeFile(actionsPath, bytes));
    else if (form == "folder")
        QVERIFY(QDir().mkdir(actionsPath));

    const auto left = LeftJournal::claimAll(folder.path());
    // The rows come back whatever the action file holds.
    QCOMPARE(left.size(), std::size_t(1));
    QCOMPARE(rowsOf(*left[0]), (QStringList{"A/1", "B/2"}));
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
        QCOMPARE(f.appendRow("A/1"), QString());
        const QString firstActions = f.session.journal.actionsPath();
        f.session.journal.syncNow();
        QVERIFY(QFile::exists(firstActions));
        // Saved: both go, and nothing written later brings the texts back.
        f.setTexts({"Waves"});
        f.session.journal.remove();
        QCOMPARE(filesIn(folder), QStringList());
        f.session.journal.syncNow();
        QCOMPARE(filesIn(folder), QStringList());

        // The next row starts a journal with the texts as they now stand.
        QCOMPARE(f.appendRow("A/2"), QString());
        f.session.journal.syncNow();
        QCOMPARE(contentOf(f.session.journal.actionsPath()), actionFile({"Waves"}));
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
    QCOMPARE(f.appendRow("A/1"), QString());
    const QString journalPath = f.session.journal.path();
    const QString actionsPath = f.session.journal.actionsPath();
    f.session.journal.syncNow();
    QVERIFY(QFile::remove(actionsPath));
    QVERIFY(QDir().mkdir(actionsPath));

    f.setTexts({"Looks"});
    f.session.journal.syncNow();
    const QString error = f.session.journal.actionsError();
    QVERIFY2(error.contains(actionsPath), qPrintable(error));
    // The rows go on.
    QCOMPARE(f.appendRow("A/2"), QString());
    QVERIFY(!f.session.journal.hasFailed());
    QCOMPARE(contentOf(journalPath), kHeader + "A/1\r\nA/2\r\n");

    // The next change tries again.
    QVERIFY(QDir().rmdir(actionsPath));
    f.setTexts({"Looks", "Waves"});
    f.session.journal.syncNow();
    QCOMPARE(f.session.journal.actionsError(), QString());
    QCOMPARE(contentOf(actionsPath), actionFile({"Looks", "Waves"}));
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
