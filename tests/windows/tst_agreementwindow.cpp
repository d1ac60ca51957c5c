// SPDX-License-Identifier: MIT
#include "common/csvreader.h"
#include "files/agreementfile.h"
#include "support/windowfixture.h"
#include "windows/agreementpicture.h"
#include "windows/agreementwindow.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QtTest>

#include <map>

using pavlune::AgreementWindow;

namespace {

// A record file as "Save Record" writes it, from a script such as "A+0 A-150":
// a letter, + for its ON row or - for its OFF row, at 14:35:07 plus the
// hundredths.
QByteArray recordFile(const QString &script)
{
    // The header row of a record file, with CRLF line ends like every row after it.
    QByteArray bytes("Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction\r\n");
    // Each key's latest ON time, so an OFF's TimeDiff is its time minus that; an OFF with no ON
    // before it reads 0 and gets its own time.
    std::map<char, int> pressedAt;
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const char key = step.at(0).toLatin1();
        const bool on = step.at(1) == QLatin1Char('+');
        const int at = step.mid(2).toInt();
        // 14 h, 35 min and 7 s are 5040000 + 210000 + 700 = 5250700 hundredths, so "A-150" is
        // 5250850, written 14:35:08.50.
        const int hundredths = 5250700 + at; // 14:35:07.00 and on
        // Hours, minutes, seconds and hundredths, each padded with zeros to two digits.
        const QString stamp = QStringLiteral("%1:%2:%3.%4")
                                  .arg(hundredths / 360000, 2, 10, QLatin1Char('0'))
                                  .arg(hundredths / 6000 % 60, 2, 10, QLatin1Char('0'))
                                  .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
                                  .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
        int timeDiff = 0;
        if (on)
            pressedAt[key] = at;
        else
            timeDiff = at - pressedAt[key];
        // QString::arg fills every %2, so the stamp appears after the slash and again in the Time
        // column; the Action cell stays empty. For example, "A+0" gives A/14:35:07.00, a tab,
        // 14:35:07.00, 0, then ON.
        bytes += QStringLiteral("%1/%2\t%2\t%3\t%4\t\r\n")
                     .arg(QLatin1Char(key))
                     .arg(stamp)
                     .arg(timeDiff)
                     .arg(on ? QStringLiteral("ON") : QStringLiteral("OFF"))
                     .toUtf8();
    }
    return bytes;
}

// Two observers of a 21-second session: the second starts A late, ends B
// early, and codes C where the first coded nothing.
const QString kFirstScript = QStringLiteral("A+0 A-500 B+600 B-1200 A+1500 A-2000");
// Its last release at 2100 hundredths is a second after the first record's last, at 2000.
const QString kSecondScript = QStringLiteral("A+50 A-500 B+700 B-1100 C+1300 C-1400 A+1600 A-2100");

// A table as shown, a row a line, its cells joined by "|".
QStringList tableRows(const AgreementWindow *window, const char *objectName)
{
    // Reads the display text of every cell of the named table's model.
    const QAbstractItemModel *model =
        window->findChild<QTableView *>(QString::fromLatin1(objectName))->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

// The table the command line prints for the two files.
QByteArray expectedTable(const QString &first, const QString &second,
                         const pavlune::AgreementSettings &settings = {})
{
    // Both files are read with default options; if either fails, the empty array cannot match what
    // the window wrote.
    const pavlune::AgreementRecord a = pavlune::readAgreementRecord(first, {});
    const pavlune::AgreementRecord b = pavlune::readAgreementRecord(second, {});
    if (!a.read() || !b.read())
        return {};
    // The settings pass straight through, so a test can match figures worked out with changed
    // settings.
    return pavlune::agreementTable(pavlune::computeAgreement(a.rows, b.rows, settings));
}

} // namespace

class TestAgreementWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void openedFromTheMenu();
    void figuresEqualTheTable();
    void exportsTheTable();
    void savesThePicture_data();
    void savesThePicture();
    void pictureMarksWhereTheCodesDiffer();
    void settingsAreRemembered();
    void aNewerSettingSupersedesAnOlder();
    void aFileThatIsNoRecordShowsItsError();

private:
    AgreementWindow *open(WindowFixture &f);
    // Picks the two files through the dialogs and waits for their figures.
    bool compare(WindowFixture &f, AgreementWindow *window, const QString &first,
                 const QString &second);

    // Made again by init before each test, so no test sees another's stored settings.
    std::unique_ptr<QTemporaryDir> m_configuration;
};

