// SPDX-License-Identifier: MIT
// The session's rules without a window: the journal of unsaved rows, what it
// holds and when it goes, the offer of the journals that earlier runs left
// behind, and what the session tells its windows.
#include "common/sessionfixture.h"

#include "files/journal.h"
#include "files/settingsfile.h"
#include "recording/recordrow.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace pavlune;
using Answer = Dialogs::RestoreAnswer;

namespace {

// The bytes "Save Record" writes for the rows as the fixture shows them.
QByteArray recordBytes(const QStringList &rows)
{
    QByteArray bytes;
    for (QString row : rows)
        bytes += row.replace(QLatin1Char('|'), QLatin1Char('\t')).toUtf8() + "\r\n";
    return bytes;
}

// A journal's bytes without its date lines: the bytes "Save Record" writes.
QByteArray withoutDateLines(const QByteArray &journal)
{
    QByteArray rows;
    for (const QByteArray &line : journal.split('\n')) {
        if (!line.isEmpty() && !line.startsWith("Date\t"))
            rows += line + '\n';
    }
    return rows;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Records rows in a session of its own, with the action texts given for A, B,
// C..., and drops it without a save, as a crash would; returns the rows.
QStringList leaveJournal(const QString &journalFolder, const QString &script,
                         const QStringList &actions = {})
{
    SessionFixture f(journalFolder);
    f.start();
    for (int keyIndex = 0; keyIndex < actions.size(); ++keyIndex)
        f.session().setActionText(keyIndex, actions[keyIndex]);
    f.play(script);
    return f.rows();
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void holdsTheUnsavedRows();
    void goesWhenTheRowsAreSavedOrThrownAway_data();
    void goesWhenTheRowsAreSavedOrThrownAway();
    void restoredByteForByte();
    void offerAnswers_data();
    void offerAnswers();
    void severalJournalsInTurn();
    void restoredTwiceWithAKillBetween();
    void runningOwnersJournalIsNotOffered();
    void journalThatCannotBeWritten();
    void restoredJournalGoesWithItsRows_data();
    void restoredJournalGoesWithItsRows();
    void tellsWhatChanged();
    void optionsFollowTheSettingsFile();
    void commandsTellTheirEnd_data();
    void commandsTellTheirEnd();
};

void TestSession::holdsTheUnsavedRows()
{
    SessionFixture f;
    f.start();
    QVERIFY(f.dialogs.restoreOffers.isEmpty());
    QVERIFY(f.journals().isEmpty()); // the header alone needs no copy

    f.session().setActionText(0, QString::fromUtf8("Looks at door é"));
    f.play("A+10 A-20 B+30");
    // Every row is in the file once its key event is handled.
    QCOMPARE(f.journals().size(), 1);
    const QString journal = f.journalFolder() + '/' + f.journals().constFirst();
    QCOMPARE(withoutDateLines(contentOf(journal)), recordBytes(f.rows()));
    QVERIFY(contentOf(journal).contains("\r\nDate\t2013-01-16\tHH:mm:ss\tAM\tPM\r\n"));
    QVERIFY(QFile::exists(journal + ".lock"));

    // The same bytes as "Save Record" writes; the saved rows' journal goes.
    f.dialogs.answers << f.path("saved.txt");
    (void)f.session().saveRecord();
    QCOMPARE(f.readFile("saved.txt"), recordBytes(f.rows()));
    QVERIFY(f.journals().isEmpty());
    QVERIFY(!QFile::exists(journal + ".lock"));

    // New rows start a new journal of their own.
    f.play("B-50 C+80");
    QCOMPARE(f.journals().size(), 1);
    QCOMPARE(withoutDateLines(contentOf(f.journalFolder() + '/' + f.journals().constFirst())),
             recordBytes(f.rows().mid(0, 1) + f.rows().mid(4)));
}

void TestSession::goesWhenTheRowsAreSavedOrThrownAway_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Clear Record, discard") << "clear";
    QTest::newRow("closed, discard") << "close";
    QTest::newRow("closed, save") << "close and save";
}

void TestSession::goesWhenTheRowsAreSavedOrThrownAway()
{
    QFETCH(QString, how);
    SessionFixture f;
    f.start();
    f.play("A+10 A-20");
    QCOMPARE(f.journals().size(), 1);
    if (how == "clear") {
        f.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Discard;
        QVERIFY(f.session().clearRecord());
    } else {
        f.dialogs.unsavedAnswers << (how == "close" ? Dialogs::UnsavedAnswer::Discard
                                                    : Dialogs::UnsavedAnswer::Save);
        f.dialogs.answers << f.path("saved.txt");
        QVERIFY(f.close());
    }
    QVERIFY(f.journals().isEmpty());
    QCOMPARE(QDir(f.journalFolder()).entryList(QDir::Files), QStringList());
}

void TestSession::restoredByteForByte()
{
    QTemporaryDir data;
    const QString journalFolder = data.filePath("journal");
    const QStringList actions{QString::fromUtf8("Looks at door é"), "", "Eats"};
    const QStringList recorded = leaveJournal(journalFolder, "A+10 A-20 B+30 B-75 C+90", actions);
    QCOMPARE(recorded.size(), 6);
    const QStringList left = QDir(journalFolder).entryList({"*.txt"}, QDir::Files);
    QCOMPARE(left.size(), 1);
    const QByteArray leftBytes = contentOf(journalFolder + '/' + left.constFirst());
    QCOMPARE(withoutDateLines(leftBytes), recordBytes(recorded));
    QVERIFY(!QFile::exists(journalFolder + '/' + left.constFirst() + ".lock"));

    SessionFixture f(journalFolder);
    f.dialogs.restoreAnswers << Answer::Restore;
    f.start();
    QCOMPARE(f.dialogs.restoreOffers.size(), 1);
    const Dialogs::LeftRecord &offered = f.dialogs.restoreOffers.constFirst();
    QCOMPARE(offered.rowCount, 5);
    QCOMPARE(QFileInfo(offered.path).fileName(), left.constFirst());
    QVERIFY(offered.lastWritten.isValid());
    QCOMPARE(f.rows(), recorded);
    // The rows count as unsaved, and stay in their own journal, untouched,
    // until they are saved: a kill at any moment leaves each in one journal.
    QCOMPARE(f.journals(), left);
    QCOMPARE(contentOf(f.journalFolder() + '/' + left.constFirst()), leftBytes);
    QVERIFY(f.session().hasUnsavedRows());
    // The action texts that stood in the boxes are back.
    for (int keyIndex = 0; keyIndex < 26; ++keyIndex)
        QCOMPARE(f.session().actionText(keyIndex), actions.value(keyIndex));

    // Recording goes on after them, and the save writes them all.
    f.play("C-95");
    // This run never saw C's press: its hold is unknown.
    QCOMPARE(f.rows().constLast(), "C/14:35:07.95|14:35:07.95||OFF|Eats");
    f.dialogs.answers << f.path("restored.txt");
    (void)f.session().saveRecord();
    QCOMPARE(f.readFile("restored.txt"), recordBytes(f.rows()));
    QVERIFY(f.journals().isEmpty());
}

void TestSession::offerAnswers_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QList<bool>>("confirmations"); // to "delete it for good?"
    QTest::addColumn<int>("offers");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("kept"); // the journal is there for the next start

