// SPDX-License-Identifier: MIT
// The time of day in the locale's own form with seconds: the stamps of one
// afternoon and one morning instant in the locales of a table.
#include "files/timeform.h"
#include "recording/clock.h"
#include "recording/timepattern.h"

#include <QLocale>
#include <QtTest>

namespace {

// "h [:] mm [:] ss [ ] AP": each field by its letters, with H and HH for hours
// of 24, and each text undone of its quotes, in brackets.
QString describe(const pavlune::TimePattern &pattern)
{
    // Builds one word per part of the pattern, in the pattern's order.
    QStringList words;
    for (const pavlune::TimePattern::Part &part : pattern.parts()) {
        const QString text = QString::fromStdString(part.text);
        // Text parts go in brackets so their spaces stay visible in the joined result; fr_CA, for
        // example, gives "[ h ]" and "[ min ]".
        if (part.kind == pavlune::TimePattern::Part::Kind::Text)
            words << '[' + text + ']';
        else if (part.kind == pavlune::TimePattern::Part::Kind::Hour24)
            words << QString(part.padded ? "HH" : "H");
        else
            words << text;
    }
    // Words are joined by single spaces, so any space inside a bracketed text belongs to the
    // pattern and not to the join.
    return words.join(' ');
}

} // namespace

// QtTest runs each test slot once for every row that its matching _data slot adds, and QFETCH
// reads that row's columns by name.
class TestTimeForm : public QObject
{
    Q_OBJECT

private slots:
    void timeForm_data();
    void timeForm();
    void patternsOfLocales_data();
    void patternsOfLocales();
};

// Each stamp is the locale's time with seconds, then a full stop and two digits of hundredths. In
// en_US, for example, that gives "2:35:07 PM.45".
void TestTimeForm::timeForm_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("afternoon"); // the stamp of 14:35:07.45
    QTest::addColumn<QString>("morning");   // the stamp of 09:05:03.00
    // The text the form keeps between the hours and the minutes. This is " h " for fr_CA, where
    // words stand between the fields.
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
    QTest::newRow("ar_EG, day period after")
        << "ar_EG" << QString::fromUtf8("2:35:07 م.45") << QString::fromUtf8("9:05:03 ص.00") << ":";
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
    // The form is built from the QLocale alone; only keyStamp's use of it is checked below.
    const pavlune::TimeForm form = pavlune::timeFormFor(QLocale(locale));
    pavlune::SystemClock clock;
    const pavlune::TimeTexts texts(clock, form);
    pavlune::LocalReading reading;
    // (14*3600 + 35*60 + 7)*1000 + 450 = 52507450 ms past midnight. The 450 ms shows as the
    // hundredths ".45".
    reading.msecsSinceMidnight = (14 * 3600 + 35 * 60 + 7) * 1000 + 450;
    QCOMPARE(QString::fromStdString(texts.keyStamp(reading)), afternoon);
    // 9:05:03 = 32703000 ms with no fraction, so the stamp ends ".00". It also shows whether the
    // locale pads a one-digit hour: "09" in C, en_GB, de_DE and fr_FR, but "9" in en_US, ja_JP and
    // fi_FI.
    reading.msecsSinceMidnight = (9 * 3600 + 5 * 60 + 3) * 1000;
    QCOMPARE(QString::fromStdString(texts.keyStamp(reading)), morning);
    QCOMPARE(QString::fromStdString(form.timeSeparator), timeSeparator);
}

