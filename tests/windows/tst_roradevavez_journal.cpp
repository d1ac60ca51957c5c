// SPDX-License-Identifier: MIT
// The journal of unsaved rows through the main window: what it holds and when
// it goes, and the offer of a journal that an earlier run left behind.
#include "support/windowfixture.h"

#include "files/journal.h"
#include "windows/recordview.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using pavlune::Dialogs;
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

// Lets the window's first show finish, its offer of left journals included.
bool showAndSettle(WindowFixture &f)
{
    if (!f.show())
        return false;
    QCoreApplication::sendPostedEvents(&f.window(), QEvent::MetaCall);
    return true;
}

// Records rows in a window of its own, with the action texts given for A, B,
// C..., and drops it without a save, as a crash would; returns the rows.
QStringList leaveJournal(const QString &journalFolder, const QString &script,
                         const QStringList &actions = {})
{
    WindowFixture f(journalFolder);
    if (!showAndSettle(f))
        return {};
    for (int keyIndex = 0; keyIndex < actions.size(); ++keyIndex)
        f.actionBox(char('A' + keyIndex))->setText(actions[keyIndex]);
    f.play(script);
    f.window().flushPendingRelease();
    return f.rows();
}

} // namespace

class TestJournalWindow : public QObject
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
};

void TestJournalWindow::holdsTheUnsavedRows()
{
    WindowFixture f;
    QVERIFY(showAndSettle(f));
    QVERIFY(f.dialogs.restoreOffers.isEmpty());
    QCOMPARE(f.focusName(), QStringLiteral("Text1"));
    QVERIFY(f.journals().isEmpty()); // the header alone needs no copy

    f.actionBox('A')->setText(QString::fromUtf8("Looks at door é"));
    f.play("A+10 A-20 B+30");
    // Every row is in the file once its key event is handled.
    QCOMPARE(f.journals().size(), 1);
    const QString journal = f.journalFolder() + '/' + f.journals().constFirst();
    QCOMPARE(withoutDateLines(contentOf(journal)), recordBytes(f.rows()));
    QVERIFY(contentOf(journal).contains("\r\nDate\t2013-01-16\tHH:mm:ss\tAM\tPM\r\n"));
    QVERIFY(QFile::exists(journal + ".lock"));

    // The same bytes as "Save Record" writes; the saved rows' journal goes.
    f.window().flushPendingRelease();
    f.dialogs.answers << f.path("saved.txt");
    f.clickMenu("mnuSaveRecord");
    QCOMPARE(f.readFile("saved.txt"), recordBytes(f.rows()));
    QVERIFY(f.journals().isEmpty());
    QVERIFY(!QFile::exists(journal + ".lock"));

    // New rows start a new journal of their own.
    f.play("B-50 C+80");
    QCOMPARE(f.journals().size(), 1);
    QCOMPARE(withoutDateLines(contentOf(f.journalFolder() + '/' + f.journals().constFirst())),
             recordBytes(f.rows().mid(0, 1) + f.rows().mid(4)));
}

void TestJournalWindow::goesWhenTheRowsAreSavedOrThrownAway_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Clear Record, discard") << "clear";
    QTest::newRow("closed, discard") << "close";
    QTest::newRow("closed, save") << "close and save";
}

void TestJournalWindow::goesWhenTheRowsAreSavedOrThrownAway()
{
    QFETCH(QString, how);
    WindowFixture f;
    QVERIFY(showAndSettle(f));
    f.play("A+10 A-20");
    QCOMPARE(f.journals().size(), 1);
    if (how == "clear") {
        f.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Discard;
        f.clickMenu("mnuClearRecord");
    } else {
        f.dialogs.unsavedAnswers << (how == "close" ? Dialogs::UnsavedAnswer::Discard
                                                    : Dialogs::UnsavedAnswer::Save);
        f.dialogs.answers << f.path("saved.txt");
        QVERIFY(f.window().close());
    }
    QVERIFY(f.journals().isEmpty());
    QCOMPARE(QDir(f.journalFolder()).entryList(QDir::Files), QStringList());
}

