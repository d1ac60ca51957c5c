// SPDX-License-Identifier: MIT
// The main window driven like a user: keys go to the focus widget, clicks to
// the menu bar and the controls.
#include "support/windowfixture.h"

#include "files/aboutfile.h"
#include "files/helpfile.h"
#include "files/settingsfile.h"
#include "windows/recordview.h"
#include "windows/roradevavezhelp.h"
#include "windows/roradevavezhelpedit.h"
#include "windows/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>

using pavlune::RoradeVavez;

namespace {

// Drives the main window through WindowFixture as a user would and checks what it records and
// shows. Each test builds its own fixture, shows the window, then feeds it key scripts, raw key
// events, clicks on menu entries and boxes, and queued answers for the file and unsaved-work
// dialogs. It then compares the rows as f.rows gives them, with columns joined by '|', against
// rows built by onRow and offRow under kHeader, the row every record starts with. A release can
// wait to be told apart from auto-repeat, so most tests call flushPendingRelease before reading
// rows, and dialog answers are queued before the command that asks for them.
const QString kHeader = QStringLiteral("Key/Time|Time||TimeDiff|ON/OFF|Action");
// Background of a key label while its key is held; firstLetterRecordedWithoutClick and keyOrders
// expect exactly this colour.
const QColor kRed(255, 0, 0);

// Expected row for a press. The stamp is fixed at 14:35:07 and only the hundredths vary, so
// onRow('Q', 45) gives "Q/14:35:07.45|14:35:07.45|0|ON|", which is the row
// firstLetterRecordedWithoutClick expects.
QString onRow(char letter, int hundredths, const QString &action = {})
{
    // Width 2 with a '0' fill turns 5 into "05"; a value above 99 would give three digits and no
    // longer match a stamp.
    const QString stamp = QStringLiteral("14:35:07.%1").arg(hundredths, 2, 10, QLatin1Char('0'));
    // %2 appears twice, so the key column and the time column carry the same stamp. An empty
    // action leaves the row ending in "|ON|".
    return QStringLiteral("%1/%2|%2|0|ON|%3").arg(QChar(letter), stamp, action);
}

// Expected row for a release, with the held time in hundredths as the third column. For example,
// offRow('A', 80, 35, "Start") gives "A/14:35:07.80|14:35:07.80|35|OFF|Start".
QString offRow(char letter, int hundredths, int held, const QString &action = {})
{
    const QString stamp = QStringLiteral("14:35:07.%1").arg(hundredths, 2, 10, QLatin1Char('0'));
    // held is an int, so it goes in through its own arg call, which fills the lowest marker left
    // (%3); the action then fills %4.
    return QStringLiteral("%1/%2|%2|%3|OFF|%4").arg(QChar(letter), stamp).arg(held).arg(action);
}

// Key labels show a key's state through their Window colour: Button when idle, kRed while held,
// and another colour after release.
QColor background(const QWidget *label)
{
    return label->palette().color(QPalette::Window);
}

// Finds help windows among all top-level widgets, so tests can check that Help makes one window
// and later shows that same window again.
QList<pavlune::RoradeVavezHelp *> helpWindows()
{
    QList<pavlune::RoradeVavezHelp *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *help = qobject_cast<pavlune::RoradeVavezHelp *>(widget))
            windows << help;
    }
    return windows;
}

} // namespace

class TestRoradeVavez : public QObject
{
    Q_OBJECT

private slots:
    void windowLayout();
    // Each slot ending in _data supplies the rows for the slot of the same name, which QtTest runs
    // once per row.
    void keyGrid_data();
    void keyGrid();
    void firstLetterRecordedWithoutClick();
    void keyOrders_data();
    void keyOrders();
    void keyboardLayouts_data();
    void keyboardLayouts();
    void autoRepeat_data();
    void autoRepeat();
    void stampsFromEventTimes_data();
    void stampsFromEventTimes();
    void waitingReleaseDeliveredByTimer();
    void waitingReleaseDeliveredBeforeCommand();
    void waitingReleaseJudgedBeforeTheClick_data();
    void waitingReleaseJudgedBeforeTheClick();
    void focusAfterCommand_data();
    void focusAfterCommand();
    void clicksKeepTheKeyboard_data();
    void clicksKeepTheKeyboard();
    void tabOrder_data();
    void tabOrder();
    void actionEditing_data();
    void actionEditing();
    void typingIntoActionBoxRecordsNothing();
    void actionTextsKeepWhatTheyAreGiven();
    void clearRecord();
    void settingsApplied_data();
    void settingsApplied();
    void dialogClosingIsNoActivation();
    void returnFromHelpReloadsSettings();
    void includeOffActionClickSavesSettings();
    void settingsSaveFailureToldOnce();
    void closePrompt_data();
    void closePrompt();
    void closingClosesHelp_data();
    void closingClosesHelp();
    void about_data();
    void about();
    void aboutWithoutFile();
};

void TestRoradeVavez::windowLayout()
{
    // create builds the window without showing it, so the title can be checked before the layout
    // checks that follow show.
    WindowFixture f;
    RoradeVavez &window = f.create();
    QCOMPARE(window.windowTitle(), QStringLiteral("Pavlune"));

    QVERIFY(f.show());
    // As wide as specified, or as the menu bar's entries in one row need.
    const QSize client(
        std::max(pavlune::twips(12495, &window), window.menuBar()->sizeHint().width()),
        pavlune::twips(6600, &window));
    // The client area must match the computed size exactly, whichever of the two widths wins.
    QCOMPARE(window.centralWidget()->size(), client);
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));

    QStringList captions;
    // Every menu bar entry runs its command directly; none of them opens a submenu.
    for (QAction *entry : window.menuBar()->actions()) {
        QVERIFY(!entry->menu());
        captions << entry->text();
    }
    // "Enable Change Actions " keeps its trailing blank, while its toggled form "Disable Change
    // Actions" has none; actionEditing expects the same two captions.
    QCOMPARE(captions,
             (QStringList{"Load Actions", "Save Actions", "Clear Actions", "Enable Change Actions ",
                          "Save Record", "Clear Record", "Help", "About", "Summary", "Agreement"}));

    // Label1 to Label5 are looked up by object name and must carry these captions in this order.
    const QStringList labels{"Button", "Action", "Button", "Action", "Key Action Record"};
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(f.find<QLabel>(QStringLiteral("Label%1").arg(i + 1))->text(), labels[i]);
    QCOMPARE(f.recordOffBox()->text(), QStringLiteral("Include Off Action"));
    QCOMPARE(f.autoSaveBox()->text(), QStringLiteral("Auto Save Record File ID"));
    // No caption is cut off, whatever the font.
    for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label5", "chkRecordOff",
                             "chkAutoSaveRecordFileID"}) {
        // The fixture's find looks widgets up by object name.
        const QWidget *captioned = f.find(name);
        QCOMPARE_GE(captioned->width(), captioned->sizeHint().width());
        QCOMPARE_GE(captioned->height(), captioned->sizeHint().height());
    }
    // With no settings file, both options start checked; settingsApplied expects the same for its
    // "no settings file" case.
    QVERIFY(f.recordOffBox()->isChecked());
    QVERIFY(f.autoSaveBox()->isChecked());
    // Geometry is given in twips and converted for the window, so the check holds at any screen
    // resolution.
    QCOMPARE(f.find("lstActions")->geometry(), pavlune::twipsRect(6240, 240, 6135, 6105, &window));

    // The capture box lies below the client area, out of sight.
    QVERIFY(f.find("Text1")->geometry().top() >= client.height());
    // The focus starts in the capture box, so a key is recorded without a click first.
    QCOMPARE(f.focusName(), QStringLiteral("Text1"));
    // A new record holds only the header row.
    QCOMPARE(f.rows(), QStringList{kHeader});
}