void TestAgreementWindow::init()
{
    // The user's configuration in a folder of each test's own, never the
    // account's.
    m_configuration = std::make_unique<QTemporaryDir>();
    QVERIFY(m_configuration->isValid());
    // Every user-scope native QSettings goes under this folder, and it must be set before any
    // window reads its settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_configuration->path());
}

AgreementWindow *TestAgreementWindow::open(WindowFixture &f)
{
    // The fixture's window must already exist; agreementWindow() gives null if the click opened
    // nothing.
    f.clickMenu("mnuAgreement");
    AgreementWindow *window = f.window().agreementWindow();
    if (!window || !QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

bool TestAgreementWindow::compare(WindowFixture &f, AgreementWindow *window, const QString &first,
                                  const QString &second)
{
    // The dialogs answer in order: the first choose dialog gets the first path and the second
    // dialog the second.
    f.dialogs.answers = {f.path(first), f.path(second)};
    f.click(window->findChild<QWidget *>("ChooseFirst"));
    // With only the first file chosen, nothing may be computing and no result may exist.
    if (window->isComputing() || window->result())
        return false; // one record is not enough
    f.click(window->findChild<QWidget *>("ChooseSecond"));
    // False if the figures are still being worked out when QTest's wait ends.
    return QTest::qWaitFor([window] { return !window->isComputing(); });
}

void TestAgreementWindow::openedFromTheMenu()
{
    WindowFixture f;
    QVERIFY(f.show());
    // Right after "Summary".
    const QList<QAction *> entries = f.window().menuBar()->actions();
    // indexOf gives -1 when "Summary" is absent, which the next check rejects before indexing.
    const qsizetype summary = entries.indexOf(f.menuEntry("mnuSummary"));
    QVERIFY(summary >= 0 && summary + 1 < entries.size());
    QCOMPARE(entries[summary + 1]->objectName(), "mnuAgreement");
    QCOMPARE(entries[summary + 1]->text(), "Agreement");
    // Whole in the bar, not behind its overflow button.
    QMenuBar *bar = f.window().menuBar();
    // The entry's whole geometry must lie inside the bar's rectangle.
    QVERIFY(bar->rect().contains(bar->actionGeometry(entries[summary + 1])));

    // Records a C press and release, so the recording has rows to compare against after the
    // letters are typed.
    f.play("C+0 C-50");
    AgreementWindow *window = open(f);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), "Pavlune Agreement");
    QCOMPARE(window->findChild<QLabel *>("lblStatus")->text(),
             "Choose the records of the first and second observer.");
    QVERIFY(!window->findChild<QPushButton *>("Export")->isEnabled());
    QVERIFY(!window->findChild<QPushButton *>("SavePicture")->isEnabled());

    // Letters typed into it are its own, not rows of the recording.
    QVERIFY(window->isAncestorOf(QApplication::focusWidget()));
    f.window().flushPendingRelease();
    const QStringList rows = f.rows();
    // The taps go to the focus widget, which was just checked to be inside the agreement window.
    f.tap(Qt::Key_D);
    f.tap(Qt::Key_E);
    f.window().flushPendingRelease();
    QCOMPARE(f.rows(), rows);

    // Opened again, it is the same window, in front.
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    QCOMPARE(open(f), window);
}