    QTest::newRow("later") << QList<Answer>{Answer::Later} << QList<bool>{} << 1 << false << true;
    QTest::newRow("discard, sure")
        << QList<Answer>{Answer::Discard} << QList<bool>{true} << 1 << false << false;
    QTest::newRow("discard, not sure, later") << QList<Answer>{Answer::Discard, Answer::Later}
                                              << QList<bool>{false} << 2 << false << true;
    QTest::newRow("discard, not sure, restore") << QList<Answer>{Answer::Discard, Answer::Restore}
                                                << QList<bool>{false} << 2 << true << false;
}

void TestSession::offerAnswers()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(QList<bool>, confirmations);
    QFETCH(int, offers);
    QFETCH(bool, restored);
    QFETCH(bool, kept);
    QTemporaryDir data;
    const QString journalFolder = data.filePath("journal");
    const QStringList recorded = leaveJournal(journalFolder, "A+10 A-20");
    const QStringList left = QDir(journalFolder).entryList({"*.txt"}, QDir::Files);
    QCOMPARE(left.size(), 1);

    {
        SessionFixture f(journalFolder);
        f.dialogs.restoreAnswers = answers;
        f.dialogs.discardConfirmations = confirmations;
        f.start();
        QCOMPARE(f.dialogs.restoreOffers.size(), offers);
        QCOMPARE(f.dialogs.discardQuestions.size(), confirmations.size());
        QCOMPARE(f.rows(), restored ? recorded : recorded.mid(0, 1));
        QCOMPARE(f.session().hasUnsavedRows(), restored);
        // A restored journal keeps its rows until they are saved or thrown away.
        QCOMPARE(QFile::exists(journalFolder + '/' + left.constFirst()), kept || restored);
        f.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Discard;
        QVERIFY(f.close());
        QCOMPARE(f.dialogs.unsavedQuestions.size(), restored ? 1 : 0);
    }
    // The next start offers what was kept, and only that.
    SessionFixture next(journalFolder);
    next.start();
    QCOMPARE(next.dialogs.restoreOffers.size(), kept ? 1 : 0);
}

