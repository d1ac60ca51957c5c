// The fast line reader against the plain one: the same lines, decoded the same
// way, whatever the bytes; and the stored lengths against the decoded lines.
#include "files/textfile.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace pavlune;

namespace {

QStringList reference(const QByteArray &bytes)
{
    return splitLines(decodeText(bytes));
}

// The index of the first of the longest lines, as the help viewer sizes its rows.
qsizetype longestOf(const QStringList &lines)
{
    qsizetype longest = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (longest < 0 || lines[i].size() > lines[longest].size())
            longest = i;
    }
    return longest;
}

// Bytes made of pieces that matter to the reader: line ends, ASCII, UTF-8 of
// every length, Windows-1252 bytes, a byte-order mark, NUL and tab.
QByteArray randomText(QRandomGenerator &random, int pieces)
{
    static const QByteArray kPieces[] = {"a",
                                         "word ",
                                         "\r",
                                         "\n",
                                         "\r\n",
                                         "\t",
                                         QByteArray(1, '\0'),
                                         "\xC3\xA9",
                                         "\xE2\x82\xAC",
                                         "\xF0\x9F\x98\x80",
                                         "\xE9",
                                         "\x80",
                                         "\xEF\xBB\xBF",
                                         QByteArray(70, 'x')};
    QByteArray bytes;
    for (int i = 0; i < pieces; ++i) {
        // Mostly ASCII, so that many texts stay valid UTF-8.
        const quint32 pick = random.bounded(100);
        const std::size_t count = std::size(kPieces);
        bytes += pick < 80 ? kPieces[pick % 6] : kPieces[pick % count];
    }
    return bytes;
}

} // namespace

class TestTextLines : public QObject
{
    Q_OBJECT

private slots:
    void sameAsPlainReader_data();
    void sameAsPlainReader();
    void randomBytes();
    void firstLinesOnly_data();
    void firstLinesOnly();
};

void TestTextLines::sameAsPlainReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray block(63, 'x'); // the scan takes 64 bytes at a time
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no line end") << QByteArray("only");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n");
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd");
    QTest::newRow("LF CR") << QByteArray("a\n\rb");
    QTest::newRow("only line ends") << QByteArray("\r\n\r\r\n\n\n\r");
    QTest::newRow("CR LF across blocks") << block + "\r\nnext\r\n";
    QTest::newRow("CR at the end of a block") << block + "\rnext";
    QTest::newRow("CR as the last byte") << block + block + "\r";
    QTest::newRow("tab, NUL and control bytes")
        << QByteArray("a\tb\x0B\x0C\x01\r\n\0z", 10) + block + "\t\x0D";
    QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF" "Caf\xC3\xA9\r\nx");
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("byte-order mark, not utf-8") << QByteArray("\xEF\xBB\xBF\xE9t\xE9\r\n");
    QTest::newRow("windows-1252 late in a long file")
        << QByteArray("line\r\n").repeated(500) + "Caf\xE9\r\n";
    QTest::newRow("utf-8 cut short at the end") << block + "\xE2\x82";
    QTest::newRow("four-byte utf-8") << QByteArray("\xF0\x9F\x98\x80 smile\n\xF0\x9F\x98\x80");
    QTest::newRow("overlong utf-8") << QByteArray("\xC0\xAF\r\n");
    QTest::newRow("surrogate in utf-8") << QByteArray("\xED\xA0\x80\r\n");
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80\r\n");
    QTest::newRow("long lines") << QByteArray(200, 'y') + "\r\n" + QByteArray(300, 'z');
}

void TestTextLines::sameAsPlainReader()
{
    QFETCH(QByteArray, bytes);
    const QStringList expected = reference(bytes);
    const TextLines lines(bytes);
    QCOMPARE(lines.toStringList(), expected);
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines.lengthAt(i), expected[i].size());
    QCOMPARE(lines.longest(), longestOf(expected));
}

void TestTextLines::randomBytes()
{
    QRandomGenerator random(20130116);
    for (int round = 0; round < 2000; ++round) {
        const QByteArray bytes = randomText(random, int(random.bounded(1, 120)));
        const QStringList expected = reference(bytes);
        const TextLines lines(bytes);
        QCOMPARE(lines.toStringList(), expected);
        QCOMPARE(lines.longest(), longestOf(expected));
        const qsizetype first = qsizetype(random.bounded(1, 30));
        QCOMPARE(TextLines(bytes, first).toStringList(), expected.mid(0, first));
    }
}

void TestTextLines::firstLinesOnly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("maxLines");
    const QByteArray lines = QByteArray("line\r\n").repeated(40);
    QTest::newRow("26 of 40") << lines << 26;
    QTest::newRow("all of 40") << lines << 40;
    QTest::newRow("more than there are") << lines << 50;
    // The decoding still follows the whole file.
    QTest::newRow("windows-1252 after the lines taken") << "Caf\xC3\xA9\r\n" + lines + "\xE9" << 2;
    QTest::newRow("CR LF split by the count") << QByteArray("a\r\nb\r\nc") << 1;
}

void TestTextLines::firstLinesOnly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, maxLines);
    QCOMPARE(TextLines(bytes, maxLines).toStringList(), reference(bytes).mid(0, maxLines));
}

QTEST_GUILESS_MAIN(TestTextLines)
#include "tst_textlines.moc"
