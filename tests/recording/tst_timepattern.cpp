// SPDX-License-Identifier: MIT
#include "recording/timepattern.h"

#include <QtTest>

using pavlune::TimePattern;

namespace {

// "h [:] mm [ ] AP": each field by its letters, with H and HH for hours of
// 24 (an h without a day period among them), and each text undone of its
// quotes, in brackets.
QString describe(const TimePattern &pattern)
{
    QStringList words;
    // A text part is put in brackets so that its blanks show; a single space reads as "[ ]".
    for (const TimePattern::Part &part : pattern.parts()) {
        const QString text = QString::fromStdString(part.text);
        switch (part.kind) {
        case TimePattern::Part::Kind::Text:
            words << '[' + text + ']';
            break;
        // An h field becomes Hour24 when the pattern has no day period. The data rows show it as H
        // or HH by padding, not as the letter written.
        case TimePattern::Part::Kind::Hour24:
            words << QString(part.padded ? "HH" : "H");
            break;
        // All other fields print the letters they were read from, such as mm, AP or t.
        default:
            words << text;
            break;
        }
    }
    return words.join(' ');
}

} // namespace

class TestTimePattern : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void withSeconds_data();
    void withSeconds();
};

void TestTimePattern::reads_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("parts");
    // The separator is the text between an hour field and a minutes field that follows it. Where
    // none is found, value_or shows "-".
    QTest::addColumn<QString>("separator"); // between hours and minutes; "-" for none
    QTest::addColumn<bool>("upperCase");    // the day period's

    QTest::newRow("24-hour") << "HH:mm:ss"
                             << "HH [:] mm [:] ss"
                             << ":" << true;
    QTest::newRow("12-hour") << "h:mm:ss AP"
                             << "h [:] mm [:] ss [ ] AP"
                             << ":" << true;
    // There is no AP here, so h is read as an hour of 24.
    QTest::newRow("h without a day period: hours of 24") << "h.mm.ss"
                                                         << "H [.] mm [.] ss"
                                                         << "." << true;
    // The lower-case "ap" makes upperCaseDayPeriod false. The separator is taken between hh and
    // mm, not between the day period and the hours.
    QTest::newRow("day period first, in small letters") << "ap hh:mm"
                                                        << "ap [ ] hh [:] mm"
                                                        << ":" << false;
    QTest::newRow("one-letter day period") << "a h:m:s"
                                           << "a [ ] h [:] m [:] s"
                                           << ":" << false;
    // The blanks next to the quotes join the quoted word into one text part, so the separator is "
    // h ".
    QTest::newRow("quoted words") << "HH 'h' mm 'min' ss 's'"
                                  << "HH [ h ] mm [ min ] ss [ s]"
                                  << " h " << true;
    // Two quotes outside quotes give one quote. Inside quotes, "o''clock" reads as o'clock, and
    // the blank before it joins the same part.
    QTest::newRow("two quotes for one, outside quotes and within") << "H''mm 'o''clock'"
                                                                   << "H ['] mm [ o'clock]"
                                                                   << "'" << true;
    // A quote that is never closed takes the rest of the pattern as text.
    QTest::newRow("a quote never closed") << "HH:mm 'Uhr"
                                          << "HH [:] mm [ Uhr]"
                                          << ":" << true;
    // z and B are not fields, so they stay in one text part together with the blanks around them.
    QTest::newRow("letters that are no field") << "HH:mm z B"
                                               << "HH [:] mm [ z B]"
                                               << ":" << true;
    // Unlike z, t is read as a field, the time zone.
    QTest::newRow("a time zone") << "t HH:mm:ss"
                                 << "t [ ] HH [:] mm [:] ss"
                                 << ":" << true;
    QTest::newRow("words of another script")
        << QString::fromUtf8("H時mm分ss秒") << QString::fromUtf8("H [時] mm [分] ss [秒]")
        << QString::fromUtf8("時") << true;
    // With no text between HH and mm, there is no separator.
    QTest::newRow("hours and minutes side by side") << "HHmm"
                                                    << "HH mm"
                                                    << "-" << true;
    // The separator is only looked for after the hours, so minutes before hours give none.
    QTest::newRow("minutes before hours") << "mm:HH"
                                          << "mm [:] HH"
                                          << "-" << true;
    QTest::newRow("empty") << ""
                           << ""
                           << "-" << true;
}