void TestAgreementWindow::figuresEqualTheTable()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.writeFile("first.txt", recordFile(kFirstScript));
    f.writeFile("second.txt", recordFile(kSecondScript));
    AgreementWindow *window = open(f);
    QVERIFY(window);
    QVERIFY(compare(f, window, "first.txt", "second.txt"));
    // Both dialogs open on record files, where the records go.
    QCOMPARE(f.dialogs.shown.size(), 2);
    for (const ScriptedDialogs::Shown &shown : f.dialogs.shown) {
        QCOMPARE(shown.kind, "open");
        // The filter is a description and its pattern joined by "|".
        QCOMPARE(shown.state.filter, "Text Files (*.txt)|*.txt");
        QCOMPARE(shown.state.startFolder, f.folder());
    }
    // Paths are shown with the platform's native separators.
    QCOMPARE(window->findChild<QLineEdit *>("edtFirst")->text(),
             QDir::toNativeSeparators(f.path("first.txt")));
    QCOMPARE(window->findChild<QLineEdit *>("edtSecond")->text(),
             QDir::toNativeSeparators(f.path("second.txt")));
    QCOMPARE(f.dialogs.messages, QStringList{});

    // The expected table as CSV records; its first record is the header, skipped below by mid(1).
    const std::optional<QList<QStringList>> table =
        readCsv(expectedTable(f.path("first.txt"), f.path("second.txt")));
    QVERIFY(table);
    // The table's figures, by measure and key; an empty value is undefined.
    std::map<std::pair<QString, QString>, QString> figures;
    QStringList confusion;
    for (const QStringList &record : table->mid(1)) {
        QCOMPARE(record.size(), 3);
        // A confusion key reads "first/second" and is split at the slash into two cells, followed
        // by the value, as tblConfusion shows it.
        if (record[0] == "confusion_units") {
            const qsizetype slash = record[1].indexOf('/');
            confusion << record[1].left(slash) + '|' + record[1].mid(slash + 1) + '|' + record[2];
        } else {
            // Overall figures have an empty key, which the kappa and agreement lookups below use.
            figures[{record[0], record[1]}] = record[2];
        }
    }
    // An empty value shows as "-", counts exactly as written, and every other figure to 4
    // decimals, so "0.5" becomes 0.5000.
    const auto shown = [](const QString &value, bool count) {
        if (value.isEmpty())
            return QStringLiteral("-");
        return count ? value : QString::number(value.toDouble(), 'f', 4);
    };

    // A row a key compared, its figures those of the table to 4 decimals.
    const QStringList measures = {"kappa",
                                  "agreement",
                                  "interval_agreement",
                                  "occurrence_agreement",
                                  "nonoccurrence_agreement",
                                  "duration_agreement",
                                  "onsets_matched",
                                  "onsets_first_only",
                                  "onsets_second_only",
                                  "mean_onset_offset_seconds"};
    QStringList expectedRows;
    // C gets a row even though only the second record codes it.
    for (const QString key : {"A", "B", "C"}) {
        QStringList cells{key};
        for (const QString &measure : measures) {
            // Every measure must be in the table for every key; a missing one fails with its name
            // and key.
            QVERIFY2(figures.count({measure, key}), qPrintable(measure + ' ' + key));
            cells << shown(figures[{measure, key}], measure.startsWith("onsets_"));
        }
        expectedRows << cells.join('|');
    }
    QCOMPARE(tableRows(window, "tblKeys"), expectedRows);
    QCOMPARE(tableRows(window, "tblConfusion"), confusion);

    // The overall kappa, with its band in words.
    const double kappa = figures[{"kappa", ""}].toDouble();
    QVERIFY(kappa > 0 && kappa < 1);
    QCOMPARE(window->findChild<QLabel *>("lblKappa")->text(),
             QStringLiteral("Kappa: %1, %2; agreement: %3")
                 .arg(QString::number(kappa, 'f', 4),
                      QString::fromStdString(pavlune::kappaBand(kappa)),
                      shown(figures[{"agreement", ""}], false)));
    // With the default 1 s unit and 10 s interval, 2100 hundredths give 21 units, and the 21 s
    // span needs 3 intervals.
    QCOMPARE(window->findChild<QLabel *>("lblSpan")->text(),
             "Span: 21.00 s, 21 units of 1.00 s, 3 intervals of 10.00 s");
    QVERIFY(window->findChild<QPushButton *>("Export")->isEnabled());
}

void TestAgreementWindow::exportsTheTable()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.writeFile("first.txt", recordFile(kFirstScript));
    f.writeFile("second.txt", recordFile(kSecondScript));
    AgreementWindow *window = open(f);
    QVERIFY(window);
    QVERIFY(compare(f, window, "first.txt", "second.txt"));

    // The answer has no suffix; the table is then read from agreement.csv, so .csv is added.
    f.dialogs.answers = {f.path("agreement")};
    f.click(window->findChild<QWidget *>("Export"));
    QCOMPARE(f.dialogs.shown.last().kind, "save");
    QCOMPARE(f.dialogs.shown.last().state.filter, "CSV Table (*.csv)|*.csv");
    QCOMPARE(f.dialogs.shown.last().state.startFolder, f.folder());
    QCOMPARE(f.dialogs.messages, QStringList{});
    // What the command line prints for the same files.
    const QByteArray bytes = f.readFile("agreement.csv");
    QCOMPARE(bytes, expectedTable(f.path("first.txt"), f.path("second.txt")));
    // The first CSV row names the measure, key and value columns.
    QVERIFY(bytes.startsWith("measure,key,value\r\n"));

    // A folder in the file's place: the user is told, nothing is written.
    QVERIFY(QDir(f.folder()).mkdir("taken.csv"));
    f.dialogs.answers = {f.path("taken.csv")};
    f.click(window->findChild<QWidget *>("Export"));
    // Exactly one message, naming the path that could not be written.
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages.first().contains(f.path("taken.csv")),
             qPrintable(f.dialogs.messages.first()));
}