void TestRoradeVavez::keyGrid_data()
{
    // Each case gives a letter, its row in its column and the column's left edge in twips.
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("left");
    // The letters run in keyboard order down the first column of 13 keys, then down the second;
    // 'A' is row 10 of the first column and 'F' is row 0 of the second.
    const char *const columns[] = {"QWERTYUIOPASD", "FGHJKLZXCVBNM"};
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 13; ++row) {
            const char letter = columns[column][row];
            // Each case is named after its letter.
            QTest::addRow("%c", letter) << letter << row << (column == 0 ? 120 : 3120);
        }
    }
}

void TestRoradeVavez::keyGrid()
{
    QFETCH(char, letter);
    QFETCH(int, row);
    QFETCH(int, left);
    WindowFixture f;
    const RoradeVavez &window = f.create();
    // Rows are 480 twips apart, starting 240 twips down, so 'A' at row 10 has its top at 240 +
    // 4800 = 5040.
    const int top = 240 + 480 * row;

    const QLabel *label = f.keyLabel(letter);
    QVERIFY(label);
    QCOMPARE(label->text(), QString(QChar(letter)));
    // Each key label is a 495-twip square.
    QCOMPARE(label->geometry(), pavlune::twipsRect(left, top, 495, 495, &window));
    QCOMPARE(label->frameShape(), QFrame::Box);
    // An idle label takes the palette's Button colour.
    QCOMPARE(background(label), window.palette().color(QPalette::Button));

    const QLineEdit *box = f.actionBox(letter);
    QVERIFY(box);
    // The action box starts 600 twips right of its label, so 'F' has its box at 3120 + 600 = 3720,
    // 2295 twips wide and 285 high.
    QCOMPARE(box->geometry(), pavlune::twipsRect(left + 600, top, 2295, 285, &window));
    // Boxes stay disabled and empty until Enable Change Actions is chosen and a set is loaded.
    QVERIFY(!box->isEnabled());
    QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(box->text().isEmpty());
}

void TestRoradeVavez::firstLetterRecordedWithoutClick()
{
    WindowFixture f;
    QVERIFY(f.show());
    // No click comes before this key: the focus is already in Text1 after show.
    f.play("Q+45");
    QCOMPARE(f.rows(), (QStringList{kHeader, onRow('Q', 45)}));
    QCOMPARE(background(f.keyLabel('Q')), kRed);
    // The key is only recorded; no letter is typed into the capture box.
    QVERIFY(f.find<QLineEdit>("Text1")->text().isEmpty());
}

void TestRoradeVavez::keyOrders_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("rows");

    // Held times are the release stamp minus the press stamp: here A gives 80 - 45 = 35 and B
    // gives 90 - 50 = 40. Rows appear in the order the events came, not grouped by key.
    QTest::newRow("hold A, press B, release A, release B")
        << "A+45 B+50 A-80 B-90"
        << QStringList{kHeader, onRow('A', 45, "Start"), onRow('B', 50, "Bell"),
                       offRow('A', 80, 35, "Start"), offRow('B', 90, 40, "Bell")};
    // Releasing in the other order gives B 80 - 50 = 30 and A 90 - 45 = 45.
    QTest::newRow("hold A, press B, release B, release A")
        << "A+45 B+50 B-80 A-90"
        << QStringList{kHeader, onRow('A', 45, "Start"), onRow('B', 50, "Bell"),
                       offRow('B', 80, 30, "Bell"), offRow('A', 90, 45, "Start")};
}

void TestRoradeVavez::keyOrders()
{
    QFETCH(QString, script);
    QFETCH(QStringList, rows);
    WindowFixture f;
    QVERIFY(f.show());
    f.actionBox('A')->setText("Start");
    f.actionBox('B')->setText("Bell");

    // The first two tokens are the two presses, so both labels can be checked while both keys are
    // held; the rest of the script holds the releases.
    f.play(script.section(' ', 0, 1));
    QCOMPARE(background(f.keyLabel('A')), kRed);
    QCOMPARE(background(f.keyLabel('B')), kRed);
    f.play(script.section(' ', 2));
    // The last release may still be waiting, so it is delivered before the rows are compared.
    f.window().flushPendingRelease();
    QCOMPARE(f.rows(), rows);

    // After release, both labels share one colour that differs from both idle and held;
    // keyboardLayouts shows that this is the palette's Dark. C was never pressed, so it stays
    // idle.
    const QColor idle = f.window().palette().color(QPalette::Button);
    const QColor released = background(f.keyLabel('A'));
    QCOMPARE(background(f.keyLabel('B')), released);
    QVERIFY(released != idle);
    QVERIFY(released != kRed);
    QCOMPARE(background(f.keyLabel('C')), idle);
}