void TestSession::severalJournalsInTurn()
{
    QTemporaryDir data;
    const QString journalFolder = data.filePath("journal");
    const QStringList first = leaveJournal(journalFolder, "A+10 A-20");
    const QStringList left = QDir(journalFolder).entryList({"*.txt"}, QDir::Files);
    // The second is written later: journals are offered the oldest first.
    QFile file(journalFolder + '/' + left.constFirst());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                             QFileDevice::FileModificationTime));
    file.close();
    const QStringList second = leaveJournal(journalFolder, "B+30 B-40 C+50");
    QCOMPARE(QDir(journalFolder).entryList({"*.txt"}, QDir::Files).size(), 2);

    SessionFixture f(journalFolder);
    f.dialogs.restoreAnswers << Answer::Restore << Answer::Restore;
    f.start();
    QCOMPARE(f.dialogs.restoreOffers.size(), 2);
    QCOMPARE(f.dialogs.restoreOffers[0].rowCount, 2);
    QCOMPARE(f.dialogs.restoreOffers[1].rowCount, 3);
    QCOMPARE(f.rows(), first + second.mid(1));
    QCOMPARE(f.journals().size(), 2); // each keeps its rows until they are saved
}

void TestSession::restoredTwiceWithAKillBetween()
{
    // Rows across midnight, a kill; restored, a row more, a kill again;
    // restored again: every row once, each on its own date.
    QTemporaryDir data;
    const QString journalFolder = data.filePath("journal");
    std::vector<pavlune::Moment> moments;
    QStringList recorded;
    {
        SessionFixture f(journalFolder);
        f.start();
        f.clock.reading = {2026, 12, 11, (23 * 3600 + 50 * 60) * 1000};
        f.session().recorder().keyDown('A');
        f.session().recorder().keyUp('A');
        f.clock.reading = {2026, 12, 12, 10 * 60 * 1000};
        f.session().recorder().keyDown('B');
        recorded = f.rows();
        for (std::size_t i = 1; i < f.session().recorder().rows().size(); ++i)
            moments.push_back(f.session().recorder().rows().moment(i));
    }
    {
        SessionFixture f(journalFolder);
        f.dialogs.restoreAnswers << Answer::Restore;
        f.start();
        QCOMPARE(f.rows(), recorded);
        f.clock.reading = {2026, 12, 12, 20 * 60 * 1000};
        f.session().recorder().keyDown('C');
        recorded = f.rows();
        moments.push_back(f.session().recorder().rows().moment(recorded.size() - 1));
    }
    SessionFixture f(journalFolder);
    f.dialogs.restoreAnswers << Answer::Restore << Answer::Restore;
    f.start();
    QCOMPARE(f.dialogs.restoreOffers.size(), 2);
    QCOMPARE(f.rows(), recorded);
    std::vector<pavlune::Moment> restored;
    for (std::size_t i = 1; i < f.session().recorder().rows().size(); ++i)
        restored.push_back(f.session().recorder().rows().moment(i));
    QCOMPARE(restored, moments);
}

