// SPDX-License-Identifier: MIT
// Reading a text file's lines: the decoding (UTF-8, else Windows-1252) and the
// line ends (CR LF, CR, LF) by their rules; the one-pass reader against the
// plain one, whatever the bytes; the size limit and files that cannot be read.
#include "common/referencetext.h"
#include "files/savefile.h"
#include "files/textlines.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace pavlune;

namespace {

// Wraps readLines(), the plain reader; the one-pass reader is checked against what it gives for
// the same bytes.
QStringList reference(const QByteArray &bytes)
{
    return readLines(bytes);
}

// The index of the first of the longest lines, as the help viewer sizes its rows.
qsizetype longestOf(const QStringList &lines)
{
    // Stays -1 for an empty list; the strict > keeps the first of equal lines, so lengths 3, 5, 5
    // give index 1.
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
    // The first six pieces are the plain ASCII ones, line ends and tab, which the pick below
    // favours.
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
        // A pick under 80 takes one of the first six pieces; 80 to 99 pick from all fourteen by
        // remainder, so 93 gives 93 % 14 = 9, the tenth piece.
        bytes += pick < 80 ? kPieces[pick % 6] : kPieces[pick % count];
    }
    return bytes;
}

} // namespace

class TestTextLines : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void lineStart_data();
    void lineStart();
    void splitLines_data();
    void splitLines();
    void sizeLimit_data();
    void sizeLimit();
    void unreadable_data();
    void unreadable();
    void sameAsPlainReader_data();
    void sameAsPlainReader();
    void randomBytes();
    void firstLinesOnly_data();
    void firstLinesOnly();
};

void TestTextLines::sameAsPlainReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 63 bytes put the next byte at the end of the first block, so a following CR LF is split
    // across two blocks.
    const QByteArray block(63, 'x'); // the scan takes 64 bytes at a time
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no line end") << QByteArray("only");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n");
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd");
    QTest::newRow("LF CR") << QByteArray("a\n\rb");
    // Six line ends in a row, CR LF, CR, CR LF, LF, LF, CR, so six empty lines.
    QTest::newRow("only line ends") << QByteArray("\r\n\r\r\n\n\n\r");
    // The CR is the 64th byte and the LF the first of the next block.
    QTest::newRow("CR LF across blocks") << block + "\r\nnext\r\n";
    QTest::newRow("CR at the end of a block") << block + "\rnext";
    // The CR ends the input, so there is no next byte to show whether an LF follows.
    QTest::newRow("CR as the last byte") << block + block + "\r";
    QTest::newRow("tab, NUL and control bytes")
        << QByteArray("a\tb\x0B\x0C\x01\r\n\0z", 10) + block + "\t\x0D";
    QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                              "Caf\xC3\xA9\r\nx");
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("byte-order mark, not utf-8") << QByteArray("\xEF\xBB\xBF\xE9t\xE9\r\n");
    // 3000 bytes of ASCII come before the first byte that is not UTF-8.
    QTest::newRow("windows-1252 late in a long file")
        << QByteArray("line\r\n").repeated(500) + "Caf\xE9\r\n";
    // UTF-8 lines before and after a line that is not UTF-8; each must come out as the plain
    // reader gives it.
    QTest::newRow("utf-8 lines around a windows-1252 line")
        << QByteArray("\xC3\x9C"
                      "ber\r\n\xE9t\xE9 \x80\x80\x80\r\n\xE2\x82\xAC\xE2\x82\xAC\r\n");
    // The three-byte sequence is cut after two bytes, starting on the last byte of the first
    // block.
    QTest::newRow("utf-8 cut short at the end") << block + "\xE2\x82";
    QTest::newRow("four-byte utf-8") << QByteArray("\xF0\x9F\x98\x80 smile\n\xF0\x9F\x98\x80");
    // This row and the next two break UTF-8's rules in ways a byte-pattern check can miss; the
    // result must still match the plain reader.
    QTest::newRow("overlong utf-8") << QByteArray("\xC0\xAF\r\n");
    QTest::newRow("surrogate in utf-8") << QByteArray("\xED\xA0\x80\r\n");
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80\r\n");
    // Line lengths differ, so longest() must pick the 300-byte last line.
    QTest::newRow("long lines") << QByteArray(200, 'y') + "\r\n" + QByteArray(300, 'z');
}

void TestTextLines::sameAsPlainReader()
{
    QFETCH(QByteArray, bytes);
    const QStringList expected = reference(bytes);
    // TextLines is built once and then asked for the list, the count, each length and the longest
    // line; all must agree with the plain reader.
    const TextLines lines(bytes);
    QCOMPARE(lines.toStringList(), expected);
    QCOMPARE(lines.size(), expected.size());
    // lengthAt() is checked line by line against the decoded line's length in UTF-16 units.
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines.lengthAt(i), expected[i].size());
    QCOMPARE(lines.longest(), longestOf(expected));
}