void TestRoradeVavez::keyboardLayouts_data()
{
    // The table expects a Latin letter key to be recorded as that letter wherever it lies. A
    // letter of another script is recorded as the US letter at its place, and a key that is
    // neither records nothing.
    QTest::addColumn<int>("key"); // as Qt gives it under the layout
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keycode"); // the XKB keycode: the key's place
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("recorded"); // the letter recorded, or empty

    const int none = Qt::NoModifier;
    QTest::newRow("US a") << int(Qt::Key_A) << "a" << 38 << none << "A";
    // The key is a Latin 'a', so A is recorded, although the place is the one where the US layout
    // has q.
    QTest::newRow("French a, at the US q") << int(Qt::Key_A) << "a" << 24 << none << "A";
    // A comma records nothing, even at a place where the US layout has a letter.
    QTest::newRow("French comma, at the US m") << int(Qt::Key_Comma) << "," << 58 << none << "";
    QTest::newRow("German o umlaut, at the US ;") << 0xD6 << "ö" << 47 << none << "";
    QTest::newRow("Dvorak o, at the US s") << int(Qt::Key_O) << "o" << 39 << none << "O";
    // A Cyrillic letter has no Latin letter of its own, so its place decides it: the US a,
    // recorded as A.
    QTest::newRow("Russian ef, at the US a") << 0x424 << "ф" << 38 << none << "A";
    QTest::newRow("Russian ef with Shift") << 0x424 << "Ф" << 38 << int(Qt::ShiftModifier) << "A";
    // With Ctrl the event carries no text, and the place still gives A.
    QTest::newRow("Russian ef with Ctrl, no text")
        << 0x424 << "" << 38 << int(Qt::ControlModifier) << "A";
    QTest::newRow("Russian ya, at the US z") << 0x42F << "я" << 52 << none << "Z";
    // The place of Cyrillic ha holds a bracket on the US layout, so nothing is recorded.
    QTest::newRow("Russian ha, at the US [") << 0x425 << "х" << 34 << none << "";
    QTest::newRow("Greek alpha, at the US a") << 0x391 << "α" << 38 << none << "A";
    QTest::newRow("Greek final sigma, at the US w") << 0x3A3 << "ς" << 25 << none << "W";
    QTest::newRow("Greek with Alt") << 0x39C << "μ" << 58 << int(Qt::AltModifier) << "M";
    QTest::newRow("Hebrew shin, at the US a") << 0x5E9 << "ש" << 38 << none << "A";
    QTest::newRow("Arabic sheen, at the US a") << 0x634 << "ش" << 38 << none << "A";
    QTest::newRow("digit 1") << int(Qt::Key_1) << "1" << 10 << none << "";
}

void TestRoradeVavez::keyboardLayouts()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, keycode);
    QFETCH(int, modifiers);
    QFETCH(QString, recorded);
    WindowFixture f;
    QVERIFY(f.show());
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // The press is stamped .10 and the release .30, so a recorded key shows a held time of 20.
        f.setHundredths(type == QEvent::KeyPress ? 10 : 30);
        // The XKB keycode goes in as the native scan code and the native key and modifiers are
        // zero. The event is sent straight to the focus widget, bypassing the platform's key
        // handling.
        QKeyEvent event(type, key, Qt::KeyboardModifiers(modifiers), quint32(keycode), 0, 0, text);
        QApplication::sendEvent(f.focusWidget(), &event);
    }
    f.window().flushPendingRelease();
    if (recorded.isEmpty()) {
        QCOMPARE(f.rows(), QStringList{kHeader});
    } else {
        const char letter = recorded.at(0).toLatin1();
        QCOMPARE(f.rows(), (QStringList{kHeader, onRow(letter, 10), offRow(letter, 30, 20)}));
        QCOMPARE(background(f.keyLabel(letter)), f.window().palette().color(QPalette::Dark));
    }
}

void TestRoradeVavez::autoRepeat_data()
{
    // In the scripts, the number after '@' is the event's own time, and a trailing 'r' marks an
    // event as auto-repeat.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("held"); // A still held when the script ends

    const QStringList oneOn{kHeader, onRow('A', 10)};
    // Release-and-press pairs marked as auto-repeat leave only A's first press recorded, and A is
    // still held.
    QTest::newRow("marked pairs") << "A+10@10 A-40@40r A+40@40r A-43@43r A+43@43r" << oneOn << true;
    // An unmarked release followed by a press at the same event time (40) is also taken as
    // auto-repeat.
    QTest::newRow("unmarked pair, same timestamp")
        << "A+10@10 A-40@40 A+40@40 A-43@43r A+43@43r" << oneOn << true;
    // Only the last release ends the hold, so the held time runs 90 - 10 = 80.
    QTest::newRow("held key let go after auto-repeat")
        << "A+10@10 A-40@40 A+40@40 A-43@43r A+43@43r A-90@90"
        << QStringList{kHeader, onRow('A', 10), offRow('A', 90, 80)} << false;
    // A release at 40 and a press at 45 differ in time, so they count as two separate taps of 30
    // and 45.
    QTest::newRow("release and press at different times are a tap each")
        << "A+10@10 A-40@40 A+45@45 A-90@90"
        << QStringList{kHeader, onRow('A', 10), offRow('A', 40, 30), onRow('A', 45),
                       offRow('A', 90, 45)}
        << false;
    // B's repeat pairs are dropped while A is released for real at 55; B's own release at 90 gives
    // 90 - 20 = 70.
    QTest::newRow("pairs of one key while another is held and let go")
        << "A+10@10 B+20@20 B-50@50r B+50@50r A-55@55 B-60@60 B+60@60 B-90@90"
        << QStringList{kHeader, onRow('A', 10), onRow('B', 20), offRow('A', 55, 45),
                       offRow('B', 90, 70)}
        << false;
    // A press of another key at the release's time does not make that release auto-repeat.
    QTest::newRow("release, then a press of another key at the same time")
        << "A+10@10 A-40@40 B+40@40 B-60@60"
        << QStringList{kHeader, onRow('A', 10), offRow('A', 40, 30), onRow('B', 40),
                       offRow('B', 60, 20)}
        << false;
}

void TestRoradeVavez::autoRepeat()
{
    QFETCH(QString, script);
    QFETCH(QStringList, rows);
    QFETCH(bool, held);
    WindowFixture f;
    QVERIFY(f.show());
    f.play(script);
    // A waiting release keeps its own time, whenever it is delivered.
    f.setHundredths(99);
    f.window().flushPendingRelease();
    QCOMPARE(f.rows(), rows);
    // Key index 0 is A; actionTextsKeepWhatTheyAreGiven loads the first line of a set into box A.
    QCOMPARE(f.session().recorder().keyState(0),
             held ? pavlune::KeyState::Held : pavlune::KeyState::Released);
}

