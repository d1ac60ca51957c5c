// SPDX-License-Identifier: MIT
#include "recording/recordrow.h"

#include <QtTest>

using pavlune::RecordRow;

namespace {

// What a row reads as: "0 [14:35:07.45] on 0 Looks at door" (the key, the
// stamp, the edge, the TimeDiff or - and the action), or "none".
QString readingOf(const QByteArray &row)
{
    // read returns no value when the bytes are not a key row.
    const std::optional<RecordRow> fields =
        RecordRow::read(std::string_view(row.constData(), std::size_t(row.size())));
    if (!fields)
        return QStringLiteral("none");
    const auto text = [](std::string_view part) {
        return QString::fromUtf8(part.data(), qsizetype(part.size()));
    };
    // The TimeDiff shows as - when the row has none.
    return QStringLiteral("%1 [%2] %3 %4 %5")
        .arg(fields->keyIndex)
        .arg(text(fields->stamp), fields->on ? "on" : "off",
             fields->timeDiff ? QString::number(*fields->timeDiff) : "-", text(fields->action));
}

} // namespace

class TestRecordRow : public QObject
{
    Q_OBJECT

private slots:
    void readsRecordRows_data();
    void readsRecordRows();
    void readsDamagedRows_data();
    void readsDamagedRows();
    void writtenRowsReadBack_data();
    void writtenRowsReadBack();
};

void TestRecordRow::readsRecordRows_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("read");

    // The key letter becomes its index from A: A reads as 0, and Z below reads as 25.
    QTest::newRow("ON row") << QByteArray("A/14:35:07.45\t14:35:07.45\t0\tON\tLooks at door")
                            << "0 [14:35:07.45] on 0 Looks at door";
    // The stamp is kept as it is written, with no attempt to parse a time out of it.
    QTest::newRow("OFF row") << QByteArray("Z/2:35:07 PM.80\t2:35:07 PM.80\t35\tOFF\tEats")
                             << "25 [2:35:07 PM.80] off 35 Eats";
    // An empty TimeDiff reads as none, and an empty action as an empty string.
    QTest::newRow("OFF row without a TimeDiff")
        << QByteArray("B/x.00\tx.00\t\tOFF\t") << "1 [x.00] off - ";
    // The action is everything after the fourth tab, including any tabs inside it.
    QTest::newRow("a tab in the action")
        << QByteArray("C/1.00\t1.00\t7\tOFF\ta\tb") << "2 [1.00] off 7 a\tb";
    QTest::newRow("the header") << QByteArray(RecordRow::kHeader.data()) << "none";
    // The edge must be ON or OFF exactly.
    QTest::newRow("another edge word") << QByteArray("A/1.00\t1.00\t0\tUP\t") << "none";
    QTest::newRow("a lower-case key") << QByteArray("a/1.00\t1.00\t0\tON\t") << "none";
    QTest::newRow("too few fields") << QByteArray("A/1.00\t1.00") << "none";
    QTest::newRow("empty") << QByteArray() << "none";
}

void TestRecordRow::readsRecordRows()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, read);
    QCOMPARE(readingOf(row), read);
}

void TestRecordRow::readsDamagedRows_data()
{
    // A damaged row is no row, or reads as far as it goes; it never reads as
    // another key or edge. Which torn rows are left out is the journal's
    // business: it knows a row by its line end.
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("read");

    // Byte offsets: the first stamp covers 2 to 12, the second 14 to 24, TimeDiff 26 to 27, OFF 29
    // to 31, and the action starts at 33.
    const QByteArray whole("E/14:35:07.45\t14:35:07.45\t35\tOFF\tEats");
    QTest::newRow("torn in the stamp") << whole.left(8) << "none";
    QTest::newRow("torn in the second stamp") << whole.left(18) << "none";
    // 27 bytes end after the "3" of the TimeDiff with no tab after it, so the row does not read.
    QTest::newRow("torn in the TimeDiff") << whole.left(27) << "none";
    QTest::newRow("torn in the edge") << whole.left(31) << "none";
    // 32 bytes end right after OFF with no tab; the row still reads, with an empty action.
    QTest::newRow("torn after the edge: no action") << whole.left(32) << "4 [14:35:07.45] off 35 ";
    QTest::newRow("torn in the action: the action so far")
        << whole.left(35) << "4 [14:35:07.45] off 35 Ea";
    // read keeps the raw byte, and it is QString::fromUtf8 in readingOf that shows it as the
    // replacement character.
    QTest::newRow("a bad byte in the action")
        << QByteArray("E/14:35:07.45\t14:35:07.45\t0\tON\tE\xff"
                      "ts")
        << QStringLiteral("4 [14:35:07.45] on 0 E%1ts").arg(QChar(QChar::ReplacementCharacter));
    QTest::newRow("a bad byte in the stamp: read, not understood")
        << QByteArray("E/14:3\xff:07.45\t14:35:07.45\t0\tON\tEats")
        << QStringLiteral("4 [14:3%1:07.45] on 0 Eats").arg(QChar(QChar::ReplacementCharacter));
    // A TimeDiff that is not all digits reads as none, while the rest of the row still reads.
    QTest::newRow("a bad byte in the TimeDiff: none")
        << QByteArray("E/14:35:07.45\t14:35:07.45\t3\xff\tOFF\tEats")
        << "4 [14:35:07.45] off - Eats";
    QTest::newRow("a bad byte in the edge")
        << QByteArray("E/1.00\t1.00\t0\tO\xffN\tEats") << "none";
    // 0xC5 is not an upper-case letter, so there is no key index.
    QTest::newRow("a bad byte for the key") << QByteArray("\xc5/1.00\t1.00\t0\tON\tEats") << "none";
    QTest::newRow("zero bytes") << QByteArray(12, '\0') << "none";
    QTest::newRow("blank") << QByteArray("   ") << "none";
    // The stamp is taken as bytes and passes through unchanged, whatever script it is written in.
    QTest::newRow("a stamp of another locale: read as it stands")
        << QByteArray("K/\xec\x98\xa4\xed\x9b\x84 2:35:07.45\t\xec\x98\xa4\xed\x9b\x84 "
                      "2:35:07.45\t0\tON\tEats")
        << QString::fromUtf8("10 [오후 2:35:07.45] on 0 Eats");
    // A minus sign makes the TimeDiff none rather than negative.
    QTest::newRow("a TimeDiff with a sign: none")
        << QByteArray("E/1.00\t1.00\t-35\tOFF\tEats") << "4 [1.00] off - Eats";
    // A value beyond what the number type holds reads as none, not as a wrapped number.
    QTest::newRow("a TimeDiff too long to be a number: none")
        << QByteArray("E/1.00\t1.00\t99999999999999999999\tOFF\tEats") << "4 [1.00] off - Eats";
}

