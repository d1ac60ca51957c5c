// SPDX-License-Identifier: MIT
// Where the Summary window opens: beside the main window wherever the screen
// has room, narrowed where only that makes room, else covering the least of
// it; whole on the main window's screen. The program runs at a scale factor of
// 2 on two screens, 2560x1440 and 1920x1080 physical pixels, whose window
// frames are a physical pixel thinner than a logical one.
#include "support/windowfixture.h"

#include "windows/summarywindow.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using pavlune::SummaryWindow;

class TestSummaryPlacement : public QObject
{
    Q_OBJECT

private slots:
    void frameBeside_data();
    void frameBeside();
    void opensBesideTheMainWindow_data();
    void opensBesideTheMainWindow();
};

void TestSummaryPlacement::frameBeside_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("leastFrame");
    QTest::addColumn<QRect>("expected");

    // A 1920x1080 screen with a panel at its foot, at scale 1.
    const QRect wide(0, 0, 1920, 1040);
    const QSize frame(602, 517);
    const QSize least(204, 204);
    QTest::newRow("room on the right")
        << wide << QRect(0, 40, 837, 470) << frame << least << QRect(837, 40, 602, 517);
    QTest::newRow("room on both sides: the right")
        << QRect(0, 0, 2560, 1400) << QRect(800, 40, 837, 470) << frame << least
        << QRect(1637, 40, 602, 517);
    QTest::newRow("room only on the left")
        << wide << QRect(1083, 40, 837, 470) << frame << least << QRect(481, 40, 602, 517);
    QTest::newRow("level with the main window, but on the screen")
        << wide << QRect(0, 800, 837, 240) << frame << least << QRect(837, 523, 602, 517);
    QTest::newRow("taller than the screen: as tall as it")
        << wide << QRect(0, 40, 837, 470) << QSize(602, 1400) << least << QRect(837, 0, 602, 1040);

    // 2560x1440 physical pixels at scale 2: 1280x720, the main window
    // centred. Only a narrower window fits, on the side with more room.
    const QRect scaled(0, 0, 1280, 720);
    QTest::newRow("scale 2, room only when narrowed: the right")
        << scaled << QRect(221, 130, 837, 470) << frame << least << QRect(1058, 130, 222, 517);
    QTest::newRow("scale 2, room only when narrowed: the left")
        << scaled << QRect(222, 130, 837, 470) << frame << least << QRect(0, 130, 222, 517);
    // A second screen right of it, 1920x1080 physical pixels: 960x540.
    // Neither side has room: against the edge of the side with more.
    const QRect second(2560, 0, 960, 540);
    QTest::newRow("scale 2, no room: the right edge")
        << second << QRect(2621, 20, 837, 470) << frame << least << QRect(2918, 20, 602, 517);
    QTest::newRow("scale 2, no room: the left edge")
        << second << QRect(2623, 20, 837, 470) << frame << least << QRect(2560, 20, 602, 517);
    QTest::newRow("scale 2, no room, moved up onto the screen")
        << second << QRect(2621, 60, 837, 470) << frame << least << QRect(2918, 23, 602, 517);
    QTest::newRow("no room, wider than the screen: its left edge on it")
        << second << QRect(2560, 0, 960, 540) << QSize(1200, 300) << QSize(1000, 200)
        << QRect(2560, 0, 1000, 300);
}

void TestSummaryPlacement::frameBeside()
{
    QFETCH(QRect, available);
    QFETCH(QRect, mainFrame);
    QFETCH(QSize, frame);
    QFETCH(QSize, leastFrame);
    QFETCH(QRect, expected);
    QCOMPARE(pavlune::frameBeside(mainFrame, frame, leastFrame, available), expected);
}

void TestSummaryPlacement::opensBesideTheMainWindow_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Qt::Alignment>("mainPlace"); // on its screen
    QTest::addColumn<bool>("beside");             // else it covers the least it can

    QTest::newRow("2560x1440, the main window on the left")
        << "2560x1440" << Qt::Alignment(Qt::AlignLeft) << true;
    QTest::newRow("2560x1440, the main window on the right")
        << "2560x1440" << Qt::Alignment(Qt::AlignRight) << true;
    QTest::newRow("2560x1440, the main window centred")
        << "2560x1440" << Qt::Alignment(Qt::AlignHCenter) << true;
    QTest::newRow("1920x1080, the main window on the left")
        << "1920x1080" << Qt::Alignment(Qt::AlignLeft) << false;
    QTest::newRow("1920x1080, the main window on the right")
        << "1920x1080" << Qt::Alignment(Qt::AlignRight) << false;
}

void TestSummaryPlacement::opensBesideTheMainWindow()
{
    QFETCH(QString, screen);
    QFETCH(Qt::Alignment, mainPlace);
    QFETCH(bool, beside);
    QScreen *mainScreen = nullptr;
    for (QScreen *candidate : QGuiApplication::screens()) {
        if (candidate->name() == screen)
            mainScreen = candidate;
    }
    QVERIFY(mainScreen);
    const QRect available = mainScreen->availableGeometry();

    WindowFixture f;
    QVERIFY(f.show());
    pavlune::RoradeVavez &main = f.window();
    const QSize mainSize = main.frameGeometry().size();
    QPoint place(available.left(), available.top() + 20);
    if (mainPlace & Qt::AlignRight)
        place.setX(available.right() + 1 - mainSize.width());
    else if (mainPlace & Qt::AlignHCenter)
        place.setX(available.left() + (available.width() - mainSize.width()) / 2);
    main.move(place);
    QTRY_COMPARE(main.frameGeometry().topLeft(), place);
    QCOMPARE(main.screen(), mainScreen);

    f.clickMenu("mnuSummary");
    SummaryWindow *summary = main.summaryWindow();
    QVERIFY(summary && QTest::qWaitForWindowExposed(summary));
    const QRect mainFrame = main.frameGeometry();
    const QRect summaryFrame = summary->frameGeometry();
    // The frame goes where it was meant to, not the window inside it.
    QVERIFY(summaryFrame != summary->geometry());
    QVERIFY2(available.contains(summaryFrame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(summaryFrame.x())
                                                              .arg(summaryFrame.y())
                                                              .arg(summaryFrame.width())
                                                              .arg(summaryFrame.height())));
    QCOMPARE(summaryFrame.top(), mainFrame.top());
    QCOMPARE(summaryFrame.intersects(mainFrame), !beside);
    if (beside) {
        // Right against the main window, on the side with more room.
        const bool right =
            available.right() - mainFrame.right() >= mainFrame.left() - available.left();
        QCOMPARE(right ? summaryFrame.left() : summaryFrame.right() + 1,
                 right ? mainFrame.right() + 1 : mainFrame.left());
    } else {
        // Against the screen's edge on the side with more room.
        if (mainPlace & Qt::AlignLeft)
            QCOMPARE(summaryFrame.right(), available.right());
        else
            QCOMPARE(summaryFrame.left(), available.left());
    }
}

int main(int argc, char *argv[])
{
    QTemporaryDir folder;
    const QString screens = folder.filePath(QStringLiteral("screens.json"));
    QFile file(screens);
    if (!file.open(QIODevice::WriteOnly) || file.write(R"({"screens": [
            {"name": "2560x1440", "x": 0, "y": 0, "width": 2560, "height": 1440,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "1920x1080", "x": 2560, "y": 0, "width": 1920, "height": 1080,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestSummaryPlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_summaryplacement.moc"