void TestRoradeVavez::stampsFromEventTimes_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("rows");

    // The program was busy: each event is handled later than its key moved.
    QTest::newRow("overlapping holds handled late")
        << "D+90@10 K+95@30 K-99@45 D-99@80"
        << QStringList{kHeader, onRow('D', 10), onRow('K', 30), offRow('K', 45, 15),
                       offRow('D', 80, 70)};
    QTest::newRow("a held key and two taps while stopped")
        << "A+300@10 B+300@20 B-300@25 C+300@40 C-300@45 A-300@90"
        << QStringList{kHeader,        onRow('A', 10),     onRow('B', 20),     offRow('B', 25, 5),
                       onRow('C', 40), offRow('C', 45, 5), offRow('A', 90, 80)};
    // Without '@' there is no event time, and the stamps come from when each event is handled.
    QTest::newRow("a time the display server did not give: handled")
        << "A+10 A-30" << QStringList{kHeader, onRow('A', 10), offRow('A', 30, 20)};
}

void TestRoradeVavez::stampsFromEventTimes()
{
    QFETCH(QString, script);
    QFETCH(QStringList, rows);
    WindowFixture f;
    QVERIFY(f.show());
    f.play(script);
    // A clock well past every event shows that a waiting release keeps its own stamp when flushed.
    f.setHundredths(500);
    f.window().flushPendingRelease();
    QCOMPARE(f.rows(), rows);
}

void TestRoradeVavez::waitingReleaseDeliveredByTimer()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.play("A+10 A-30");
    // The release has been played but still waits, so only the ON row is in sight yet.
    QCOMPARE(f.rows(), (QStringList{kHeader, onRow('A', 10)}));
    f.setHundredths(99);
    // QTRY_COMPARE runs the event loop until the row appears, so the window's own timer delivers
    // the release with its stamp of 30.
    QTRY_COMPARE(f.rows(), (QStringList{kHeader, onRow('A', 10), offRow('A', 30, 20)}));
}

void TestRoradeVavez::waitingReleaseDeliveredBeforeCommand()
{
    WindowFixture f;
    QVERIFY(f.show());
    const QString recordFile = f.path("record.txt");
    // The file dialog takes answers in order, so the path is queued before Save Record asks for
    // it.
    f.dialogs.answers << recordFile;
    f.play("A+10 A-30");
    f.clickMenu("mnuSaveRecord");
    QFile file(recordFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Saving first delivers the waiting release, so the file holds the header, the ON row and the
    // OFF row: three lines.
    QCOMPARE(file.readAll().count('\n'), 3);
}

void TestRoradeVavez::waitingReleaseJudgedBeforeTheClick_data()
{
    QTest::addColumn<bool>("includeOff"); // "Include Off Action" before the click
    QTest::newRow("checked, then unchecked") << true;
    QTest::newRow("unchecked, then checked") << false;
}

void TestRoradeVavez::waitingReleaseJudgedBeforeTheClick()
{
    // A release still held back to tell it from auto-repeat came before the
    // click on "Include Off Action": the option as it stood decides its row.
    QFETCH(bool, includeOff);
    WindowFixture f;
    QVERIFY(f.show());
    // Clicking the box once turns it off for the "unchecked, then checked" case.
    if (!includeOff)
        f.click(f.recordOffBox());
    QCOMPARE(f.recordOffBox()->isChecked(), includeOff);
    f.play("J+10 J-30");
    f.click(f.recordOffBox());
    QCOMPARE(f.recordOffBox()->isChecked(), !includeOff);
    // With the option off before the click, the waiting OFF row is dropped, which leaves the
    // header and the ON row.
    QCOMPARE(f.rows().size(), includeOff ? 3 : 2);
}

void TestRoradeVavez::focusAfterCommand_data()
{
    QTest::addColumn<QStringList>("commands"); // menu entries, or "chkRecordOff"
    QTest::addColumn<QStringList>("answers");  // file dialog answers
    QTest::addColumn<bool>("toCapture");       // the command gives the focus to Text1

    // An empty answer cancels the file dialog.
    QTest::newRow("Load Actions, cancelled")
        << QStringList{"mnuLoadActions"} << QStringList{""} << true;
    // large.act is 65001 bytes of 'x', which this case expects to be refused.
    QTest::newRow("Load Actions, file too large")
        << QStringList{"mnuLoadActions"} << QStringList{"large.act"} << false;
    QTest::newRow("Save Actions") << QStringList{"mnuSaveActions"} << QStringList{"set.act"}
                                  << true;
    QTest::newRow("Clear Actions") << QStringList{"mnuClearActions"} << QStringList{} << false;
    QTest::newRow("Enable Change Actions")
        << QStringList{"mnuChangeActions"} << QStringList{} << false;
    // Two clicks turn change actions on and then off again; turning it off returns the focus to
    // Text1.
    QTest::newRow("Disable Change Actions")
        << QStringList{"mnuChangeActions", "mnuChangeActions"} << QStringList{} << true;
    QTest::newRow("Save Record") << QStringList{"mnuSaveRecord"} << QStringList{"rec.txt"} << true;
    QTest::newRow("Save Record, cancelled")
        << QStringList{"mnuSaveRecord"} << QStringList{""} << true;
    QTest::newRow("Clear Record") << QStringList{"mnuClearRecord"} << QStringList{} << true;
    QTest::newRow("Help") << QStringList{"mnuHelp"} << QStringList{} << false;
    QTest::newRow("About") << QStringList{"mnuAbout"} << QStringList{} << false;
    QTest::newRow("click on Include Off Action")
        << QStringList{"chkRecordOff"} << QStringList{} << true;
}

void TestRoradeVavez::focusAfterCommand()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, answers);
    QFETCH(bool, toCapture);
    WindowFixture f;
    // Written in every case; only "Load Actions, file too large" queues it.
    f.writeFile("large.act", QByteArray(65001, 'x'));
    for (const QString &answer : answers)
        f.dialogs.answers << (answer.isEmpty() ? answer : f.path(answer));
    QVERIFY(f.show());

    // A click on an option leaves the keyboard with the recording; Tab takes
    // it to the record view, where letters are recorded all the same.
    f.click(f.autoSaveBox());
    QCOMPARE(f.focusName(), QStringLiteral("Text1"));
    f.tap(Qt::Key_Tab);
    QCOMPARE(f.focusName(), QStringLiteral("lstActions"));
    f.tap(Qt::Key_Z);
    f.window().flushPendingRelease();
    // The Z tap made from the record view gives both its ON row and its OFF row.
    QCOMPARE(f.rows().filter("Z/").size(), 2);

    for (const QString &command : commands) {
        if (command.startsWith("mnu"))
            f.clickMenu(command);
        else
            f.click(command);
    }
    // Back to the main window from whatever the command opened.
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));

    // X is tapped wherever the focus ended up, and is recorded either way.
    f.tap(Qt::Key_X);
    f.window().flushPendingRelease();
    // Exactly one ON row for X proves the key still reached the recorder after the command.
    QCOMPARE(f.rows().filter(QRegularExpression("^X/.*\\|ON\\|")).size(), 1);
    QCOMPARE(f.focusName(), toCapture ? QStringLiteral("Text1") : QStringLiteral("lstActions"));
}

