// SPDX-License-Identifier: MIT
#include "recording/recordrow.h"

#include <QtTest>

class TestRecordRow : public QObject
{
    Q_OBJECT

private slots:
    void readsRecordRows_data();
    void readsRecordRows();
};

void TestRecordRow::readsRecordRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("read"); // "key on|off timeDiff|- action", or "none"

    QTest::newRow("ON row") << "A/14:35:07.45\t14:35:07.45\t0\tON\tLooks at door"
                            << "0 on 0 Looks at door";
    QTest::newRow("OFF row") << "Z/2:35:07 PM.80\t2:35:07 PM.80\t35\tOFF\tEats"
                             << "25 off 35 Eats";
    QTest::newRow("OFF row without a TimeDiff") << "B/x.00\tx.00\t\tOFF\t"
                                                << "1 off - ";
    QTest::newRow("a tab in the action") << "C/1.00\t1.00\t7\tOFF\ta\tb"
                                         << "2 off 7 a\tb";
    QTest::newRow("the header") << "Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction"
                                << "none";
    QTest::newRow("another edge word") << "A/1.00\t1.00\t0\tUP\t"
                                       << "none";
    QTest::newRow("a lower-case key") << "a/1.00\t1.00\t0\tON\t"
                                      << "none";
    QTest::newRow("too few fields") << "A/1.00\t1.00"
                                    << "none";
    QTest::newRow("empty") << ""
                           << "none";
}

void TestRecordRow::readsRecordRows()
{
    QFETCH(QString, row);
    QFETCH(QString, read);
    const std::string bytes = row.toStdString();
    const std::optional<pavlune::RecordRow> fields = pavlune::RecordRow::read(bytes);
    QString found = QStringLiteral("none");
    if (fields) {
        found = QStringLiteral("%1 %2 %3 %4")
                    .arg(fields->keyIndex)
                    .arg(fields->on ? "on" : "off")
                    .arg(fields->timeDiff ? QString::number(*fields->timeDiff) : "-")
                    .arg(QString::fromStdString(std::string(fields->action)));
    }
    QCOMPARE(found, read);
}

QTEST_APPLESS_MAIN(TestRecordRow)
#include "tst_recordrow.moc"