void TestTextLines::randomBytes()
{
    // A fixed seed gives the same 2000 texts on every run, so a failure can be repeated.
    QRandomGenerator random(20130116);
    for (int round = 0; round < 2000; ++round) {
        // bounded(1, 120) excludes 120, so each text has 1 to 119 pieces.
        const QByteArray bytes = randomText(random, int(random.bounded(1, 120)));
        const QStringList expected = reference(bytes);
        const TextLines lines(bytes);
        QCOMPARE(lines.toStringList(), expected);
        QCOMPARE(lines.longest(), longestOf(expected));
        // mid(0, first) returns the whole list when first is beyond its end, matching a count
        // larger than the lines.
        const qsizetype first = qsizetype(random.bounded(1, 30));
        // Cutting at a random first count must give the first lines of the full result.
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
    // Asking 50 of 40 lines gives all 40.
    QTest::newRow("more than there are") << lines << 50;
    // Each line is decoded on its own: a stray byte after them changes nothing.
    QTest::newRow("windows-1252 after the lines taken") << "Caf\xC3\xA9\r\n" + lines + "\xE9" << 2;
    // A count of 1 stops after "a", so its CR LF must not give a second line.
    QTest::newRow("CR LF split by the count") << QByteArray("a\r\nb\r\nc") << 1;
}

void TestTextLines::firstLinesOnly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, maxLines);
    QCOMPARE(TextLines(bytes, maxLines).toStringList(), reference(bytes).mid(0, maxLines));
}

void TestTextLines::decode_data()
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
    QTest::newRow("NUL bytes") << QByteArray("a\0b", 3) << QStringView(u"a\0b", 3).toString();
}

// Reuses the decoding rows of the text file test through TextLines instead of decodeText().
void TestTextLines::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Each of these texts is one line.
    QCOMPARE(TextLines(bytes).toStringList(), QStringList{text});
}

void TestTextLines::lineStart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("maxLength");
    QTest::newRow("ascii, cut") << QByteArray("Looks at doors") << 5;
    QTest::newRow("ascii, as long as asked") << QByteArray("Looks") << 5;
    QTest::newRow("ascii, shorter") << QByteArray("Look") << 5;
    QTest::newRow("utf-8 of two bytes") << QByteArray("caf\xC3\xA9\xC3\xA9\xC3\xA9 bar") << 5;
    QTest::newRow("utf-8 of three bytes")
        << QByteArray("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC") << 2;
    QTest::newRow("pair not split") << QByteArray("a\xF0\x9F\x98\x80"
                                                  "b")
                                    << 2;
    QTest::newRow("pair kept") << QByteArray("a\xF0\x9F\x98\x80"
                                             "b")
                               << 3;
    QTest::newRow("windows-1252") << QByteArray("caf\xE9 \x80 \x93quoted\x94") << 6;
}

// The start of a line is the start of the whole line decoded.
void TestTextLines::lineStart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, maxLength);
    // value(0) gives an empty string if the bytes hold no line.
    const QString whole = reference(bytes).value(0);
    // The expected start is the whole line cut at maxLength, one unit shorter when the cut would
    // leave a high surrogate without its pair: "a", high, low, "b" with maxLength 2 gives "a",
    // with 3 gives "a" and the pair.
    qsizetype length = std::min<qsizetype>(maxLength, whole.size());
    if (length < whole.size() && whole.at(length - 1).isHighSurrogate())
        --length;
    // startAt() sets goesOn when the line continues past what it returns.
    bool goesOn = false;
    QCOMPARE(TextLines(bytes).startAt(0, maxLength, &goesOn), whole.left(length));
    // goesOn must be true exactly when characters were left out.
    QCOMPARE(goesOn, length < whole.size());
}

void TestTextLines::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("last line without end") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("lone LF") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("lone CR") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("mixed") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty lines kept") << "\r\n\r\nx\r\n\r\n" << QStringList{"", "", "x", ""};
    QTest::newRow("LF CR is two line ends") << "a\n\rb" << QStringList{"a", "", "b"};
}

void TestTextLines::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // The text goes back to UTF-8 bytes, so the line ends are found by the byte reader.
    QCOMPARE(TextLines(text.toUtf8()).toStringList(), lines);
}

void TestTextLines::sizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("65000 bytes") << 65000 << true;
    QTest::newRow("65001 bytes") << 65001 << false;
}

void TestTextLines::sizeLimit()
{
    QFETCH(int, size);
    QFETCH(bool, read);
    // Each row makes its own folder, removed when the row ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("sized.txt");
    QVERIFY(writeFileSafely(path, QByteArray(size, 'x')).isEmpty());
    const TextFileContent content = readTextFile(path, kLoadSizeLimit);
    QCOMPARE(content.read(), read);
    QCOMPARE(content.status == TextFileContent::Status::TooLarge, !read);
    QCOMPARE(readTextFile(path).read(), true); // no limit asked, no limit applied
}

void TestTextLines::unreadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.txt"
                             << "No such file";
    QTest::newRow("folder") << "."
                            << "it is a folder";
}

void TestTextLines::unreadable()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const TextFileContent content = readTextFile(path);
    QCOMPARE(content.status, TextFileContent::Status::Failed);
    QVERIFY2(content.error.contains(path), qPrintable(content.error));
    QVERIFY2(content.error.contains(reason), qPrintable(content.error));
}

// Unlike the other test files, this one runs with a QCoreApplication in place.
QTEST_GUILESS_MAIN(TestTextLines)
#include "tst_textlines.moc"