void TestAgreementWindow::savesThePicture_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("file");

    // Each row pairs the path given to the save dialog with the file expected on disk: an
    // upper-case SVG suffix is kept, and a missing suffix becomes .png.
    QTest::newRow("PNG") << "agreement.png"
                         << "agreement.png";
    QTest::newRow("SVG") << "agreement.SVG"
                         << "agreement.SVG";
    QTest::newRow("no suffix: PNG") << "agreement"
                                    << "agreement.png";
}

void TestAgreementWindow::savesThePicture()
{
    QFETCH(QString, answer);
    QFETCH(QString, file);
    WindowFixture f;
    QVERIFY(f.show());
    f.writeFile("first.txt", recordFile(kFirstScript));
    f.writeFile("second.txt", recordFile(kSecondScript));
    AgreementWindow *window = open(f);
    QVERIFY(window);
    QVERIFY(compare(f, window, "first.txt", "second.txt"));

    f.dialogs.answers = {f.path(answer)};
    f.click(window->findChild<QWidget *>("SavePicture"));
    QCOMPARE(f.dialogs.shown.last().state.filter,
             "PNG Picture (*.png)|*.png|SVG Drawing (*.svg)|*.svg");
    QCOMPARE(f.dialogs.messages, QStringList{});
    const QByteArray bytes = f.readFile(file);
    // The check is case-sensitive, matching only the SVG row.
    if (file.endsWith(".SVG")) {
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(bytes.contains("<svg"));
        QVERIFY(bytes.contains("Pavlune agreement"));
        // The lanes' labels, as text.
        QVERIFY(bytes.contains("A  first"));
        QVERIFY(bytes.contains("C  second"));
    } else {
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        // The PNG must be at least 1000 by 300 pixels.
        QCOMPARE_GE(image.width(), 1000);
        QCOMPARE_GE(image.height(), 300);
        // The records differ, and the picture marks where.
        bool marked = false;
        for (int y = 0; y < image.height() && !marked; ++y)
            for (int x = 0; x < image.width() && !marked; ++x)
                marked = image.pixel(x, y) == pavlune::kDisagreementColour;
        QVERIFY(marked);
    }
}

