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
};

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
    list.append("two");
    QCOMPARE(list[0], std::string_view("two"));
}

QTEST_APPLESS_MAIN(TestRecordList)
#include "tst_recordlist.moc"