void TestTimeForm::patternsOfLocales_data()
{
    // The patterns as QLocale gives them, read by the one reader of patterns:
    // the short one with seconds put in, or the long one less its time zone
    // where words stand between the hours and the minutes.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shortPattern");
    QTest::addColumn<QString>("longPattern");
    QTest::addColumn<QString>("parts"); // of the pattern the stamps take

    // The short pattern has no seconds, so ss goes in after mm with the same ":" separator. The
    // day period keeps its place, after its bracketed space.
    QTest::newRow("en_US") << "en_US"
                           << "h:mm AP"
                           << "h:mm:ss AP t"
                           << "h [:] mm [:] ss [ ] AP";
    QTest::newRow("de_DE") << "de_DE"
                           << "HH:mm"
                           << "HH:mm:ss t"
                           << "HH [:] mm [:] ss";
    // The short pattern has words between the hours and the minutes, so the long one is read
    // instead with its trailing " t" left out. The text after ss, "[ s]", is kept.
    QTest::newRow("fr_CA") << "fr_CA"
                           << "HH 'h' mm"
                           << "HH 'h' mm 'min' ss 's' t"
                           << "HH [ h ] mm [ min ] ss [ s]";
    QTest::newRow("ja_JP") << "ja_JP"
                           << "H:mm" << QString::fromUtf8("H時mm分ss秒 t") << "H [:] mm [:] ss";
    QTest::newRow("ko_KR") << "ko_KR"
                           << "AP h:mm" << QString::fromUtf8("AP h시 m분 s초 t")
                           << "AP [ ] h [:] mm [:] ss";
    QTest::newRow("ar_EG") << "ar_EG"
                           << "h:mm AP"
                           << "h:mm:ss AP t"
                           << "h [:] mm [:] ss [ ] AP";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "HH:mm"
                           << "t HH:mm:ss"
                           << "HH [:] mm [:] ss";
    QTest::newRow("fi_FI") << "fi_FI"
                           << "H.mm"
                           << "H.mm.ss t"
                           << "H [.] mm [.] ss";
    // Seconds go in after the minutes and before the trailing quoted text. That text's quotes are
    // removed and it keeps its leading space.
    QTest::newRow("bg_BG") << "bg_BG" << QString::fromUtf8("H:mm 'ч'.")
                           << QString::fromUtf8("H:mm:ss 'ч'. t")
                           << QString::fromUtf8("H [:] mm [:] ss [ ч.]");
    QTest::newRow("th_TH") << "th_TH"
                           << "HH:mm" << QString::fromUtf8("H นาฬิกา mm นาที ss วินาที t")
                           << "HH [:] mm [:] ss";
    QTest::newRow("es_ES") << "es_ES"
                           << "H:mm"
                           << "H:mm:ss (t)"
                           << "H [:] mm [:] ss";
    // Here too words stand between the hours and the minutes, so the long pattern is read. Its
    // words of that script become text parts, and the ":" before ss comes from the long pattern
    // itself.
    QTest::newRow("dz_BT, words of its script between")
        << "dz_BT" << QString::fromUtf8("ཆུ་ཚོད་ h སྐར་མ་ mm AP")
        << QString::fromUtf8("ཆུ་ཚོད་ h སྐར་མ་ mm:ss AP t")
        << QString::fromUtf8("[ཆུ་ཚོད་ ] h [ སྐར་མ་ ] mm [:] ss [ ] AP");
}

void TestTimeForm::patternsOfLocales()
{
    QFETCH(QString, locale);
    QFETCH(QString, shortPattern);
    QFETCH(QString, longPattern);
    QFETCH(QString, parts);
    const QLocale qtLocale(locale);
    // The locale data is checked first, so a change in what QLocale returns fails here rather than
    // showing up as a wrong reading below.
    QCOMPARE(qtLocale.timeFormat(QLocale::ShortFormat), shortPattern);
    QCOMPARE(qtLocale.timeFormat(QLocale::LongFormat), longPattern);
    // The reader is given both patterns as std::string and chooses between them itself.
    const pavlune::TimePattern chosen =
        pavlune::TimePattern::withSeconds(shortPattern.toStdString(), longPattern.toStdString());
    QCOMPARE(describe(chosen), parts);
    // The locale's form takes that pattern.
    QCOMPARE(QString::fromStdString(pavlune::timeFormFor(qtLocale).timePattern),
             QString::fromStdString(chosen.spelling()));
}

// Runs the tests with a QCoreApplication, with no GUI. QLocale needs nothing more than that.
QTEST_GUILESS_MAIN(TestTimeForm)
#include "tst_timeform.moc"
