// SPDX-License-Identifier: MIT
// The journal of unsaved rows as the main window shows it: the rows and texts
// a restore puts back, and the line that says the journal is off. The rules
// themselves are the session's (tests/files/tst_session.cpp).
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
    void restoredByteForByte();
    void journalThatCannotBeWritten();
};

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