void TestAgreementWindow::pictureMarksWhereTheCodesDiffer()
{
    // Ten units: the first observer holds A in units 0 to 4, the second in
    // units 2 to 6, and B in unit 9 as the first does.
    pavlune::AgreementResult result;
    // Ten units over a span of 1000 hundredths.
    result.units = 10;
    result.spanHundredths = 1000;
    result.keys.resize(2);
    result.keys[0].keyIndex = 0;
    result.keys[1].keyIndex = 1;
    // The codes differ in units 0 and 1, where only the first has A, and in units 5 and 6, where
    // only the second has it.
    result.firstCodes = {1, 1, 1, 1, 1, 0, 0, 0, 0, 2};
    result.secondCodes = {0, 0, 1, 1, 1, 1, 1, 0, 0, 2};

    // A fixed palette, so the blue Highlight is the colour of held codes looked for below.
    QImage image(1000, 300, QImage::Format_RGB32);
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    {
        QPainter painter(&image);
        pavlune::paintAgreement(painter, image.rect(), result, palette);
    }
    // The runs of a colour along a row of the picture.
    const auto runs = [&image](int y, QRgb colour) {
        QList<QPair<int, int>> found;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour)
                continue;
            // A pixel right after the last run extends it; any other pixel starts a new run.
            if (!found.isEmpty() && found.last().second == x - 1)
                found.last().second = x;
            else
                found.append({x, x});
        }
        return found;
    };
    // The rows of the picture that hold a colour, each with its runs, one
    // entry a lane: rows of the same runs that follow each other are one.
    const auto lanes = [&](QRgb colour) {
        QList<QList<QPair<int, int>>> found;
        QList<QPair<int, int>> previous;
        for (int y = 0; y < image.height(); ++y) {
            const QList<QPair<int, int>> row = runs(y, colour);
            // A row starts a new lane when its runs differ from the row above; a row without the
            // colour resets the comparison, so two identical lanes with a gap between them count
            // twice.
            if (!row.isEmpty() && row != previous)
                found.append(row);
            previous = row;
        }
        return found;
    };
    const QList<QList<QPair<int, int>>> held = lanes(qRgb(0, 0, 255));
    // Four lanes of blue; B's two lanes have the same runs and count separately only because rows
    // without blue lie between them.
    QCOMPARE(held.size(), 4); // A first, A second, B first, B second
    const QList<QList<QPair<int, int>>> differ = lanes(pavlune::kDisagreementColour);
    QCOMPARE(differ.size(), 1);
    QCOMPARE(differ[0].size(), 2); // units 0 and 1, units 5 and 6

    // The plot spans the units: A's first lane starts it, B's ends it.
    const int left = held[0][0].first;
    // A's first lane starts at unit 0 and B's first lane ends at unit 10, so their distance over
    // 10 gives one unit's width in pixels.
    const double unit = (held[2][0].second + 1 - left) / 10.0;
    const auto at = [&](int units) { return left + units * unit; };
    // Edges may be off by up to 1.5 pixels from rounding.
    QVERIFY(qAbs(held[0][0].second + 1 - at(5)) <= 1.5);
    QVERIFY(qAbs(held[1][0].first - at(2)) <= 1.5);
    QVERIFY(qAbs(held[1][0].second + 1 - at(7)) <= 1.5);
    QVERIFY(qAbs(held[2][0].first - at(9)) <= 1.5);
    // B is coded in the same unit by both observers.
    QCOMPARE(held[3], held[2]);
    QVERIFY(qAbs(differ[0][0].first - at(0)) <= 1.5);
    QVERIFY(qAbs(differ[0][0].second + 1 - at(2)) <= 1.5);
    QVERIFY(qAbs(differ[0][1].first - at(5)) <= 1.5);
    QVERIFY(qAbs(differ[0][1].second + 1 - at(7)) <= 1.5);
    // The ten units must take more than 800 of the 1000 pixels.
    QVERIFY2(unit * 10 > 800, "the plot takes most of the width");

    // Agreeing records mark nothing.
    result.secondCodes = result.firstCodes;
    {
        QPainter painter(&image);
        pavlune::paintAgreement(painter, image.rect(), result, palette);
    }
    QCOMPARE(lanes(pavlune::kDisagreementColour).size(), 0);
}

void TestAgreementWindow::settingsAreRemembered()
{
    {
        WindowFixture f;
        QVERIFY(f.show());
        AgreementWindow *window = open(f);
        QVERIFY(window);
        // The bounds of the figures, in seconds.
        const auto range = [window](const char *objectName) {
            auto *box = window->findChild<QDoubleSpinBox *>(objectName);
            return QStringLiteral("%1-%2").arg(box->minimum()).arg(box->maximum());
        };
        QCOMPARE(range("spnUnit"), "0.01-60");
        QCOMPARE(range("spnInterval"), "1-3600");
        QCOMPARE(range("spnTolerance"), "0-60");
        // The defaults.
        QCOMPARE(window->findChild<QDoubleSpinBox *>("spnUnit")->value(), 1.0);
        QCOMPARE(window->findChild<QDoubleSpinBox *>("spnInterval")->value(), 10.0);
        QCOMPARE(window->findChild<QDoubleSpinBox *>("spnTolerance")->value(), 2.0);
        // Ctrl+A selects the box's text, the typed text replaces it, and Return commits the value.
        const auto type = [&](const char *objectName, const char *text) {
            auto *box = window->findChild<QDoubleSpinBox *>(objectName);
            f.click(box);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        };
        type("spnUnit", "0.25");
        type("spnInterval", "15");
        type("spnTolerance", "0.5");
        window->close();
        // Not in the program's settings file, whose lines are fixed.
        for (const QString &name : QDir(f.folder()).entryList(QDir::Files)) {
            const QByteArray bytes = f.readFile(name);
            QVERIFY2(!bytes.contains("0.25") && !bytes.contains("Agreement"), qPrintable(name));
        }
    }
    // Read from the redirected user configuration, after the first fixture is gone.
    QSettings settings("Pavlune", "Pavlune");
    QCOMPARE(settings.value("Agreement/unit").toDouble(), 0.25);

    // A new program folder with the same user configuration, so the values can only come from
    // there.
    WindowFixture again;
    QVERIFY(again.show());
    AgreementWindow *window = open(again);
    QVERIFY(window);
    QCOMPARE(window->findChild<QDoubleSpinBox *>("spnUnit")->value(), 0.25);
    QCOMPARE(window->findChild<QDoubleSpinBox *>("spnInterval")->value(), 15.0);
    QCOMPARE(window->findChild<QDoubleSpinBox *>("spnTolerance")->value(), 0.5);
}

