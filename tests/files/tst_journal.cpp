// The journal on its own: what it writes, what a failure does, and which files
// of a journal folder count as left journals.
#include "files/journal.h"
#include "recording/keyrecorder.h"
#include "recording/recordlist.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace pavlune;

namespace {

const QByteArray kHeader =
    QByteArray(KeyRecorder::kHeaderRow.data(), qsizetype(KeyRecorder::kHeaderRow.size())) + "\r\n";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList rowsOf(const LeftJournal &journal)
{
    QStringList rows;
    for (const std::string &row : journal.rows())
        rows << QString::fromStdString(row);
    return rows;
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void writesRowsAfterTheHeader();
    void failureIsToldOnceUntilRemoved();
    void leftJournals_data();
    void leftJournals();
};

void TestJournal::writesRowsAfterTheHeader()
{
    QTemporaryDir data;
    RecordList record;
    record.append(KeyRecorder::kHeaderRow);
    record.append("A/14:35:07.45\t14:35:07.45\t0\tON\tStart");
    record.append("A/14:35:07.80\t14:35:07.80\t35\tOFF\tStart");
    QString path;
    {
        SessionJournal journal(data.filePath("journal"));
        QVERIFY(journal.path().isEmpty());
        QCOMPARE(journal.append(record, 1, 1), QString());
        path = journal.path();
        QVERIFY(path.startsWith(data.filePath("journal/record-")));
        QCOMPARE(journal.append(record, 2, 1), QString());
        QCOMPARE(contentOf(path), kHeader + "A/14:35:07.45\t14:35:07.45\t0\tON\tStart\r\n"
                                            "A/14:35:07.80\t14:35:07.80\t35\tOFF\tStart\r\n");
        QVERIFY(QFile::exists(path + ".lock"));
        // Its own run never takes it for a left one.
        QVERIFY(LeftJournal::claimAll(data.filePath("journal")).empty());
    }
    // Closed, not removed: the next start finds it, its lock gone.
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(path + ".lock"));
    const auto left = LeftJournal::claimAll(data.filePath("journal"));
    QCOMPARE(left.size(), std::size_t(1));
    QCOMPARE(rowsOf(*left[0]).size(), 2);
}

void TestJournal::failureIsToldOnceUntilRemoved()
{
    QTemporaryDir data;
    QVERIFY(writeFile(data.filePath("blocked"), "a file, not a folder"));
    RecordList record;
    record.append(KeyRecorder::kHeaderRow);
    record.append("A/14:35:07.45\t14:35:07.45\t0\tON\t");
    SessionJournal journal(data.filePath("blocked/journal"));
    const QString error = journal.append(record, 1, 1);
    QVERIFY2(error.contains(data.filePath("blocked/journal")), qPrintable(error));
    QVERIFY(journal.hasFailed());
    QCOMPARE(journal.append(record, 1, 1), QString()); // off, said once
    // Once the rows are saved, the next row tries a journal again.
    journal.remove();
    QVERIFY(!journal.hasFailed());
    QVERIFY(!journal.append(record, 1, 1).isEmpty());

    // A journal that is off for no folder is no failure.
    SessionJournal off{QString()};
    QCOMPARE(off.append(record, 1, 1), QString());
    QVERIFY(!off.hasFailed());
}

void TestJournal::leftJournals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows"); // null: not offered
    QTest::addColumn<bool>("kept");

    QTest::newRow("header and rows") << kHeader + "A/1\r\nB/2\r\n"
                                     << QStringList{"A/1", "B/2"} << true;
    QTest::newRow("rows without a header") << QByteArray("A/1\r\n") << QStringList{"A/1"} << true;
    QTest::newRow("rows in another code page")
        << kHeader + "A/1\tCaf\xE9\r\n"
        << QStringList{QString::fromUtf8("A/1\tCafé")} << true;
    QTest::newRow("header only: removed") << kHeader << QStringList() << false;
    QTest::newRow("empty: removed") << QByteArray() << QStringList() << false;
}

void TestJournal::leftJournals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    const QString path = folder.filePath("record-20261213-143507-1.txt");
    QVERIFY(writeFile(path, bytes));
    // Files that are no journals are left alone.
    QVERIFY(writeFile(folder.filePath("notes.md"), "notes"));
    QVERIFY(writeFile(folder.filePath("orphan.txt.lock"), "1\n\n\n"));

    {
        const auto left = LeftJournal::claimAll(folder.path());
        QCOMPARE(left.size(), std::size_t(rows.isEmpty() ? 0 : 1));
        if (!rows.isEmpty()) {
            QCOMPARE(left[0]->path(), path);
            QCOMPARE(rowsOf(*left[0]), rows);
            // Claimed: a second look in the meantime does not offer it again.
            QVERIFY(LeftJournal::claimAll(folder.path()).empty());
        }
    }
    QCOMPARE(QFile::exists(path), kept);
    QVERIFY(QFile::exists(folder.filePath("notes.md")));
    QVERIFY(LeftJournal::claimAll(folder.path(), path).empty());
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