void TestRoradeVavez::clicksKeepTheKeyboard_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::newRow("record view") << "lstActions";
    QTest::newRow("its scroll bar") << "scroll bar";
    QTest::newRow("Include Off Action") << "chkRecordOff";
    QTest::newRow("Auto Save Record File ID") << "chkAutoSaveRecordFileID";
}

void TestRoradeVavez::clicksKeepTheKeyboard()
{
    QFETCH(QString, clicked);
    WindowFixture f;
    QVERIFY(f.show());
    // The view and its scroll bar are clicked through widgets taken from the view; the two check
    // boxes are clicked by object name.
    if (clicked == "scroll bar")
        f.click(f.window().recordView()->verticalScrollBar());
    else if (clicked == "lstActions")
        f.click(f.window().recordView()->viewport());
    else
        f.click(clicked);
    // None of these clicks moves the focus out of the capture box, and K+10 is then recorded.
    QCOMPARE(f.focusName(), QStringLiteral("Text1"));
    f.play("K+10");
    QCOMPARE(f.rows().constLast(), onRow('K', 10));
}

void TestRoradeVavez::tabOrder_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QStringList>("order");

    // Disabled action boxes are skipped. The walk starts in Text1 and ends back there, so each
    // list is one full cycle of the Tab order.
    const QStringList tail{"lstActions", "chkRecordOff", "chkAutoSaveRecordFileID", "Text1"};
    QStringList withBoxes;
    for (int keyIndex = 0; keyIndex < 26; ++keyIndex)
        withBoxes << QStringLiteral("Action%1").arg(keyIndex);
    QTest::newRow("action boxes disabled") << false << tail;
    // Enabled boxes come first, Action0 to Action25, before the rest of the cycle.
    QTest::newRow("action boxes enabled") << true << withBoxes + tail;
}

void TestRoradeVavez::tabOrder()
{
    QFETCH(bool, editing);
    QFETCH(QStringList, order);
    WindowFixture f;
    QVERIFY(f.show());
    if (editing)
        f.clickMenu("mnuChangeActions");
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        f.tap(Qt::Key_Tab);
        visited << f.focusName();
    }
    QCOMPARE(visited, order);
}

void TestRoradeVavez::actionEditing_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("focusInCapture");

    // Each case gives the commands clicked, then the caption, the state of the boxes and whether
    // the focus is in Text1.
    QTest::newRow("start") << QStringList{} << "Enable Change Actions " << false << true;
    QTest::newRow("enable") << QStringList{"mnuChangeActions"} << "Disable Change Actions" << true
                            << true;
    QTest::newRow("enable, disable") << QStringList{"mnuChangeActions", "mnuChangeActions"}
                                     << "Enable Change Actions " << false << true;
    // Clear Record disables the boxes but leaves the caption at "Disable Change Actions".
    QTest::newRow("enable, clear record") << QStringList{"mnuChangeActions", "mnuClearRecord"}
                                          << "Disable Change Actions" << false << true;
    // The next toggle then shows the "Enable" caption with the boxes still disabled, and only a
    // second toggle enables them.
    QTest::newRow("enable, clear record, toggle")
        << QStringList{"mnuChangeActions", "mnuClearRecord", "mnuChangeActions"}
        << "Enable Change Actions " << false << true;
    QTest::newRow("enable, clear record, toggle, toggle")
        << QStringList{"mnuChangeActions", "mnuClearRecord", "mnuChangeActions", "mnuChangeActions"}
        << "Disable Change Actions" << true << true;
}

void TestRoradeVavez::actionEditing()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, focusInCapture);
    WindowFixture f;
    QVERIFY(f.show());
    for (const QString &command : commands)
        f.clickMenu(command);
    QCOMPARE(f.menuEntry("mnuChangeActions")->text(), caption);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        QCOMPARE(f.actionBox(letter)->isEnabled(), enabled);
    // The focus ends in Text1 in every case.
    QCOMPARE(f.focusName() == QStringLiteral("Text1"), focusInCapture);
}

void TestRoradeVavez::typingIntoActionBoxRecordsNothing()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.clickMenu("mnuChangeActions");
    f.play("K+10 K-20"); // still recorded: the focus has not moved
    f.window().flushPendingRelease();
    QCOMPARE(f.rows().size(), 3);

    // Clicking the box moves the focus into it, so the typed "Kick" goes into the box and no rows
    // are recorded.
    f.click(f.actionBox('K'));
    QTest::keyClicks(f.focusWidget(), "Kick");
    QCOMPARE(f.actionBox('K')->text(), QStringLiteral("Kick"));
    QCOMPARE(f.rows().size(), 3);

    // Turning editing off again sends the focus back to Text1, and the next press is recorded with
    // the new action.
    f.clickMenu("mnuChangeActions");
    f.play("K+50");
    QCOMPARE(f.rows().constLast(), onRow('K', 50, "Kick"));
}