void TestAgreementWindow::aNewerSettingSupersedesAnOlder()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.writeFile("first.txt", recordFile(kFirstScript));
    f.writeFile("second.txt", recordFile(kSecondScript));
    AgreementWindow *window = open(f);
    QVERIFY(window);
    QVERIFY(compare(f, window, "first.txt", "second.txt"));
    // 21 units at the default 1 s unit.
    QCOMPARE(window->result()->units, 21);

    // Settings changed one after another while the first change is worked
    // out: only the figures of the last are shown.
    QSignalSpy shown(window, &AgreementWindow::resultShown);
    auto *unit = window->findChild<QDoubleSpinBox *>("spnUnit");
    // Three changes in a row, without waiting for the first to be worked out.
    unit->setValue(0.5);
    unit->setValue(0.1);
    auto *tolerance = window->findChild<QDoubleSpinBox *>("spnTolerance");
    tolerance->setValue(0);
    QVERIFY(QTest::qWaitFor([window] { return !window->isComputing(); }));
    QCOMPARE(shown.size(), 1);
    // 21 s divided into 0.1 s units gives 210.
    QCOMPARE(window->result()->units, 210);
    pavlune::AgreementSettings settings;
    // The spin boxes' 0.1 s unit and 0 s tolerance as AgreementSettings holds them; the interval
    // keeps its default, as it does in the window.
    settings.unit = 10;
    settings.tolerance = 0;
    f.dialogs.answers = {f.path("agreement.csv")};
    f.click(window->findChild<QWidget *>("Export"));
    QCOMPARE(f.readFile("agreement.csv"),
             expectedTable(f.path("first.txt"), f.path("second.txt"), settings));
}

void TestAgreementWindow::aFileThatIsNoRecordShowsItsError()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.writeFile("first.txt", recordFile(kFirstScript));
    // Plain text that is not a record file.
    f.writeFile("notes.txt", "Things to bring\r\nA pen\r\nA watch\r\n");
    AgreementWindow *window = open(f);
    QVERIFY(window);
    // compare still succeeds, since the computing ends even when the file is rejected.
    QVERIFY(compare(f, window, "first.txt", "notes.txt"));
    QVERIFY(!window->result());
    // In the window, naming the file, and no message box.
    auto *status = window->findChild<QLabel *>("lblStatus");
    QVERIFY(status->isVisible());
    QVERIFY2(status->text().contains("notes.txt"), qPrintable(status->text()));
    QCOMPARE(f.dialogs.messages, QStringList{});
    // No key rows are left from any earlier result.
    QCOMPARE(tableRows(window, "tblKeys"), QStringList{});
    QVERIFY(!window->findChild<QPushButton *>("Export")->isEnabled());
    QVERIFY(!window->findChild<QPushButton *>("SavePicture")->isEnabled());

    // A record in its place: the figures come, the error goes.
    f.dialogs.answers = {f.path("first.txt")};
    f.click(window->findChild<QWidget *>("ChooseSecond"));
    QVERIFY(QTest::qWaitFor([window] { return !window->isComputing(); }));
    QVERIFY(window->result());
    QVERIFY(!status->isVisible());
    QCOMPARE(window->findChild<QLabel *>("lblKappa")->text(),
             "Kappa: 1.0000, almost perfect; agreement: 1.0000");
}

// QTEST_MAIN creates the application and runs every private slot, with init before each test.
QTEST_MAIN(TestAgreementWindow)
#include "tst_agreementwindow.moc"
