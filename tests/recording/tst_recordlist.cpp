// SPDX-License-Identifier: MIT
#include "recording/recordlist.h"

#include <QtTest>

#include <string>

class TestRecordList : public QObject
{
    Q_OBJECT

private slots:
    void rowsKeepTheirTextAcrossBlocks();
    void rowLongerThanABlock();
    void clearEmpties();
    void factsKeptBesideTheText_data();
    void factsKeptBesideTheText();
};

// keptTimeDiff is the TimeDiff the list gives back, -1 meaning none.
void TestRecordList::factsKeptBesideTheText_data()
{
    QTest::addColumn<qint64>("moment");
    QTest::addColumn<int>("keyIndex");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("timeDiff");
    QTest::addColumn<int>("keptTimeDiff");

    // 5250745 hundredths into the day is 14:35:07.45, because 52507.45 s times 100 is 5250745.
    const qint64 afternoon =
        pavlune::dayNumber(2026, 12, 13) * pavlune::kHundredthsPerDay + 5250745;
    // The header's facts: no moment, key index -1 and TimeDiff -1.
    QTest::newRow("the header") << qint64(pavlune::kNoMoment) << -1 << false << -1 << -1;
    QTest::newRow("an ON row of A") << afternoon << 0 << true << 0 << 0;
    QTest::newRow("an OFF row of Z") << afternoon << 25 << false << 35 << 35;
    QTest::newRow("an OFF row without a TimeDiff") << afternoon << 3 << false << -1 << -1;
    // kLongestTimeDiff comes back unchanged, while one hundredth more comes back as none (-1).
    const int longest = pavlune::kLongestTimeDiff;
    QTest::newRow("the longest hold kept") << afternoon << 7 << false << longest << longest;
    QTest::newRow("a hundredth longer: none") << afternoon << 7 << false << longest + 1 << -1;
    // 1 << 26 is 67108864 hundredths.
    QTest::newRow("past what the packing holds: none")
        << afternoon << 7 << false << (1 << 26) << -1;
    QTest::newRow("the longest a TimeDiff can be: none")
        << afternoon << 7 << false << std::numeric_limits<int>::max() << -1;
    // Moments before the day-number origin are negative and must come back as given.
    QTest::newRow("a moment before 1970") << -qint64(123456789) << 1 << true << 0 << 0;
}

void TestRecordList::factsKeptBesideTheText()
{
    QFETCH(qint64, moment);
    QFETCH(int, keyIndex);
    QFETCH(bool, on);
    QFETCH(int, timeDiff);
    QFETCH(int, keptTimeDiff);
    pavlune::RecordList list;
    list.append("before");
    // Rows appended as plain text, before and after, read back with header-like facts: key -1 and
    // no moment.
    list.append({"A/", "row"}, {moment, keyIndex, on, timeDiff});
    list.append("after");
    const pavlune::RowFacts facts = list.facts(1);
    QCOMPARE(facts.moment, moment);
    QCOMPARE(facts.keyIndex, keyIndex);
    QCOMPARE(facts.on, on);
    QCOMPARE(facts.timeDiff, keptTimeDiff);
    QCOMPARE(list.row(1), "A/row");
    QCOMPARE(list.facts(0).keyIndex, -1);
    QCOMPARE(list.facts(2).moment, pavlune::kNoMoment);
    int visited = 0;
    // Starting at index 1 visits rows 1 and 2, so two visits are expected.
    list.forEachFacts(1, [&](std::size_t index, const pavlune::RowFacts &seen) {
        QCOMPARE(seen.keyIndex, list.facts(index).keyIndex);
        ++visited;
    });
    QCOMPARE(visited, 2);
}

void TestRecordList::rowsKeepTheirTextAcrossBlocks()
{
    pavlune::RecordList list;
    const int count = 100000; // far more than one block holds
    for (int i = 0; i < count; ++i)
        list.append({"row ", std::to_string(i), "\t", i % 7 == 0 ? "" : "action"});
    QCOMPARE(list.size(), std::size_t(count));
    for (int i : {0, 1, 7, 4242, 99999}) {
        const std::string expected =
            "row " + std::to_string(i) + "\t" + (i % 7 == 0 ? "" : "action");
        QCOMPARE(list[i], std::string_view(expected));
    }
}

void TestRecordList::rowLongerThanABlock()
{
    pavlune::RecordList list;
    list.append("short");
    // 3 << 20 is 3145728 bytes, longer than one block, and the rows on either side must stay
    // intact.
    const std::string longRow(3 << 20, 'x');
    list.append(longRow);
    list.append("after");
    QCOMPARE(list[0], std::string_view("short"));
    QCOMPARE(list[1].size(), longRow.size());
    QCOMPARE(list[2], std::string_view("after"));
}

void TestRecordList::clearEmpties()
{
    pavlune::RecordList list;
    list.append("one");
    list.clear();
    QVERIFY(list.empty());
    // After clear, index 0 is reused by the next append.
    list.append("two");
    QCOMPARE(list[0], std::string_view("two"));
}

QTEST_APPLESS_MAIN(TestRecordList)
#include "tst_recordlist.moc"
