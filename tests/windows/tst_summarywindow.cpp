// SPDX-License-Identifier: MIT
#include "common/csvreader.h"
#include "common/scriptedsession.h"
#include "support/windowfixture.h"
#include "windows/summarywindow.h"
#include "windows/timelineview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTableView>
#include <QtTest>

using pavlune::SummaryWindow;

namespace {

// The table as shown, a row a key, its cells joined by "|".
QStringList tableRows(const SummaryWindow *summary)
{
    // The cells are read through the view's model by display text, so the comparisons below check
    // the strings the window shows, in the model's own row order, and a missing "tblSummary" view
    // stops the test at once.
    const QAbstractItemModel *model = summary->findChild<QTableView *>("tblSummary")->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

// The runs of a colour along each row of the image, grouped into lanes: rows
// of the same runs that follow each other are one lane.
QList<QList<QPair<int, int>>> lanesOfColour(const QImage &image, QRgb colour)
{
    // Each run is a pair of inclusive first and last columns; a lane is begun by a row whose runs
    // differ from the row just above, so a bar 10 pixels tall with runs {(100,199)} gives one
    // lane, not ten.
    QList<QList<QPair<int, int>>> lanes;
    QList<QPair<int, int>> previous;
    for (int y = 0; y < image.height(); ++y) {
        QList<QPair<int, int>> runs;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour)
                continue;
            // Pixel x extends the open run only when it touches it (run ends at x-1); otherwise it
            // starts a new one-pixel run.
            if (!runs.isEmpty() && runs.last().second == x - 1)
                runs.last().second = x;
            else
                runs.append({x, x});
        }
        // Rows without the colour add no lane but still become previous, so the same runs seen
        // again after a blank row start a second lane.
        if (!runs.isEmpty() && runs != previous)
            lanes.append(runs);
        previous = runs;
    }
    return lanes;
}

} // namespace

class TestSummaryWindow : public QObject
{
    Q_OBJECT

private slots:
    void followsTheRecordLive();
    void reopenedItReadsTheRecordAgain();
    void rowsWithoutATimeOfDay();
    void lettersStayWithTheRecording();
    void exportsTheBouts();
    void lanesShowTheActionTexts();
    void savesThePicture_data();
    void savesThePicture();
    void timelineBarsStandWhereTheBoutsAre();
    void tickSteps_data();
    void tickSteps();

private:
    // Opens the summary from the main menu and gives the focus back to the main window; it returns
    // nullptr when either wait fails, so callers check it with QVERIFY.
    SummaryWindow *open(WindowFixture &f);
};

SummaryWindow *TestSummaryWindow::open(WindowFixture &f)
{
    f.clickMenu("mnuSummary");
    SummaryWindow *summary = f.window().summaryWindow();
    if (!summary || !QTest::qWaitForWindowExposed(summary))
        return nullptr;
    // Back to the main window, to record.
    f.window().activateWindow();
    // Without the main window active, the keys played next would not be recorded.
    if (!QTest::qWaitForWindowActive(&f.window()))
        return nullptr;
    return summary;
}

void TestSummaryWindow::followsTheRecordLive()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.actionBox('A')->setText("Looks at door");
    f.actionBox('B')->setText("Raises hand");
    SummaryWindow *summary = open(f);
    QVERIFY(summary);
    QCOMPARE(summary->windowTitle(), "Pavlune Summary");
    // On the main window's screen, whole.
    QVERIFY(f.window().screen()->availableGeometry().contains(summary->frameGeometry()));
    // Before any row is played, the table is empty and the label gives its no-rows text.
    QCOMPARE(tableRows(summary), QStringList{});
    QCOMPARE(summary->findChild<QLabel *>("lblObserved")->text(), "No rows recorded yet.");

    // A tap, a minute's hold, and a press still held.
    f.play("A+0 A-35 B+100 B-6100 A+6200");
    // Times in the script are hundredths from the first press: observed time runs from 0 to 6200,
    // 62.00 s; A holds 0.35 s of it, 0.6 %, B 60.00 s, 96.8 %; A counts 2 presses but 1 timed, as
    // its second is still held.
    QTRY_COMPARE(tableRows(summary),
                 (QStringList{"A|Looks at door|2 (1 timed)|0.35|0.35|0.35|0.6 %",
                              "B|Raises hand|1|60.00|60.00|60.00|96.8 %"}));
    QCOMPARE(summary->findChild<QLabel *>("lblObserved")->text(),
             "Observed time: 62.00 s, from 2013-01-16 14:35:07.00 to 2013-01-16 14:36:09.00, "
             "3 bouts");

    // Without OFF rows the holds are unknown; the counts go on.
    f.click(QStringLiteral("chkRecordOff"));
    // The check box click moved the activation, so the main window is made active again before
    // more keys are played.
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    f.play("A-6300 B+6400 B-6500 E+6600 E-6700");
    // The last moment is now E's press at 6600, 66.00 s observed: B's 60.00 s is 90.9 % of it, and
    // B's second bout has no release row, so only one is timed.
    QTRY_COMPARE(tableRows(summary),
                 (QStringList{"A|Looks at door|2 (1 timed)|0.35|0.35|0.35|0.5 %",
                              "B|Raises hand|2 (1 timed)|60.00|60.00|60.00|90.9 %",
                              "E||1|unknown|unknown|unknown|unknown"}));

    // Cleared, the record has no rows to sum, and the timeline no bouts to draw.
    f.dialogs.unsavedAnswers = {pavlune::Dialogs::UnsavedAnswer::Discard};
    f.clickMenu("mnuClearRecord");
    // QTRY_ polls, since the table follows the record's changes rather than the click itself.
    QTRY_COMPARE(tableRows(summary), QStringList{});
    QVERIFY(summary->summary().bouts().empty());
    // After clearing, the summary goes back to having no first moment as well as no bouts.
    QCOMPARE(summary->summary().firstMoment(), pavlune::kNoMoment);
    QCOMPARE(summary->findChild<QLabel *>("lblObserved")->text(), "No rows recorded yet.");
}