void TestRecordRow::readsDamagedRows()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, read);
    QCOMPARE(readingOf(row), read);
}

void TestRecordRow::writtenRowsReadBack_data()
{
    QTest::addColumn<int>("keyIndex");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("on");
    QTest::addColumn<qint64>("timeDiff"); // -1 for none
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text"); // tabs shown as |

    QTest::newRow("ON row") << 0 << "14:35:07.45" << true << 0LL << "Looks at door"
                            << "A/14:35:07.45|14:35:07.45|0|ON|Looks at door";
    QTest::newRow("OFF row") << 25 << "2:35:07 PM.80" << false << 35LL << "Eats"
                             << "Z/2:35:07 PM.80|2:35:07 PM.80|35|OFF|Eats";
    // With TimeDiff -1 the optional stays empty, and the written row has an empty field between
    // the stamp and the edge.
    QTest::newRow("a release whose press was not seen") << 1 << "14:35:07.45" << false << -1LL << ""
                                                        << "B/14:35:07.45|14:35:07.45||OFF|";
    QTest::newRow("a stamp of words") << 2 << "14 h 35 min 07 s.45" << true << 0LL << "Eats"
                                      << "C/14 h 35 min 07 s.45|14 h 35 min 07 s.45|0|ON|Eats";
    QTest::newRow("a Korean stamp and action")
        << 10 << QString::fromUtf8("오후 2:35:07.45") << false << 120LL
        << QString::fromUtf8("손을 든다")
        << QString::fromUtf8("K/오후 2:35:07.45|오후 2:35:07.45|120|OFF|손을 든다");
    // Tabs and quotes in the action are written as they are, with no quoting or escaping.
    QTest::newRow("a tab and quotes in the action")
        << 3 << "14:35:07.45" << true << 0LL << "a\t\"b\", c"
        << "D/14:35:07.45|14:35:07.45|0|ON|a|\"b\", c";
    // The largest qint64 is written in full and must read back unchanged.
    QTest::newRow("the longest TimeDiff a number holds")
        << 7 << "14:35:07.45" << false << std::numeric_limits<qint64>::max() << "Eats"
        << "H/14:35:07.45|14:35:07.45|9223372036854775807|OFF|Eats";
}

void TestRecordRow::writtenRowsReadBack()
{
    QFETCH(int, keyIndex);
    QFETCH(QString, stamp);
    QFETCH(bool, on);
    QFETCH(qint64, timeDiff);
    QFETCH(QString, action);
    QFETCH(QString, text);
    const std::string stampBytes = stamp.toStdString();
    const std::string actionBytes = action.toStdString();
    RecordRow row;
    row.keyIndex = keyIndex;
    row.stamp = stampBytes;
    row.on = on;
    // Only a non-negative value sets timeDiff; -1 leaves it empty.
    if (timeDiff >= 0)
        row.timeDiff = timeDiff;
    row.action = actionBytes;

    const std::string written = row.text();
    QCOMPARE(QString::fromStdString(written).replace('\t', '|'), text);
    // The record gets the same text, with the row's facts beside it.
    pavlune::RecordList rows;
    // The header comes first, so the appended row lands at index 1.
    rows.append(RecordRow::kHeader);
    const pavlune::Moment moment =
        pavlune::dayNumber(2026, 12, 13) * pavlune::kHundredthsPerDay + 5250745;
    // appendTo adds the same bytes as text(), with the moment, key index and edge kept as facts
    // beside them.
    row.appendTo(rows, moment);
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows.row(1), std::string_view(written));
    QCOMPARE(rows.facts(1).moment, moment);
    QCOMPARE(rows.facts(1).keyIndex, keyIndex);
    QCOMPARE(rows.facts(1).on, on);

    // Read back, it says what was written, and writes the same bytes again.
    const std::optional<RecordRow> read = RecordRow::read(written);
    QVERIFY(read);
    QCOMPARE(read->keyIndex, keyIndex);
    QCOMPARE(read->stamp, row.stamp);
    QCOMPARE(read->on, on);
    QCOMPARE(read->timeDiff, row.timeDiff);
    QCOMPARE(read->action, row.action);
    // Writing the read row again must give the identical bytes, so reading and writing lose
    // nothing.
    QCOMPARE(read->text(), written);
}

QTEST_APPLESS_MAIN(TestRecordRow)
#include "tst_recordrow.moc"