void TestJournalWindow::restoredByteForByte()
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

    WindowFixture f(journalFolder);
    f.dialogs.restoreAnswers << Answer::Restore;
    QVERIFY(showAndSettle(f));
    QCOMPARE(f.dialogs.restoreOffers.size(), 1);
    const Dialogs::LeftRecord &offered = f.dialogs.restoreOffers.constFirst();
    QCOMPARE(offered.rowCount, 5);
    QCOMPARE(QFileInfo(offered.path).fileName(), left.constFirst());
    QVERIFY(offered.lastWritten.isValid());
    QCOMPARE(f.rows(), recorded);
    QCOMPARE(f.focusName(), QStringLiteral("Text1"));
    // The rows count as unsaved, and stay in their own journal, untouched,
    // until they are saved: a kill at any moment leaves each in one journal.
    QCOMPARE(f.journals(), left);
    QCOMPARE(contentOf(f.journalFolder() + '/' + left.constFirst()), leftBytes);
    QVERIFY(f.session().hasUnsavedRows());
    // The action texts that stood in the boxes are back.
    for (int keyIndex = 0; keyIndex < 26; ++keyIndex)
        QCOMPARE(f.actionBox(char('A' + keyIndex))->text(), actions.value(keyIndex));

    // Recording goes on after them, and the save writes them all.
    f.play("C-95");
    f.window().flushPendingRelease();
    // This run never saw C's press: its hold is unknown.
    QCOMPARE(f.rows().constLast(), "C/14:35:07.95|14:35:07.95||OFF|Eats");
    f.dialogs.answers << f.path("restored.txt");
    f.clickMenu("mnuSaveRecord");
    QCOMPARE(f.readFile("restored.txt"), recordBytes(f.rows()));
    QVERIFY(f.journals().isEmpty());
}

void TestJournalWindow::offerAnswers_data()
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

void TestJournalWindow::offerAnswers()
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
        WindowFixture f(journalFolder);
        f.dialogs.restoreAnswers = answers;
        f.dialogs.discardConfirmations = confirmations;
        QVERIFY(showAndSettle(f));
        QCOMPARE(f.dialogs.restoreOffers.size(), offers);
        QCOMPARE(f.dialogs.discardQuestions.size(), confirmations.size());
        QCOMPARE(f.rows(), restored ? recorded : recorded.mid(0, 1));
        QCOMPARE(f.focusName(), QStringLiteral("Text1"));
        QCOMPARE(f.session().hasUnsavedRows(), restored);
        // A restored journal keeps its rows until they are saved or thrown away.
        QCOMPARE(QFile::exists(journalFolder + '/' + left.constFirst()), kept || restored);
        f.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Discard;
        QVERIFY(f.window().close());
        QCOMPARE(f.dialogs.unsavedQuestions.size(), restored ? 1 : 0);
    }
    // The next start offers what was kept, and only that.
    WindowFixture next(journalFolder);
    QVERIFY(showAndSettle(next));
    QCOMPARE(next.dialogs.restoreOffers.size(), kept ? 1 : 0);
}

void TestJournalWindow::severalJournalsInTurn()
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

    WindowFixture f(journalFolder);
    f.dialogs.restoreAnswers << Answer::Restore << Answer::Restore;
    QVERIFY(showAndSettle(f));
    QCOMPARE(f.dialogs.restoreOffers.size(), 2);
    QCOMPARE(f.dialogs.restoreOffers[0].rowCount, 2);
    QCOMPARE(f.dialogs.restoreOffers[1].rowCount, 3);
    QCOMPARE(f.rows(), first + second.mid(1));
    QCOMPARE(f.journals().size(), 2); // each keeps its rows until they are saved
}