void TestSummaryWindow::reopenedItReadsTheRecordAgain()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.play("C+0 C-50");
    SummaryWindow *summary = open(f);
    QVERIFY(summary);
    // A single 0.50 s bout that spans the whole observation gives 100.0 %.
    QCOMPARE(tableRows(summary), QStringList{"C||1|0.50|0.50|0.50|100.0 %"});
    summary->close();
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    f.play("D+100 D-150");
    // Opening again gives the same window object, so closing it kept it alive; its table must
    // still show D, played while it was closed: 0.50 s of 1.50 s is 33.3 % each.
    QVERIFY(open(f) == summary);
    QCOMPARE(tableRows(summary),
             (QStringList{"C||1|0.50|0.50|0.50|33.3 %", "D||1|0.50|0.50|0.50|33.3 %"}));
}

void TestSummaryWindow::rowsWithoutATimeOfDay()
{
    // Rows restored whose stamps cannot be read: counted and said so, never
    // "No rows recorded yet." beside their bouts.
    WindowFixture f;
    QVERIFY(f.show());
    // Each restored row comes with kNoMoment for its moment, so the bout is counted and timed from
    // the rows' hundredths (0 to 100, 1.00 s) while its share is unknown.
    f.session().recorder().restoreRows({"A/14 h 35 min 07 s.00\t14 h 35 min 07 s.00\t0\tON\t",
                                        "A/14 h 35 min 08 s.00\t14 h 35 min 08 s.00\t100\tOFF\t"},
                                       {pavlune::kNoMoment, pavlune::kNoMoment});
    SummaryWindow *summary = open(f);
    QVERIFY(summary);
    QCOMPARE(tableRows(summary), QStringList{"A||1|1.00|1.00|1.00|unknown"});
    QCOMPARE(summary->findChild<QLabel *>("lblObserved")->text(),
             "2 of the rows, from row 1 on, have a time of day that cannot be read: they are "
             "counted, but not placed in time");
}

void TestSummaryWindow::lettersStayWithTheRecording()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.play("C+0 C-50");
    // Opened, it leaves the keyboard to the recording: the next letter is a row.
    f.clickMenu("mnuSummary");
    SummaryWindow *summary = f.window().summaryWindow();
    QVERIFY(summary && QTest::qWaitForWindowExposed(summary));
    f.play("D+100 D-150");
    // Rows are counted only after the pending release has been flushed into the record.
    f.window().flushPendingRelease();
    QCOMPARE(f.rows().size(), 5);

    // Active, with its table's focus, its letters are recorded as well, and
    // none moves through the table.
    summary->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(summary));
    auto *table = summary->findChild<QTableView *>();
    table->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), table);
    // The current cell is kept to prove afterwards that the played letters did not move through
    // the table.
    const QModelIndex current = table->currentIndex();
    f.play("C+200 C-250 D+300 D-350");
    f.window().flushPendingRelease();
    // The rows written while the summary is active carry the same times and 50-hundredth OFF
    // durations as those written from the main window.
    QCOMPARE(f.rows().mid(5),
             (QStringList{"C/14:35:09.00|14:35:09.00|0|ON|", "C/14:35:09.50|14:35:09.50|50|OFF|",
                          "D/14:35:10.00|14:35:10.00|0|ON|", "D/14:35:10.50|14:35:10.50|50|OFF|"}));
    QCOMPARE(table->currentIndex(), current);
    // Observed time is 3.50 s (0 to 350), and each key's 1.00 s is 28.6 % of it.
    QTRY_COMPARE(tableRows(summary),
                 (QStringList{"C||2|1.00|0.50|0.50|28.6 %", "D||2|1.00|0.50|0.50|28.6 %"}));
}