void TestRoradeVavez::actionTextsKeepWhatTheyAreGiven()
{
    WindowFixture f;
    QVERIFY(f.show());
    // A 40000-character text, more than a text box takes by default.
    QByteArray set = QByteArray(40000, 'x') + "\r\n";
    for (int key = 1; key < pavlune::kKeyCount; ++key)
        set += "Action " + QByteArray(1, char('A' + key)) + "\r\n";
    f.writeFile("long.act", set);
    f.dialogs.answers << f.path("long.act");
    f.clickMenu("mnuLoadActions");
    QCOMPARE(f.actionBox('A')->text().size(), 40000);

    // A line break pasted into a box becomes a blank.
    f.clickMenu("mnuChangeActions");
    f.click(f.actionBox('B'));
    f.actionBox('B')->selectAll();
    // CR LF, a lone LF and a lone CR each become one blank, so the pasted text turns into "Looks
    // at door ".
    QGuiApplication::clipboard()->setText(QStringLiteral("Looks\r\nat\ndoor\r"));
    QTest::keySequence(f.focusWidget(), QKeySequence::Paste);
    QCOMPARE(f.actionBox('B')->text(), QStringLiteral("Looks at door "));
    // Editing is turned off before saving, so the focus is back in Text1.
    f.clickMenu("mnuChangeActions");

    f.dialogs.answers << f.path("saved.act");
    f.clickMenu("mnuSaveActions");
    // Only line B may differ, so the saved file must keep the CR LF ends and the 40000-character
    // line unchanged.
    QByteArray expected = set;
    expected.replace("Action B", "Looks at door ");
    QCOMPARE(f.readFile("saved.act"), expected);

    // And the saved set loads back whole.
    f.clickMenu("mnuClearActions");
    f.dialogs.answers << f.path("saved.act");
    f.clickMenu("mnuLoadActions");
    QCOMPARE(f.actionBox('A')->text(), QString(40000, 'x'));
    QCOMPARE(f.actionBox('B')->text(), QStringLiteral("Looks at door "));
    f.play("B+10");
    // The reloaded text is what the next ON row carries as its action.
    QVERIFY(f.rows().constLast().endsWith("|ON|Looks at door "));
}

void TestRoradeVavez::clearRecord()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.play("A+10 A-20 B+30");
    f.window().flushPendingRelease();
    // The header, A's ON and OFF rows, and B's ON row, with B still held.
    QCOMPARE(f.rows().size(), 4);
    // The rows were never saved: the user is asked first.
    f.dialogs.unsavedAnswers << pavlune::Dialogs::UnsavedAnswer::Discard;
    f.clickMenu("mnuClearRecord");
    QCOMPARE(f.dialogs.unsavedQuestions, QList<pavlune::Dialogs::UnsavedWork>{
                                             pavlune::Dialogs::UnsavedWork::RecordBeforeClear});
    QCOMPARE(f.rows(), QStringList{kHeader});
    const QColor idle = f.window().palette().color(QPalette::Button);
    QCOMPARE(background(f.keyLabel('A')), idle);
    QCOMPARE(background(f.keyLabel('B')), idle);
    // Only the header is left in the view.
    QCOMPARE(f.window().recordView()->count(), 1);
    // B was held across the reset: its release still ends the edge.
    f.play("B-70");
    f.window().flushPendingRelease();
    // B's ON row is gone, but its held time runs from its press at 30, giving 70 - 30 = 40.
    QCOMPARE(f.rows(), (QStringList{kHeader, offRow('B', 70, 40)}));
}

void TestRoradeVavez::settingsApplied_data()
{
    // The settings lines hold, in order, Include Off Action, Auto Save, the action folder and the
    // record folder. Digits may have blanks around them, and "NoneSet" leaves a folder at the
    // program folder.
    QTest::addColumn<QByteArray>("file"); // empty: no settings file
    QTest::addColumn<bool>("recordOff");
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<QString>("actionFolder"); // "*" for the program folder
    QTest::addColumn<QString>("recordFolder");

    QTest::newRow("no settings file") << QByteArray() << true << true << "*"
                                      << "*";
    // " 0 " and a bare "0" both read as off.
    QTest::newRow("both off, folders")
        << QByteArray(" 0 \r\n0\r\n/data/sets\r\nNoneSet\r\n") << false << false << "/data/sets"
        << "*";
}

void TestRoradeVavez::settingsApplied()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, recordOff);
    QFETCH(bool, autoSave);
    QFETCH(QString, actionFolder);
    QFETCH(QString, recordFolder);
    WindowFixture f;
    if (!file.isEmpty())
        f.writeFile(pavlune::kSettingsFileName, file);
    QVERIFY(f.show());

    QCOMPARE(f.recordOffBox()->isChecked(), recordOff);
    QCOMPARE(f.autoSaveBox()->isChecked(), autoSave);
    // Maps "*" to the fixture's folder, which stands for the program folder here.
    const auto folder = [&f](const QString &expected) {
        return expected == "*" ? f.folder() : expected;
    };
    QCOMPARE(f.session().actionDialog().startFolder, folder(actionFolder));
    QCOMPARE(f.session().recordDialog().startFolder, folder(recordFolder));

    // Loading is no click: nothing saved, the focus stays in the capture box.
    QCOMPARE(f.readFile(pavlune::kSettingsFileName), file);
    QCOMPARE(f.focusName(), QStringLiteral("Text1"));
    // The recorder follows "Include Off Action".
    f.play("A+10 A-20");
    f.window().flushPendingRelease();
    // With Include Off Action off, the A release adds no row.
    QCOMPARE(f.rows().size(), recordOff ? 3 : 2);
}

void TestRoradeVavez::dialogClosingIsNoActivation()
{
    WindowFixture f;
    // The file starts with both options on, so the check below depends on the box not being
    // reloaded from it.
    f.writeFile(pavlune::kSettingsFileName, " 1 \r\n 1 \r\nNoneSet\r\nNoneSet\r\n");
    QVERIFY(f.show());
    f.click(f.autoSaveBox());
    QVERIFY(!f.autoSaveBox()->isChecked());

    QDialog dialog(&f.window());
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.close();
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));

    // Closing a plain dialog and reactivating the window keeps the unchecked box;
    // returnFromHelpReloadsSettings shows the opposite after Help.
    QVERIFY(!f.autoSaveBox()->isChecked());
}

void TestRoradeVavez::returnFromHelpReloadsSettings()
{
    WindowFixture f;
    f.writeFile(pavlune::kSettingsFileName, " 1 \r\n 1 \r\nNoneSet\r\nNoneSet\r\n");
    QVERIFY(f.show());
    f.click(f.autoSaveBox());
    QVERIFY(!f.autoSaveBox()->isChecked());

    f.clickMenu("mnuHelp");
    QCOMPARE(helpWindows().size(), 1);
    QVERIFY(QTest::qWaitForWindowActive(helpWindows().constFirst()));
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));

    // The file still holds the 1 it began with, so the click on Auto Save wrote nothing that the
    // reload could bring back.
    QVERIFY(f.autoSaveBox()->isChecked()); // the value last saved
    f.clickMenu("mnuHelp");
    QCOMPARE(helpWindows().size(), 1); // made once, shown again
}

