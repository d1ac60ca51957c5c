// SPDX-License-Identifier: MIT
// The time of day in the locale's own form with seconds: the stamps of one
// afternoon and one morning instant in the locales of a table.
#include "files/timeform.h"
#include "recording/clock.h"

#include <QLocale>
#include <QtTest>

class TestTimeForm : public QObject
{
    Q_OBJECT

private slots:
    void timeForm_data();
    void timeForm();
};

void TestTimeForm::timeForm_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("afternoon"); // the stamp of 14:35:07.45
    QTest::addColumn<QString>("morning");   // the stamp of 09:05:03.00
    QTest::addColumn<QString>("timeSeparator");

    QTest::newRow("C") << "C"
                       << "14:35:07.45"
                       << "09:05:03.00"
                       << ":";
    QTest::newRow("en_US") << "en_US"
                           << "2:35:07 PM.45"
                           << "9:05:03 AM.00"
                           << ":";
    QTest::newRow("en_GB") << "en_GB"
                           << "14:35:07.45"
                           << "09:05:03.00"
                           << ":";
    QTest::newRow("de_DE") << "de_DE"
                           << "14:35:07.45"
                           << "09:05:03.00"
                           << ":";
    QTest::newRow("fr_FR") << "fr_FR"
                           << "14:35:07.45"
                           << "09:05:03.00"
                           << ":";
    QTest::newRow("fr_CA, words between") << "fr_CA"
                                          << "14 h 35 min 07 s.45"
                                          << "09 h 05 min 03 s.00"
                                          << " h ";
    QTest::newRow("ko_KR, day period first") << "ko_KR" << QString::fromUtf8("오후 2:35:07.45")
                                             << QString::fromUtf8("오전 9:05:03.00") << ":";
    QTest::newRow("ja_JP") << "ja_JP"
                           << "14:35:07.45"
                           << "9:05:03.00"
                           << ":";
    QTest::newRow("fi_FI, full stops") << "fi_FI"
                                       << "14.35.07.45"
                                       << "9.05.03.00"
                                       << ".";
}

void TestTimeForm::timeForm()
{
    QFETCH(QString, locale);
    QFETCH(QString, afternoon);
    QFETCH(QString, morning);
    QFETCH(QString, timeSeparator);
    const pavlune::TimeForm form = pavlune::timeFormFor(QLocale(locale));
    pavlune::SystemClock clock;
    const pavlune::TimeTexts texts(clock, form);
    pavlune::LocalReading reading;
    reading.msecsSinceMidnight = (14 * 3600 + 35 * 60 + 7) * 1000 + 450;
    QCOMPARE(QString::fromStdString(texts.keyStamp(reading)), afternoon);
    reading.msecsSinceMidnight = (9 * 3600 + 5 * 60 + 3) * 1000;
    QCOMPARE(QString::fromStdString(texts.keyStamp(reading)), morning);
    QCOMPARE(QString::fromStdString(form.timeSeparator), timeSeparator);
}

QTEST_GUILESS_MAIN(TestTimeForm)
#include "tst_timeform.moc"