void TestSummaryWindow::exportsTheBouts()
{
    WindowFixture f;
    QVERIFY(f.show());
    // Quotes and a comma in the action text check that the CSV written quotes fields so readCsv
    // gets them back whole.
    f.actionBox('A')->setText("Looks, then \"waves\"");
    f.play("A+0 A-35 B+100");
    SummaryWindow *summary = open(f);
    QVERIFY(summary);

    // The answer has no suffix; the file is read back as bouts.csv.
    f.dialogs.answers = {f.path("bouts")};
    f.click(summary->findChild<QWidget *>("Export"));
    QCOMPARE(f.dialogs.shown.last().state.filter, "CSV Table (*.csv)|*.csv");
    // The dialog starts where the records go.
    QCOMPARE(f.dialogs.shown.last().state.startFolder, f.folder());
    const std::optional<QList<QStringList>> table = readCsv(f.readFile("bouts.csv"));
    QVERIFY(table);
    // B is still held, so its end and duration are written empty.
    QCOMPARE(*table, (QList<QStringList>{{"key", "action", "start", "end", "duration_seconds"},
                                         {"A", "Looks, then \"waves\"", "2013-01-16T14:35:07.00",
                                          "2013-01-16T14:35:07.35", "0.35"},
                                         {"B", "", "2013-01-16T14:35:08.00", "", ""}}));
    QCOMPARE(f.dialogs.messages, QStringList{});

    // A folder in the file's place: the user is told, nothing is written.
    QVERIFY(QDir(f.folder()).mkdir("taken.csv"));
    f.dialogs.answers = {f.path("taken.csv")};
    f.click(summary->findChild<QWidget *>("Export"));
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages.first().contains(f.path("taken.csv")),
             qPrintable(f.dialogs.messages.first()));
}

void TestSummaryWindow::lanesShowTheActionTexts()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.actionBox('A')->setText("Looks at door");
    // As long as an action file gives: the label shows what a quarter of the
    // timeline's width holds of it.
    QString longAction;
    // The text is built from a repeating sentence and then cut to exactly 65 000 characters.
    while (longAction.size() < 65'000)
        longAction += QStringLiteral("Looks at the door, then at the window; ");
    longAction.truncate(65'000);
    f.actionBox('B')->setText(longAction);
    f.play("A+0 A-35 B+100 B-300 C+400 C-500");
    SummaryWindow *summary = open(f);
    QVERIFY(summary);
    auto *timeline = summary->findChild<pavlune::TimelineView *>("timeline");
    QVERIFY(timeline);
    QStringList labels = timeline->laneLabels();
    QCOMPARE(labels.size(), 3);
    QCOMPARE(labels[0], "A  Looks at door");
    // The second lane's label is cut to fit and ends with the ellipsis character U+2026; key and
    // text are joined by two spaces, and a key with no text shows the letter alone.
    QVERIFY2(labels[1].startsWith("B  Looks at the door") && labels[1].endsWith(QChar(0x2026)),
             qPrintable(labels[1]));
    QCOMPARE_LE(timeline->fontMetrics().horizontalAdvance(labels[1]), timeline->width() / 4);
    QCOMPARE(labels[2], "C");

    // A text typed while the window is open: the lane shows it at once.
    int paints = 0;
    // Counts the timeline's paint events without consuming them (returns false), so the test can
    // wait for a repaint after the text is typed.
    struct PaintCounter : QObject
    {
        int *paints;
        explicit PaintCounter(int *counter) : paints(counter) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++*paints;
            return false;
        }
    } counter(&paints);
    timeline->installEventFilter(&counter);
    // The text is typed into C's box between two clicks of the same menu item.
    f.clickMenu("mnuChangeActions");
    f.click(f.actionBox('C'));
    QTest::keyClicks(f.focusWidget(), "Drinking");
    f.clickMenu("mnuChangeActions");
    QTRY_VERIFY(paints > 0);
    labels = timeline->laneLabels();
    QCOMPARE(labels[2], "C  Drinking");
}

void TestSummaryWindow::savesThePicture_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("file");

    // The file name is kept as answered, suffix case included: ".SVG" gives SVG, and an answer
    // with no suffix is saved as PNG with ".png" added.
    QTest::newRow("PNG") << "timeline.png"
                         << "timeline.png";
    QTest::newRow("SVG") << "timeline.SVG"
                         << "timeline.SVG";
    QTest::newRow("no suffix: PNG") << "timeline"
                                    << "timeline.png";
}