void TestRoradeVavez::includeOffActionClickSavesSettings()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.click(f.recordOffBox());
    const QByteArray folder = f.folder().toUtf8();
    // Unchecking Include Off Action writes all four lines: " 0 ", then " 1 " for Auto Save, then
    // the folder twice.
    QCOMPARE(f.readFile(pavlune::kSettingsFileName),
             " 0 \r\n 1 \r\n" + folder + "\r\n" + folder + "\r\n");
    QCOMPARE(f.focusName(), QStringLiteral("Text1"));
    f.play("A+10 A-20");
    f.window().flushPendingRelease();
    // The same click also takes effect at once: the A release is not recorded.
    QCOMPARE(f.rows(), (QStringList{kHeader, onRow('A', 10)}));
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestRoradeVavez::settingsSaveFailureToldOnce()
{
    WindowFixture f;
    QVERIFY(f.show());
    // A folder where the settings file belongs cannot be replaced by a file.
    QDir programFolder(f.folder());
    QVERIFY(programFolder.mkdir(pavlune::kSettingsFileName));
    f.click(f.recordOffBox());
    f.click(f.recordOffBox());
    // Two failed saves in a row produce a single message.
    QCOMPARE(f.dialogs.messages.size(), 1);

    QVERIFY(programFolder.rmdir(pavlune::kSettingsFileName));
    f.click(f.recordOffBox());
    // The third click leaves the box unchecked, so the first line now saved reads " 0 ".
    QCOMPARE(f.readFile(pavlune::kSettingsFileName).left(5), QByteArray(" 0 \r\n"));
    QCOMPARE(f.dialogs.messages.size(), 1);

    QVERIFY(programFolder.remove(pavlune::kSettingsFileName));
    QVERIFY(programFolder.mkdir(pavlune::kSettingsFileName));
    f.click(f.recordOffBox());
    // A failure after a successful save is reported again.
    QCOMPARE(f.dialogs.messages.size(), 2); // told again after a success
}

void TestRoradeVavez::closePrompt_data()
{
    using Answer = pavlune::Dialogs::UnsavedAnswer;
    QTest::addColumn<QString>("steps");         // "tap", "save", "clear"
    QTest::addColumn<QList<Answer>>("answers"); // to the questions about unsaved rows
    QTest::addColumn<QString>("saveAnswer");    // file name for Save Record, empty to cancel
    QTest::addColumn<QString>("questions");     // "clear" and "close", in the order asked
    QTest::addColumn<int>("rowsAtClose");       // in the record, header included
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("linesWritten"); // in the record file, -1 when none

    // With only the header, no question is asked and the window closes.
    QTest::newRow("header only") << "" << QList<Answer>{} << ""
                                 << "" << 1 << true << -1;
    QTest::newRow("unsaved, cancel") << "tap" << QList<Answer>{Answer::Cancel} << ""
                                     << "close" << 3 << false << -1;
    QTest::newRow("unsaved, discard") << "tap" << QList<Answer>{Answer::Discard} << ""
                                      << "close" << 3 << true << -1;
    QTest::newRow("unsaved, save") << "tap" << QList<Answer>{Answer::Save} << "rec.txt"
                                   << "close" << 3 << true << 3;
    QTest::newRow("unsaved, save cancelled") << "tap" << QList<Answer>{Answer::Save} << ""
                                             << "close" << 3 << false << -1;
    QTest::newRow("saved") << "tap save" << QList<Answer>{} << "rec.txt"
                           << "" << 3 << true << 3;
    // A second tap after the save leaves rows unsaved again: five rows, while the file still holds
    // the first save's three lines.
    QTest::newRow("appended after the save")
        << "tap save tap" << QList<Answer>{Answer::Cancel} << "rec.txt"
        << "close" << 5 << false << 3;
    // Clearing just after a save asks nothing, and the close then finds only the header.
    QTest::newRow("saved, then cleared at once") << "tap save clear" << QList<Answer>{} << "rec.txt"
                                                 << "" << 1 << true << 3;
    QTest::newRow("clear, discard") << "tap clear" << QList<Answer>{Answer::Discard} << ""
                                    << "clear" << 1 << true << -1;
    // Cancelling the clear keeps the rows, so the close asks again and Cancel keeps the window
    // open.
    QTest::newRow("clear, go back")
        << "tap clear" << QList<Answer>{Answer::Cancel, Answer::Cancel} << ""
        << "clear close" << 3 << false << -1;
    QTest::newRow("clear, save") << "tap clear" << QList<Answer>{Answer::Save} << "rec.txt"
                                 << "clear" << 1 << true << 3;
    // Choosing Save and then cancelling the file dialog leaves the rows, so the close asks again
    // and Discard closes.
    QTest::newRow("clear, save cancelled")
        << "tap clear" << QList<Answer>{Answer::Save, Answer::Discard} << ""
        << "clear close" << 3 << true << -1;
}