void TestSession::runningOwnersJournalIsNotOffered()
{
    QTemporaryDir data;
    const QString journalFolder = data.filePath("journal");
    SessionFixture running(journalFolder);
    running.start();
    running.play("A+10 A-20");
    QCOMPARE(running.journals().size(), 1);

    // A journal whose lock names a process that has ended is left; one whose
    // lock is held is not.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    QVERIFY(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    const QString crashed = journalFolder + "/record-20261213-143507-1.txt";
    QFile journal(crashed);
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.write(recordBytes(running.rows()));
    journal.close();
    QFile lock(crashed + ".lock");
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(endedPid) + "\ntrue\n\n");
    lock.close();

    {
        SessionFixture second(journalFolder);
        second.start();
        QCOMPARE(second.dialogs.restoreOffers.size(), 1);
        QCOMPARE(second.dialogs.restoreOffers.constFirst().path, crashed);
        // Each run keeps its own journal.
        second.play("Z+10");
        QCOMPARE(second.journals().size(), 3);
        second.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Discard;
        QVERIFY(second.close());
    }
    QCOMPARE(running.journals().size(), 2);
    QVERIFY(QFile::exists(crashed));
}

void TestSession::journalThatCannotBeWritten()
{
    QTemporaryDir data;
    // A file stands where the journal folder would be made.
    const QString blocked = data.filePath("journal");
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    SessionFixture f(blocked + "/inner");
    QSignalSpy trouble(&f.session(), &pavlune::Session::journalTroubleChanged);
    f.start();
    f.play("A+10 A-20 B+30 B-40");
    // Told to the windows, no message box: recording goes on without a key lost.
    QCOMPARE(trouble.size(), 1);
    const QString told = trouble.constFirst().constFirst().toString();
    QCOMPARE(f.session().journalTrouble(), told);
    QVERIFY2(told.contains("safety copy of the record is off"), qPrintable(told));
    QVERIFY2(told.contains(blocked), qPrintable(told));
    f.play("C+50 C-60");
    QCOMPARE(f.rows().size(), 7);
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(trouble.size(), 1);

    // The close prompt still guards the rows.
    QVERIFY(!f.close());
    QCOMPARE(f.dialogs.unsavedQuestions.size(), 1);
    // Once the journal can be written again, the next try, with a row or
    // without, brings it back with every unsaved row.
    QVERIFY(QFile::remove(blocked));
    f.session().retryJournal();
    QCOMPARE(trouble.size(), 2);
    QCOMPARE(trouble.constLast().constFirst().toString(), QString());
    QCOMPARE(f.session().journalTrouble(), QString());
    QCOMPARE(f.journals().size(), 1);
    QCOMPARE(withoutDateLines(contentOf(f.journalFolder() + '/' + f.journals().constFirst())),
             recordBytes(f.rows()));
    f.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Discard;
}

void TestSession::restoredJournalGoesWithItsRows_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Save Record") << "save";
    QTest::newRow("Clear Record, discard") << "clear";
    QTest::newRow("closed, discard") << "close";
    QTest::newRow("closed, save") << "close and save";
}

