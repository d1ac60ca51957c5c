// SPDX-License-Identifier: MIT
#include "common/fakeclock.h"
#include "recording/moment.h"
#include "recording/timetexts.h"

#include <QtTest>

using pavlune::TimeForm;
using pavlune::TimeTexts;

namespace {

// The day period texts default to AM and PM. TimeTexts writes them where the pattern has AP or a,
// as the rows with Korean and Chinese periods show.
TimeForm formOf(const char *pattern, const char *am = "AM", const char *pm = "PM")
{
    TimeForm form;
    form.timePattern = pattern;
    form.amText = am;
    form.pmText = pm;
    return form;
}

TimeForm twelveHourForm()
{
    return formOf("h:mm:ss AP");
}

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// The declaration lets TimeForm be a QTest column and a QFETCH type.
Q_DECLARE_METATYPE(TimeForm)

class TestTimeTexts : public QObject
{
    Q_OBJECT

private slots:
    void stampReading_data();
    void stampReading();
    void stampsOfAnotherForm_data();
    void stampsOfAnotherForm();
    void hundredths_data();
    void hundredths();
    void recordFileId_data();
    void recordFileId();
    void saveTimeText_data();
    void saveTimeText();
    void clockTexts_data();
    void clockTexts();
};

void TestTimeTexts::stampReading_data()
{
    QTest::addColumn<TimeForm>("form");
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<QString>("keyStamp");

    // 14:35:07 is 52507000 ms.
    const qint64 afternoon = (14 * 3600 + 35 * 60 + 7) * 1000LL;
    // A default TimeForm writes HH:mm:ss. The hundredths are always added at the end as ".hh",
    // even after a day period or words.
    QTest::newRow("24-hour") << TimeForm{} << afternoon + 450 << "14:35:07.45";
    QTest::newRow("5.2 s after midnight") << TimeForm{} << 5200LL << "00:00:05.20";
    QTest::newRow("0.05 s") << TimeForm{} << 50LL << "00:00:00.05";
    QTest::newRow("midnight") << TimeForm{} << 0LL << "00:00:00.00";
    QTest::newRow("last hundredth of the day") << TimeForm{} << 86399999LL << "23:59:59.99";
    // 999 ms gives .99, since the milliseconds are divided by ten and never rounded.
    QTest::newRow("hundredths truncated, never rounded up")
        << TimeForm{} << afternoon + 999 << "14:35:07.99";
    QTest::newRow("12-hour afternoon") << twelveHourForm() << afternoon + 450 << "2:35:07 PM.45";
    // On a 12-hour clock the hour after midnight is 12 AM, and noon is 12 PM.
    QTest::newRow("12-hour just after midnight") << twelveHourForm() << 3000LL << "12:00:03 AM.00";
    QTest::newRow("12-hour noon") << twelveHourForm() << 12 * 3600 * 1000LL << "12:00:00 PM.00";
    QTest::newRow("24-hour without leading zero")
        << formOf("H:mm:ss") << (9 * 3600 + 5 * 60 + 3) * 1000LL + 10 << "9:05:03.01";
    QTest::newRow("h without a day period counts to 24")
        << formOf("h.mm.ss") << afternoon + 450 << "14.35.07.45";
    QTest::newRow("day period first") << formOf("AP h:mm:ss", "오전", "오후") << afternoon + 450
                                      << QString::fromUtf8("오후 2:35:07.45");
    QTest::newRow("morning, day period first, padded")
        << formOf("a hh:mm:ss", "上午", "下午") << (9 * 3600 + 5 * 60 + 3) * 1000LL
        << QString::fromUtf8("上午 09:05:03.00");
    QTest::newRow("quoted words") << formOf("HH 'h' mm 'min' ss 's'") << afternoon + 450
                                  << "14 h 35 min 07 s.45";
    // This pattern has no seconds. Its stamp still gets ".00", and the read-back check below is
    // skipped.
    QTest::newRow("letters that are no field, and a quote")
        << formOf("H''m z") << afternoon << "14'35 z.00";
}

void TestTimeTexts::stampReading()
{
    QFETCH(TimeForm, form);
    QFETCH(qint64, msecs);
    QFETCH(QString, keyStamp);

    FakeClock clock;
    clock.reading.msecsSinceMidnight = msecs;
    TimeTexts texts(clock, form);
    // A stamp is read back only where the pattern shows seconds. msecs / 10 truncates, as the
    // stamp did, so 450 ms reads back as 45.
    QCOMPARE(q(texts.keyStamp(clock.now())), keyStamp);
    // A restored row's stamp reads back to its hundredths, where it shows the seconds.
    if (form.timePattern.find('s') != std::string::npos)
        QCOMPARE(texts.hundredthsOfStamp(keyStamp.toStdString()),
                 std::optional<std::int64_t>(msecs / 10));
}

void TestTimeTexts::stampsOfAnotherForm_data()
{
    QTest::addColumn<TimeForm>("form");
    QTest::addColumn<QString>("stamp");

    QTest::newRow("empty") << TimeForm{} << "";
    QTest::newRow("no hundredths") << TimeForm{} << "14:35:07";
    // A stamp is read back only with exactly two digits of hundredths.
    QTest::newRow("one digit of hundredths") << TimeForm{} << "14:35:07.4";
    QTest::newRow("a letter in the hundredths") << TimeForm{} << "14:35:07.4x";
    // A stamp with a day period does not fit the 24-hour default form.
    QTest::newRow("text after the stamp") << TimeForm{} << "14:35:07 PM.45";
    QTest::newRow("no hour 25") << TimeForm{} << "25:00:00.00";
    QTest::newRow("no minute 60") << TimeForm{} << "14:60:00.00";
    QTest::newRow("unpadded where padded") << TimeForm{} << "14:5:07.45";
    QTest::newRow("a 24-hour stamp in a 12-hour form") << twelveHourForm() << "14:35:07.45";
    QTest::newRow("no hour 0 on a 12-hour clock") << twelveHourForm() << "0:35:07 PM.45";
    // A day period other than the form's own text fails, even though it means the same.
    QTest::newRow("another day period") << twelveHourForm() << "2:35:07 p.m..45";
}

void TestTimeTexts::stampsOfAnotherForm()
{
    QFETCH(TimeForm, form);
    QFETCH(QString, stamp);
    FakeClock clock;
    const TimeTexts texts(clock, form);
    // Each of these gives nullopt, not part of a time.
    QCOMPARE(texts.hundredthsOfStamp(stamp.toStdString()), std::nullopt);
}

void TestTimeTexts::hundredths_data()
{
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<qint64>("hundredths");
    // 52507459 ms / 10 = 5250745 hundredths. The last millisecond is cut off.
    QTest::newRow("afternoon") << (14 * 3600 + 35 * 60 + 7) * 1000LL + 459 << 5250745LL;
    QTest::newRow("5.2 s") << 5200LL << 520LL;
    QTest::newRow("0.05 s") << 50LL << 5LL;
}

void TestTimeTexts::hundredths()
{
    QFETCH(qint64, msecs);
    QFETCH(qint64, hundredths);
    QCOMPARE(TimeTexts::hundredthsOf(pavlune::LocalReading{2013, 1, 16, msecs}), hundredths);
}

void TestTimeTexts::recordFileId_data()
{
    QTest::addColumn<TimeForm>("form");
    QTest::addColumn<int>("year");
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<QString>("id");
    const qint64 afternoon = (14 * 3600 + 35 * 60 + 7) * 1000LL;
    // The id is two-digit year, month, day, hour, minute and second. 2013 gives 13, the fake
    // clock's date gives 0116, and 14:35:07 gives 143507.
    QTest::newRow("24-hour") << TimeForm{} << 2013 << afternoon << "130116143507";
    // The form does not change the id: the hours stay 24-hour and the 990 ms are dropped.
    QTest::newRow("12-hour locale still 24-hour id")
        << twelveHourForm() << 2013 << afternoon + 990 << "130116143507";
    // 3723000 ms is 1:02:03, so the id ends in 010203.
    QTest::newRow("morning, year 2000") << TimeForm{} << 2000 << 3723000LL << "000116010203";
}

void TestTimeTexts::recordFileId()
{
    QFETCH(TimeForm, form);
    QFETCH(int, year);
    QFETCH(qint64, msecs);
    QFETCH(QString, id);
    FakeClock clock;
    clock.reading.year = year;
    clock.reading.msecsSinceMidnight = msecs;
    TimeTexts texts(clock, form);
    QCOMPARE(q(texts.recordFileId()), id);
}

void TestTimeTexts::saveTimeText_data()
{
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<QString>("text");
    // saveTimeText writes two-digit 12-hour hours and minutes with AM or PM. 14:35 gives 02:35 PM,
    // and 00:05 gives 12:05 AM.
    QTest::newRow("afternoon") << (14 * 3600 + 35 * 60 + 7) * 1000LL << "02:35 PM";
    QTest::newRow("just after midnight") << 5 * 60 * 1000LL << "12:05 AM";
    QTest::newRow("noon") << 12 * 3600 * 1000LL << "12:00 PM";
    QTest::newRow("morning") << (9 * 3600 + 59 * 60) * 1000LL << "09:59 AM";
}

void TestTimeTexts::saveTimeText()
{
    QFETCH(qint64, msecs);
    QFETCH(QString, text);
    FakeClock clock;
    clock.reading.msecsSinceMidnight = msecs;
    // These TimeTexts are made without a TimeForm.
    TimeTexts texts(clock);
    QCOMPARE(q(texts.saveTimeText()), text);
}

void TestTimeTexts::clockTexts_data()
{
    QTest::addColumn<qint64>("hundredths"); // since midnight
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("hundredthsText");

    QTest::newRow("midnight") << 0LL << "00:00"
                              << "00:00:00"
                              << "00:00:00.00";
    QTest::newRow("afternoon") << 5250745LL << "14:35"
                               << "14:35:07"
                               << "14:35:07.45";
    // 5255999 hundredths is 14 h, 35 min and 59.99 s. The minutes text stays 14:35, since it cuts
    // off and does not round up.
    QTest::newRow("cut off, never rounded up") << 5255999LL << "14:35"
                                               << "14:35:59"
                                               << "14:35:59.99";
    // 32703 hundredths is 5 min and 27.03 s.
    QTest::newRow("morning, padded") << 32703LL << "00:05"
                                     << "00:05:27"
                                     << "00:05:27.03";
    // The last hundredth before kHundredthsPerDay writes 23:59:59.99, never 24:00.
    QTest::newRow("the last hundredth of the day")
        << qint64(pavlune::kHundredthsPerDay - 1) << "23:59"
        << "23:59:59"
        << "23:59:59.99";
}

void TestTimeTexts::clockTexts()
{
    QFETCH(qint64, hundredths);
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(QString, hundredthsText);
    // The same count of hundredths is written at all three levels of detail, each cutting off what
    // it does not show.
    QCOMPARE(q(pavlune::clockText(hundredths, pavlune::ClockDetail::Minutes)), minutes);
    QCOMPARE(q(pavlune::clockText(hundredths, pavlune::ClockDetail::Seconds)), seconds);
    QCOMPARE(q(pavlune::clockText(hundredths, pavlune::ClockDetail::Hundredths)), hundredthsText);
}

// These tests need no application object, so the appless main is enough.
QTEST_APPLESS_MAIN(TestTimeTexts)
#include "tst_timetexts.moc"