void TestRoradeVavez::closePrompt()
{
    using Answer = pavlune::Dialogs::UnsavedAnswer;
    using Work = pavlune::Dialogs::UnsavedWork;
    QFETCH(QString, steps);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, saveAnswer);
    QFETCH(QString, questions);
    QFETCH(int, rowsAtClose);
    QFETCH(bool, closed);
    QFETCH(int, linesWritten);
    WindowFixture f;
    QVERIFY(f.show());
    f.dialogs.unsavedAnswers = answers;
    // One file-dialog answer is queued; an empty name becomes a null string, which cancels.
    f.dialogs.answers << (saveAnswer.isEmpty() ? QString() : f.path(saveAnswer));
    QSignalSpy closedSpy(&f.window(), &RoradeVavez::closed);

    for (const QString &step : steps.split(' ', Qt::SkipEmptyParts)) {
        if (step == "tap")
            f.tap(Qt::Key_A); // its release still waits when the window closes
        else if (step == "save")
            f.clickMenu("mnuSaveRecord");
        else if (step == "clear")
            f.clickMenu("mnuClearRecord");
    }
    // After Clear Record, the focus is back in Text1 whatever the answer.
    if (steps.endsWith("clear"))
        QCOMPARE(f.focusName(), QStringLiteral("Text1"));
    // The tap's release is delivered first, so the count includes its OFF row.
    f.window().flushPendingRelease();
    QCOMPARE(f.rows().size(), rowsAtClose);
    // close returns whether the window agreed to close.
    QCOMPARE(f.window().close(), closed);
    QStringList asked;
    // Each question is turned into a word for comparison; with no help window open, the help
    // question must never come.
    for (const Work work : std::as_const(f.dialogs.unsavedQuestions)) {
        QVERIFY(work != Work::HelpBeforeClose);
        asked << (work == Work::RecordBeforeClear ? "clear" : "close");
    }
    QCOMPARE(asked.join(' '), questions);
    QCOMPARE(f.window().isVisible(), !closed);
    QCOMPARE(closedSpy.size(), closed ? 1 : 0);
    // With no file name the count is -1; otherwise it is the number of lines in the saved file.
    const QByteArray written = saveAnswer.isEmpty() ? QByteArray() : f.readFile(saveAnswer);
    QCOMPARE(written.isNull() ? -1 : int(written.count('\n')), linesWritten);
}

void TestRoradeVavez::closingClosesHelp_data()
{
    using Answer = pavlune::Dialogs::UnsavedAnswer;
    QTest::addColumn<QString>("typed"); // into the help editor, not saved
    QTest::addColumn<QList<Answer>>("answers");
    // "folder" replaces the help file with a folder of the same name, so saving it fails.
    QTest::addColumn<QString>("saveTo"); // "file", or "folder" where a folder blocks the save
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("helpFile");

    QTest::newRow("no edits") << "" << QList<Answer>{} << "file" << true << QByteArray("Help\r\n");
    QTest::newRow("edits, save") << "More" << QList<Answer>{Answer::Save} << "file" << true
                                 << QByteArray("Help\r\nMore\r\n");
    QTest::newRow("edits, discard")
        << "More" << QList<Answer>{Answer::Discard} << "file" << true << QByteArray("Help\r\n");
    QTest::newRow("edits, cancel")
        << "More" << QList<Answer>{Answer::Cancel} << "file" << false << QByteArray("Help\r\n");
    // A failed save keeps the window open, and reading the path back gives nothing.
    QTest::newRow("edits, save fails")
        << "More" << QList<Answer>{Answer::Save} << "folder" << false << QByteArray();
}

void TestRoradeVavez::closingClosesHelp()
{
    QFETCH(QString, typed);
    QFETCH(QList<pavlune::Dialogs::UnsavedAnswer>, answers);
    QFETCH(QString, saveTo);
    QFETCH(bool, closed);
    QFETCH(QByteArray, helpFile);
    WindowFixture f;
    f.writeFile(pavlune::kHelpFileName, "Help\r\n");
    QVERIFY(f.show());
    f.clickMenu("mnuHelp");
    QCOMPARE(helpWindows().size(), 1);
    pavlune::RoradeVavezHelp *help = helpWindows().constFirst();
    QVERIFY(QTest::qWaitForWindowActive(help));
    // The EditHelp button opens the editor, which appears later; QTRY_VERIFY waits for it.
    f.click(help->findChild<QWidget *>("EditHelp"));
    pavlune::RoradeVavezHelpEdit *editor = help->editor();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(editor));
    if (!typed.isEmpty()) {
        auto *text = editor->findChild<QPlainTextEdit *>("TextDisplay");
        // Ctrl+End puts the cursor after the last line, so a save turns "Help\r\n" into
        // "Help\r\nMore\r\n".
        QTest::mouseClick(text->viewport(), Qt::LeftButton);
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, typed);
    }
    if (saveTo == "folder") {
        QVERIFY(QFile::remove(f.path(pavlune::kHelpFileName)));
        QVERIFY(QDir(f.folder()).mkdir(pavlune::kHelpFileName));
    }
    f.dialogs.unsavedAnswers = answers;

    QCOMPARE(f.window().close(), closed);
    // A question is asked only when there are unsaved edits, and it is the help question.
    QCOMPARE(f.dialogs.unsavedQuestions.size(), answers.size());
    if (!answers.isEmpty())
        QCOMPARE(f.dialogs.unsavedQuestions.constFirst(),
                 pavlune::Dialogs::UnsavedWork::HelpBeforeClose);
    QCOMPARE(help->isVisible(), !closed);
    QCOMPARE(editor->isVisible(), !closed);
    // Edits remain unsaved while the window stays open, or after they were discarded.
    QCOMPARE(editor->hasUnsavedEdits(),
             !closed || answers.value(0) == pavlune::Dialogs::UnsavedAnswer::Discard);
    QCOMPARE(f.readFile(pavlune::kHelpFileName), helpFile);
}

void TestRoradeVavez::about_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no project description file
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    // The Title line becomes the dialog's title after "This Software ". MajorVer and MinorVer go
    // into the text, each followed by "\n\r", and the Name line is left out.
    QTest::newRow("title and versions")
        << QByteArray("Title=\"Pavlune\"\r\nMajorVer=1\r\nName=x\r\nMinorVer=2\r\n")
        << "MajorVer=1\n\rMinorVer=2\n\r"
        << "This Software Title=\"Pavlune\"";
}

void TestRoradeVavez::about()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QString, title);
    WindowFixture f;
    // A null file means none is written.
    if (!file.isNull())
        f.writeFile(pavlune::kProjectDescriptionFileName, file);
    QVERIFY(f.show());
    f.clickMenu("mnuAbout");
    QCOMPARE(f.dialogs.messages, QStringList{text});
    QCOMPARE(f.dialogs.titles, QStringList{title});
}

void TestRoradeVavez::aboutWithoutFile()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.clickMenu("mnuAbout");
    QCOMPARE(f.dialogs.messages.size(), 1);
    // With no project description file, the one message names the file it looked for.
    QVERIFY(f.dialogs.messages.constFirst().contains(pavlune::kProjectDescriptionFileName));
    f.play("A+10"); // and the program goes on
    // Recording goes on afterwards: A+10 adds its ON row below the header.
    QCOMPARE(f.rows().size(), 2);
}

// QTEST_MAIN builds the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRoradeVavez)
#include "tst_roradevavez.moc"