void TestSession::restoredJournalGoesWithItsRows()
{
    QFETCH(QString, how);
    QTemporaryDir data;
    const QString journalFolder = data.filePath("journal");
    leaveJournal(journalFolder, "A+10 A-20");
    const QString left = journalFolder + '/' + QDir(journalFolder).entryList({"*.txt"}).value(0);
    QVERIFY(QFile::exists(left));

    SessionFixture f(journalFolder);
    f.dialogs.restoreAnswers << Answer::Restore;
    f.start();
    QCOMPARE(f.session().restoredJournalCount(), std::size_t(1));
    QVERIFY(f.session().hasUnsavedRows());
    f.play("B+30");
    QCOMPARE(f.journals().size(), 2); // the restored rows' and this run's

    f.dialogs.answers << f.path("saved.txt");
    if (how == "save") {
        QVERIFY(f.session().saveRecord().written);
    } else if (how == "clear") {
        f.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Discard;
        QVERIFY(f.session().clearRecord());
    } else {
        f.dialogs.unsavedAnswers << (how == "close" ? Dialogs::UnsavedAnswer::Discard
                                                    : Dialogs::UnsavedAnswer::Save);
        QVERIFY(f.close());
    }
    // Saved or thrown away, the rows need no safety copy: both journals go.
    QVERIFY(!QFile::exists(left));
    QCOMPARE(f.session().restoredJournalCount(), std::size_t(0));
    QVERIFY(!f.session().hasUnsavedRows());
    QCOMPARE(QDir(journalFolder).entryList(QDir::Files), QStringList());
}

void TestSession::tellsWhatChanged()
{
    SessionFixture f;
    Session &session = f.session();
    QSignalSpy appended(&session, &Session::rowsAppended);
    QSignalSpy reset(&session, &Session::recordReset);
    QSignalSpy keys(&session, &Session::keyStateChanged);
    QSignalSpy handled(&session, &Session::keyEventHandled);
    QSignalSpy unsaved(&session, &Session::unsavedChanged);
    QSignalSpy texts(&session, &Session::actionTextChanged);

    f.start();
    // The header row is no unsaved row.
    QCOMPARE(appended.size(), 1);
    QCOMPARE(unsaved.size(), 0);
    f.play("A+10 A-20");
    QCOMPARE(appended.size(), 3);
    QCOMPARE(appended.constLast(), (QVariantList{QVariant::fromValue(std::size_t(2)),
                                                 QVariant::fromValue(std::size_t(1))}));
    QCOMPARE(handled.size(), 2);
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.constLast().constFirst().toInt(), 0);
    QCOMPARE(unsaved.size(), 1);
    QCOMPARE(unsaved.constLast().constFirst().toBool(), true);

    session.setActionText(3, "Drinks");
    session.setActionText(3, "Drinks"); // no change
    QCOMPARE(texts.size(), 1);
    // Every character a box can hold comes back, a byte-order mark first too.
    const QString marked = QString(QChar(0xFEFF)) + QString::fromUtf8("Läuft 🙂");
    session.setActionText(4, marked);
    QCOMPARE(session.actionText(4), marked);
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.constFirst().constFirst().toInt(), 3);
    QCOMPARE(texts.constLast().constFirst().toInt(), 4);
    QCOMPARE(std::string(session.actions().text(3)), "Drinks");

    f.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Cancel;
    QVERIFY(!session.clearRecord());
    QCOMPARE(reset.size(), 0);
    f.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Discard;
    QVERIFY(session.clearRecord());
    QCOMPARE(reset.size(), 1);
    QCOMPARE(unsaved.size(), 2);
    QCOMPARE(unsaved.constLast().constFirst().toBool(), false);
    QCOMPARE(f.rows(), QStringList{QString::fromLatin1(RecordRow::kHeader.data(),
                                                       qsizetype(RecordRow::kHeader.size()))
                                       .replace('\t', '|')});
}