void TestTimePattern::reads()
{
    QFETCH(QString, pattern);
    QFETCH(QString, parts);
    QFETCH(QString, separator);
    QFETCH(bool, upperCase);
    const TimePattern read(pattern.toStdString());
    QCOMPARE(describe(read), parts);
    // spelling gives back the pattern exactly as written, quotes included, not the parts rebuilt.
    QCOMPARE(QString::fromStdString(read.spelling()), pattern);
    QCOMPARE(QString::fromStdString(read.hourMinuteSeparator().value_or("-")), separator);
    QCOMPARE(read.upperCaseDayPeriod(), upperCase);
}

void TestTimePattern::withSeconds_data()
{
    QTest::addColumn<QString>("shortPattern");
    QTest::addColumn<QString>("longPattern");
    QTest::addColumn<QString>("pattern");

    // Here the seconds follow the short pattern's minutes, joined by its own separator, and the
    // long pattern's time zone is dropped.
    QTest::newRow("seconds after the minutes") << "HH:mm"
                                               << "HH:mm:ss t"
                                               << "HH:mm:ss";
    QTest::newRow("before the day period") << "h:mm AP"
                                           << "h:mm:ss AP t"
                                           << "h:mm:ss AP";
    QTest::newRow("after it") << "AP h:mm"
                              << "AP h:mm:ss t"
                              << "AP h:mm:ss";
    // The seconds are padded as the short pattern's minutes are, so m gives s.
    QTest::newRow("unpadded as the minutes are") << "H:m"
                                                 << "HH:mm:ss t"
                                                 << "H:m:s";
    // The short pattern's "." is used, not the long pattern's ":".
    QTest::newRow("the short one's own separator") << "H.mm"
                                                   << "H:mm:ss t"
                                                   << "H.mm.ss";
    QTest::newRow("a no-break blank between") << "HH\u00A0mm"
                                              << "HH:mm:ss t"
                                              << "HH\u00A0mm\u00A0ss";
    QTest::newRow("the short one has seconds") << "HH:mm:ss"
                                               << "HH:mm:ss t"
                                               << "HH:mm:ss";
    // When the short pattern has quoted words between its fields, the long pattern is taken as it
    // stands, less its time zone.
    QTest::newRow("words between: the long one, less its zone") << "HH 'h' mm"
                                                                << "HH 'h' mm 'min' ss 's' t"
                                                                << "HH 'h' mm 'min' ss 's'";
    // The zone in round brackets goes with its brackets and the blank before it.
    QTest::newRow("words of another script between")
        << QString::fromUtf8("H '시' mm") << QString::fromUtf8("H시 m분 s초 (t)")
        << QString::fromUtf8("H시 m분 s초");
    // When the zone comes first, it goes together with the blank after it.
    QTest::newRow("the zone first") << "H 'h' mm"
                                    << "t HH:mm:ss"
                                    << "HH:mm:ss";
    QTest::newRow("the zone in brackets") << "APh 'u' mm"
                                          << "APh:mm:ss [t]"
                                          << "APh:mm:ss";
    // Text after the zone stays, with a single blank before it.
    QTest::newRow("text after the zone stays") << "H 'h' mm"
                                               << "HH.mm.ss t 'Uhr'"
                                               << "HH.mm.ss 'Uhr'";
    // A short pattern with no separator gives the long pattern less its zone.
    QTest::newRow("hours and minutes side by side") << "HHmm"
                                                    << "HH:mm:ss t"
                                                    << "HH:mm:ss";
    // The short pattern is trimmed first, so "HH:mm" is extended as usual.
    QTest::newRow("blanks at the ends go") << " HH:mm "
                                           << "HH:mm:ss t"
                                           << "HH:mm:ss";
}

void TestTimePattern::withSeconds()
{
    QFETCH(QString, shortPattern);
    QFETCH(QString, longPattern);
    QFETCH(QString, pattern);
    const TimePattern chosen =
        TimePattern::withSeconds(shortPattern.toStdString(), longPattern.toStdString());
    QCOMPARE(QString::fromStdString(chosen.spelling()), pattern);
    // The chosen pattern must read into the same parts as its own spelling does.
    QCOMPARE(describe(chosen), describe(TimePattern(pattern.toStdString())));
}

QTEST_APPLESS_MAIN(TestTimePattern)
#include "tst_timepattern.moc"