void TestJournalWindow::restoredTwiceWithAKillBetween()
{
    // Rows across midnight, a kill; restored, a row more, a kill again;
    // restored again: every row once, each on its own date.
    QTemporaryDir data;
    const QString journalFolder = data.filePath("journal");
    std::vector<pavlune::Moment> moments;
    QStringList recorded;
    {
        WindowFixture f(journalFolder);
        QVERIFY(showAndSettle(f));
        f.clock.reading = {2026, 12, 11, (23 * 3600 + 50 * 60) * 1000};
        f.tap(Qt::Key_A);
        f.window().flushPendingRelease();
        f.clock.reading = {2026, 12, 12, 10 * 60 * 1000};
        f.press(Qt::Key_B);
        recorded = f.rows();
        for (std::size_t i = 1; i < f.session().recorder().rows().size(); ++i)
            moments.push_back(f.session().recorder().rows().moment(i));
    }
    {
        WindowFixture f(journalFolder);
        f.dialogs.restoreAnswers << Answer::Restore;
        QVERIFY(showAndSettle(f));
        QCOMPARE(f.rows(), recorded);
        f.clock.reading = {2026, 12, 12, 20 * 60 * 1000};
        f.press(Qt::Key_C);
        recorded = f.rows();
        moments.push_back(f.session().recorder().rows().moment(recorded.size() - 1));
    }
    WindowFixture f(journalFolder);
    f.dialogs.restoreAnswers << Answer::Restore << Answer::Restore;
    QVERIFY(showAndSettle(f));
    QCOMPARE(f.dialogs.restoreOffers.size(), 2);
    QCOMPARE(f.rows(), recorded);
    std::vector<pavlune::Moment> restored;
    for (std::size_t i = 1; i < f.session().recorder().rows().size(); ++i)
        restored.push_back(f.session().recorder().rows().moment(i));
    QCOMPARE(restored, moments);
}

void TestJournalWindow::runningOwnersJournalIsNotOffered()
{
    QTemporaryDir data;
    const QString journalFolder = data.filePath("journal");
    WindowFixture running(journalFolder);
    QVERIFY(showAndSettle(running));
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
        WindowFixture second(journalFolder);
        QVERIFY(showAndSettle(second));
        QCOMPARE(second.dialogs.restoreOffers.size(), 1);
        QCOMPARE(second.dialogs.restoreOffers.constFirst().path, crashed);
        // Each run keeps its own journal.
        second.play("Z+10");
        QCOMPARE(second.journals().size(), 3);
        second.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Discard;
        QVERIFY(second.window().close());
    }
    QCOMPARE(running.journals().size(), 2);
    QVERIFY(QFile::exists(crashed));
}

void TestJournalWindow::journalThatCannotBeWritten()
{
    QTemporaryDir data;
    // A file stands where the journal folder would be made.
    const QString blocked = data.filePath("journal");
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    WindowFixture f(blocked + "/inner");
    QVERIFY(showAndSettle(f));
    f.play("A+10 A-20 B+30 B-40");
    // Told in a line over the record, no message box: recording goes on
    // without a key lost.
    auto *notice = f.find<QLabel>("lblJournalNotice");
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->text().contains("safety copy of the record is off"),
             qPrintable(notice->text()));
    QVERIFY2(notice->text().contains(blocked), qPrintable(notice->text()));
    QVERIFY(!notice->geometry().intersects(f.window().recordView()->geometry()));
    f.play("C+50 C-60");
    f.window().flushPendingRelease();
    QCOMPARE(f.rows().size(), 7);
    QCoreApplication::processEvents();
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.focusName(), QStringLiteral("Text1"));
    QVERIFY(notice->isVisible());

    // The close prompt still guards the rows.
    QVERIFY(!f.window().close());
    QCOMPARE(f.dialogs.unsavedQuestions.size(), 1);
    // Once the journal can be written again, the line goes.
    QVERIFY(QFile::remove(blocked));
    f.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Discard;
    f.clickMenu("mnuClearRecord");
    f.play("D+70 D-80");
    f.window().flushPendingRelease();
    QVERIFY(!notice->isVisible());
    QCOMPARE(f.journals().size(), 1);
    f.dialogs.unsavedAnswers << Dialogs::UnsavedAnswer::Discard;
}

QTEST_MAIN(TestJournalWindow)
#include "tst_roradevavez_journal.moc"