void TestSession::optionsFollowTheSettingsFile()
{
    SessionFixture f;
    Session &session = f.session();
    QSignalSpy options(&session, &Session::optionsChanged);
    QVERIFY(session.includeOffAction());
    QVERIFY(session.autoSaveRecordFileId());
    QFile file(SettingsFile::path(f.folder()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(" 0 \r\n 0 \r\n/sets\r\nNoneSet\r\n");
    file.close();

    // Read on every activation of the main window; a value read is not saved.
    f.start();
    QCOMPARE(options.size(), 1);
    QVERIFY(!session.includeOffAction());
    QVERIFY(!session.recorder().includeOffAction());
    QVERIFY(!session.autoSaveRecordFileId());
    QCOMPARE(session.actionDialog().startFolder, "/sets");
    QCOMPARE(session.recordDialog().startFolder, f.folder());
    session.windowActivated();
    QCOMPARE(options.size(), 1);

    // The user's choice of Include Off Action is saved at once, the program
    // folder written out.
    session.chooseIncludeOffAction(true);
    QCOMPARE(options.size(), 2);
    const QByteArray folders = "/sets\r\n" + f.folder().toUtf8() + "\r\n";
    QCOMPARE(f.readFile(QString::fromLatin1(kSettingsFileName)), " 1 \r\n 0 \r\n" + folders);
    // Auto Save Record File ID waits for the next command that saves.
    session.setAutoSaveRecordFileId(true);
    QCOMPARE(options.size(), 3);
    QCOMPARE(f.readFile(QString::fromLatin1(kSettingsFileName)), " 1 \r\n 0 \r\n" + folders);
    (void)session.saveActions(); // cancelled, but it saves the settings
    QCOMPARE(f.readFile(QString::fromLatin1(kSettingsFileName)), " 1 \r\n 1 \r\n" + folders);
}

void TestSession::commandsTellTheirEnd_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("file"); // the action file chosen, when there is one
    QTest::addColumn<bool>("settingsSaved");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("caption");
    const QByteArray full = QByteArray("Looks\r\n").repeated(26);
    QTest::newRow("Load Actions, 26 lines") << "load" << full << false << false << "file";
    QTest::newRow("Load Actions, 2 lines")
        << "load" << QByteArray("a\r\nb\r\n") << true << false << "file";
    QTest::newRow("Load Actions, empty file")
        << "load" << QByteArray("") << false << true << "Pavlune";
    QTest::newRow("Load Actions, cancelled")
        << "load" << QByteArray() << true << false << "Pavlune";
    QTest::newRow("Save Actions") << "save" << QByteArray() << true << false << "Pavlune";
    QTest::newRow("Clear Actions") << "clear" << QByteArray() << false << false << "Pavlune";
}

void TestSession::commandsTellTheirEnd()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, file);
    QFETCH(bool, settingsSaved);
    QFETCH(bool, refused);
    QFETCH(QString, caption);
    SessionFixture f;
    Session &session = f.session();
    QSignalSpy captions(&session, &Session::captionChanged);
    const QString actionFile = f.path("set.act");
    if (!file.isNull()) {
        QFile out(actionFile);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        f.dialogs.answers << actionFile;
    }
    FileCommands::Result result;
    if (command == "load")
        result = session.loadActions();
    else if (command == "save")
        result = session.saveActions();
    else
        result = session.clearActions();
    QCOMPARE(result.refused, refused);
    QCOMPARE(QFile::exists(SettingsFile::path(f.folder())), settingsSaved);
    const QString expected =
        caption == "file" ? FileCommands::captionFor(actionFile) : QStringLiteral("Pavlune");
    QCOMPARE(session.caption(), expected);
    QCOMPARE(captions.size(), caption == "file" ? 1 : 0);
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
