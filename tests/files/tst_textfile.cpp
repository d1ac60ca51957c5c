/*
 * Checks the plain text helpers: decodeText() turning bytes into text, UTF-8 when it fits and
 * Windows-1252 otherwise, splitLines() with its three kinds of line end, readTextFile() with and
 * without a size limit and on paths it cannot read, and appendLine() with writeFileSafely() for
 * writing. The data functions hold the rows; each test function of the same name fetches them and
 * compares one result. Every file goes into m_dir, one temporary folder kept for the whole run.
 */
#include "files/textfile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pavlune;

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void splitLines_data();
    void splitLines();
    void sizeLimit_data();
    void sizeLimit();
    void unreadable_data();
    void unreadable();
    void writeAddsNothing();
    void writeFailsWithoutTouchingTheOldFile();

private:
    // Lives as long as the test object, so all rows share it and a later row overwrites the file
    // of an earlier one.
    QTemporaryDir m_dir;
};

void TestTextFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("Start") << "Start";
    QTest::newRow("utf-8") << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC") << QString::fromUtf8("Café €");
    QTest::newRow("utf-8 byte-order mark skipped") << QByteArray("\xEF\xBB\xBFHi") << "Hi";
    QTest::newRow("windows-1252") << QByteArray("Caf\xE9 \x80 \x93quoted\x94")
                                  << QString::fromUtf8("Café € “quoted”");
    QTest::newRow("undefined windows-1252 code kept")
        << QByteArray("\x81\xFF") << QString::fromUtf8("\u0081ÿ");
    // The length 3 is given so the bytes after NUL are part of the data; NUL is kept in the text.
    QTest::newRow("NUL bytes") << QByteArray("a\0b", 3) << QStringView(u"a\0b", 3).toString();
}

void TestTextFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes), text);
}

void TestTextFile::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("last line without end") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("lone LF") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("lone CR") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("mixed") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
    // The last CR LF only ends a line, so four lines come out, not five.
    QTest::newRow("empty lines kept") << "\r\n\r\nx\r\n\r\n" << QStringList{"", "", "x", ""};
    // Only CR then LF is one line end; LF then CR makes an empty line between.
    QTest::newRow("LF CR is two line ends") << "a\n\rb" << QStringList{"a", "", "b"};
}

void TestTextFile::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(pavlune::splitLines(text), lines);
}

void TestTextFile::sizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("read");
    // The rows set the edge: 65000 bytes still read under kLoadSizeLimit, 65001 give TooLarge.
    QTest::newRow("65000 bytes") << 65000 << true;
    QTest::newRow("65001 bytes") << 65001 << false;
}

void TestTextFile::sizeLimit()
{
    QFETCH(int, size);
    QFETCH(bool, read);
    const QString path = m_dir.filePath("sized.txt");
    QVERIFY(writeFileSafely(path, QByteArray(size, 'x')).isEmpty());
    const TextFileContent content = readTextFile(path, kLoadSizeLimit);
    QCOMPARE(content.read(), read);
    QCOMPARE(content.status == TextFileContent::Status::TooLarge, !read);
    QCOMPARE(readTextFile(path).read(), true); // no limit asked, no limit applied
}

void TestTextFile::unreadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.txt"
                             << "No such file";
    // m_dir itself, so readTextFile() is handed a folder.
    QTest::newRow("folder") << "."
                            << "it is a folder";
}

void TestTextFile::unreadable()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(name);
    const TextFileContent content = readTextFile(path);
    QCOMPARE(content.status, TextFileContent::Status::Failed);
    QVERIFY2(content.error.contains(path), qPrintable(content.error));
    QVERIFY2(content.error.contains(reason), qPrintable(content.error));
}

void TestTextFile::writeAddsNothing()
{
    const QString path = m_dir.filePath("lines.txt");
    QByteArray bytes;
    // QStringView text goes out as UTF-8 and each call adds CR LF, as the bytes compared below
    // show.
    appendLine(bytes, QStringView(u"Café"));
    appendLine(bytes, std::string_view("plain"));
    QVERIFY(writeFileSafely(path, bytes).isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Caf\xC3\xA9\r\nplain\r\n"));
}

void TestTextFile::writeFailsWithoutTouchingTheOldFile()
{
    const QString error = writeFileSafely(m_dir.filePath("no/such/folder/x.txt"), "x");
    QVERIFY2(error.contains("no/such/folder/x.txt"), qPrintable(error));
    // Writing to the path of a folder fails and leaves the folder in place.
    QVERIFY(!writeFileSafely(m_dir.path(), "x").isEmpty());
    QVERIFY(QFileInfo(m_dir.path()).isDir());
}

QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