void TestSummaryWindow::savesThePicture()
{
    QFETCH(QString, answer);
    QFETCH(QString, file);
    WindowFixture f;
    QVERIFY(f.show());
    f.actionBox('A')->setText("Looks at door");
    f.play("A+0 A-35 B+100 B-300");
    SummaryWindow *summary = open(f);
    QVERIFY(summary);
    f.dialogs.answers = {f.path(answer)};
    f.click(summary->findChild<QWidget *>("SavePicture"));
    QCOMPARE(f.dialogs.messages, QStringList{});
    const QByteArray bytes = f.readFile(file);
    // The format is told apart by the file's suffix, then checked by the file's bytes.
    if (file.endsWith(".SVG")) {
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(bytes.contains("<svg"));
        QVERIFY(bytes.contains("Pavlune timeline"));
        // The lanes' labels, as text.
        QVERIFY(bytes.contains("Looks at door"));
    } else {
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        // The PNG is checked only for a least size, not for its content.
        QCOMPARE_GE(image.width(), 1000);
        QCOMPARE_GE(image.height(), 300);
    }
}

void TestSummaryWindow::timelineBarsStandWhereTheBoutsAre()
{
    // 100 seconds: A from 0 to 10 and from 90 to 100, B from 50 to 60, and
    // C pressed at 70 with Include Off Action unchecked (a mark, no bar).
    ScriptedSession session;
    // The off and on words wrap C's press, so C is recorded while Include Off Action is unchecked.
    QVERIFY(session.run("A+ 10:00:00.000 A- 10:00:10.000 B+ 10:00:50.000 B- 10:01:00.000 off "
                        "C+ 10:01:10.000 C- 10:01:15.000 on A+ 10:01:30.000 A- 10:01:40.000"));
    pavlune::SessionSummary summary;
    summary.update(session.recorder.rows());

    QImage image(1000, 300, QImage::Format_RGB32);
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    // Bars are found by pixel colour, so Highlight is set to a blue no other painted part is given
    // here.
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    {
        QPainter painter(&image);
        pavlune::paintTimeline(painter, image.rect(), summary, session.actions, palette);
    }
    const QList<QList<QPair<int, int>>> lanes = lanesOfColour(image, qRgb(0, 0, 255));
    QCOMPARE(lanes.size(), 2); // A above B; C has no bar
    const QList<QPair<int, int>> &a = lanes[0];
    const QList<QPair<int, int>> &b = lanes[1];
    QCOMPARE(a.size(), 2);
    QCOMPARE(b.size(), 1);
    // The session fills the axis: A's first bar starts it, its last ends it.
    const int left = a[0].first;
    // The session runs 100 s from A's first start to A's last end, so width spans it; were left
    // 100 and A's last run ending at 899, width is 800 and at(0.1) is 180.
    const double width = a[1].second + 1 - left;
    const auto at = [&](double fraction) { return left + fraction * width; };
    // Each edge may be 1.5 pixels off, to allow for rounding.
    QVERIFY(qAbs(a[0].second + 1 - at(0.1)) <= 1.5);
    QVERIFY(qAbs(a[1].first - at(0.9)) <= 1.5);
    QVERIFY(qAbs(b[0].first - at(0.5)) <= 1.5);
    QVERIFY(qAbs(b[0].second + 1 - at(0.6)) <= 1.5);
    QVERIFY2(image.height() > 0 && width > 800, "the plot takes most of the width");
}

void TestSummaryWindow::tickSteps_data()
{
    // Spans are in hundredths of a second.
    QTest::addColumn<qint64>("span"); // hundredths
    QTest::addColumn<int>("pixels");
    QTest::addColumn<qint64>("step");

    // Each expected step is at least span × 80 / pixels: for a year, 365 days × 80 / 800 is 36.5
    // days, and the step is 37 days.
    QTest::newRow("a second on a wide axis") << 100LL << 800 << 100LL;
    QTest::newRow("a minute") << 6000LL << 800 << 1000LL;
    QTest::newRow("an hour") << 360000LL << 800 << 60000LL;
    const qint64 day = pavlune::kHundredthsPerDay;
    QTest::newRow("a day") << day << 800 << 1080000LL;
    QTest::newRow("a week") << 7 * day << 800 << day;
    QTest::newRow("a year") << 365 * day << 800 << 37 * day;
}

void TestSummaryWindow::tickSteps()
{
    QFETCH(qint64, span);
    QFETCH(int, pixels);
    QFETCH(qint64, step);
    // Ticks at least 80 pixels apart.
    QCOMPARE(pavlune::tickStep(span, pixels, 80), step);
}

QTEST_MAIN(TestSummaryWindow)
#include "tst_summarywindow.moc"
