#include "files/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PAVLUNE_X86_BLOCKS
#endif

namespace pavlune {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five codes it
// leaves undefined keep their Latin-1 meaning.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = (code >= 0x80 && code < 0xA0) ? QChar(kWindows1252High[code - 0x80]) : QChar(code);
    }
    return text;
}

// How many bytes at the start are ASCII.
qsizetype asciiPrefix(const char *data, qsizetype size)
{
    qsizetype i = 0;
#ifdef PAVLUNE_X86_BLOCKS
    for (; i + 16 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        if (const int high = _mm_movemask_epi8(chunk))
            return i + std::countr_zero(unsigned(high));
    }
#endif
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80)
        ++i;
    return i;
}

// Where the lines of a text end, gathered by the line scan. Each end is the
// place of its CR or LF (or the text's end) shifted up a bit, with the low bit
// set where the end is a CR LF. The scan writes them without bounds checks, so
// it keeps room for a whole block of ends more.
struct LineEnds
{
    static constexpr qsizetype kBlock = 64;

    QList<qsizetype> &list;
    qsizetype count = 0;
    qsizetype *out = nullptr;

    void makeRoomForBlock()
    {
        if (count + kBlock > list.size()) {
            list.resize(std::max(list.size() * 2, count + kBlock));
            out = list.data();
        }
    }
};

// Every CR ends a line, and every LF but the one of a CR LF. The count is a
// local of the caller, so that the stores through out cannot touch it.
[[gnu::always_inline]] inline void takeLineEnd(const char *data, qsizetype begin, qsizetype size,
                                               qsizetype at, qsizetype *out, qsizetype &count)
{
    const char c = data[at];
    if (c == '\r')
        out[count++] = (at << 1) | qsizetype(at + 1 < size && data[at + 1] == '\n');
    else if (c == '\n' && (at == begin || data[at - 1] != '\r'))
        out[count++] = at << 1;
}

#ifdef PAVLUNE_X86_BLOCKS
// The line scan looks at whole blocks of 64 bytes and at each byte up to CR
// (0x0D), which takes in LF. It stops after the block where maxLines ends are
// found, returns where it stopped and sets highBit when it passed a byte above
// ASCII. Finding the bytes by masks rather than testing each one keeps the
// scan of a long file well below the cost of reading it.
qsizetype scanBlocksSse2(const char *data, qsizetype begin, qsizetype size, qsizetype maxLines,
                         LineEnds &ends, bool &highBit)
{
    const __m128i crOrBelow = _mm_set1_epi8('\r');
    __m128i high = _mm_setzero_si128();
    qsizetype i = begin;
    qsizetype count = ends.count;
    qsizetype *out = ends.out;
    qsizetype room = ends.list.size();
    while (i + LineEnds::kBlock <= size) {
        quint64 candidates = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i chunk =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + 16 * part));
            high = _mm_or_si128(high, chunk);
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(chunk, crOrBelow), chunk);
            candidates |= quint64(unsigned(_mm_movemask_epi8(low))) << (16 * part);
        }
        if (count + LineEnds::kBlock > room) {
            ends.count = count;
            ends.makeRoomForBlock();
            out = ends.out;
            room = ends.list.size();
        }
        for (; candidates != 0; candidates &= candidates - 1)
            takeLineEnd(data, begin, size, i + std::countr_zero(candidates), out, count);
        i += LineEnds::kBlock;
        if (maxLines > 0 && count >= maxLines)
            break;
    }
    ends.count = count;
    highBit = _mm_movemask_epi8(high) != 0;
    return i;
}

__attribute__((target("avx2,bmi"))) qsizetype scanBlocksAvx2(const char *data, qsizetype begin,
                                                             qsizetype size, qsizetype maxLines,
                                                             LineEnds &ends, bool &highBit)
{
    const __m256i crOrBelow = _mm256_set1_epi8('\r');
    __m256i high = _mm256_setzero_si256();
    qsizetype i = begin;
    qsizetype count = ends.count;
    qsizetype *out = ends.out;
    qsizetype room = ends.list.size();
    while (i + LineEnds::kBlock <= size) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + i + 32));
        high = _mm256_or_si256(high, _mm256_or_si256(first, second));
        const __m256i lowFirst = _mm256_cmpeq_epi8(_mm256_min_epu8(first, crOrBelow), first);
        const __m256i lowSecond = _mm256_cmpeq_epi8(_mm256_min_epu8(second, crOrBelow), second);
        quint64 candidates = quint64(unsigned(_mm256_movemask_epi8(lowFirst))) |
                             (quint64(unsigned(_mm256_movemask_epi8(lowSecond))) << 32);
        if (count + LineEnds::kBlock > room) {
            ends.count = count;
            ends.makeRoomForBlock();
            out = ends.out;
            room = ends.list.size();
        }
        for (; candidates != 0; candidates &= candidates - 1)
            takeLineEnd(data, begin, size, i + std::countr_zero(candidates), out, count);
        i += LineEnds::kBlock;
        if (maxLines > 0 && count >= maxLines)
            break;
    }
    ends.count = count;
    highBit = _mm256_movemask_epi8(high) != 0;
    return i;
}
#endif

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Well-formed UTF-8 as Qt's decoder takes it: no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut short.
bool isValidUtf8(const char *data, qsizetype size)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            i += 1 + asciiPrefix(data + i + 1, size - i - 1);
            continue;
        }
        qsizetype length;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // overlong below
            else if (lead == 0xED)
                high = 0x9F; // surrogates above
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90; // overlong below
            else if (lead == 0xF4)
                high = 0x8F; // past U+10FFFF above
        } else {
            return false;
        }
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (qsizetype k = 2; k < length; ++k) {
            if (!isContinuation(bytes[i + k]))
                return false;
        }
        i += length;
    }
    return true;
}

// UTF-16 code units of valid UTF-8: one a character, two above U+FFFF.
qsizetype utf16Length(const char *data, qsizetype size)
{
    qsizetype units = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        units += !isContinuation(byte) + (byte >= 0xF0);
    }
    return units;
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QString notRegularFile(const QString &verb, const QString &path)
{
    return QStringLiteral("Could not %1 %2: it is not a regular file.").arg(verb, quoted(path));
}

} // namespace

QString decodeText(QByteArrayView bytes)
{
    // Stateless, so that a file cut inside a character counts as not UTF-8
    // rather than losing its last bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start).toString());
    return lines;
}

TextLines::TextLines(QByteArray bytes, qsizetype maxLines) : m_bytes(std::move(bytes))
{
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    // A byte-order mark is skipped when the text is UTF-8, so the decoding
    // must be known before the lines; otherwise it is learnt while finding them.
    const bool byteOrderMark = size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
    if (byteOrderMark) {
        m_ascii = false;
        m_utf8 = isValidUtf8(data, size);
        m_begin = m_utf8 ? 3 : 0;
    }
    const auto [scanned, highBit] = findLineEnds(maxLines);
    if (!byteOrderMark) {
        m_ascii = !highBit && asciiPrefix(data + scanned, size - scanned) == size - scanned;
        m_utf8 = m_ascii || isValidUtf8(data, size);
    }
}

std::pair<qsizetype, bool> TextLines::findLineEnds(qsizetype maxLines)
{
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    if (maxLines == 0)
        return {m_begin, false};

    LineEnds ends{m_ends};
    m_ends.resize(maxLines > 0 ? maxLines + LineEnds::kBlock : size / 64 + LineEnds::kBlock);
    ends.out = m_ends.data();
    qsizetype i = m_begin;
    bool highBit = false;
#ifdef PAVLUNE_X86_BLOCKS
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
    i = avx2 ? scanBlocksAvx2(data, i, size, maxLines, ends, highBit)
             : scanBlocksSse2(data, i, size, maxLines, ends, highBit);
#endif
    for (; i < size && !(maxLines > 0 && ends.count >= maxLines); ++i) {
        highBit |= static_cast<unsigned char>(data[i]) >= 0x80;
        ends.makeRoomForBlock();
        takeLineEnd(data, m_begin, size, i, ends.out, ends.count);
    }
    if (maxLines > 0 && ends.count >= maxLines) {
        m_ends.resize(maxLines);
        return {i, highBit};
    }
    // The last line may lack its end.
    if ((ends.count == 0 ? m_begin : startAfter(ends.out[ends.count - 1])) < size) {
        ends.makeRoomForBlock();
        ends.out[ends.count++] = size << 1;
    }
    m_ends.resize(ends.count);
    return {size, highBit};
}

qsizetype TextLines::lineStart(qsizetype index) const
{
    return index == 0 ? m_begin : startAfter(m_ends[index - 1]);
}

QString TextLines::at(qsizetype index) const
{
    const qsizetype start = lineStart(index);
    const qsizetype length = (m_ends.at(index) >> 1) - start;
    const char *data = m_bytes.constData() + start;
    if (m_ascii)
        return QString::fromLatin1(data, length);
    if (m_utf8) {
        // fromUtf8() would drop a byte-order mark at the line's start; only the
        // file's own first one goes.
        if (length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            return utf8.decode(QByteArrayView(data, length));
        }
        return QString::fromUtf8(data, length);
    }
    return decodeWindows1252(QByteArrayView(data, length));
}

qsizetype TextLines::lengthAt(qsizetype index) const
{
    const qsizetype start = lineStart(index);
    const qsizetype length = (m_ends.at(index) >> 1) - start;
    if (m_ascii || !m_utf8)
        return length;
    return utf16Length(m_bytes.constData() + start, length);
}

qsizetype TextLines::longest() const
{
    qsizetype longest = -1;
    qsizetype longestLength = -1;
    qsizetype start = m_begin;
    for (qsizetype index = 0; index < m_ends.size(); ++index) {
        const qsizetype bytes = (m_ends[index] >> 1) - start;
        // A line has no more characters than bytes: most need no counting.
        if (bytes > longestLength) {
            const qsizetype length = lengthAt(index);
            if (length > longestLength) {
                longest = index;
                longestLength = length;
            }
        }
        start = startAfter(m_ends[index]);
    }
    return longest;
}

QStringList TextLines::toStringList() const
{
    QStringList lines;
    lines.reserve(size());
    for (qsizetype index = 0; index < size(); ++index)
        lines.append(at(index));
    return lines;
}

TextFileContent readTextFile(const QString &path, qint64 sizeLimit)
{
    TextFileLines read = readTextLines(path, sizeLimit);
    TextFileContent content;
    content.status = read.status;
    content.lines = read.lines.toStringList();
    content.error = std::move(read.error);
    content.size = read.size;
    return content;
}

TextFileLines readTextLines(const QString &path, qint64 sizeLimit, qsizetype maxLines)
{
    TextFileLines content;
    const QFileInfo info(path);
    if (info.isDir()) {
        content.error = QStringLiteral("Could not open %1: it is a folder.").arg(quoted(path));
        return content;
    }
    // A named pipe would block and a device may never end.
    if (info.exists() && !info.isFile()) {
        content.error = notRegularFile(QStringLiteral("open"), path);
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error =
            QStringLiteral("Could not open %1: %2.").arg(quoted(path), file.errorString());
        return content;
    }
    content.size = file.size();
    if (sizeLimit >= 0 && content.size > sizeLimit) {
        content.status = TextFileLines::Status::TooLarge;
        content.error = QString::fromLatin1(kTooLargeMessage);
        return content;
    }
    // No more than the limit, should the file have grown since its size was taken.
    QByteArray bytes = sizeLimit >= 0 ? file.read(sizeLimit + 1) : file.readAll();
    if (file.error() != QFileDevice::NoError) {
        content.error =
            QStringLiteral("Could not read %1: %2.").arg(quoted(path), file.errorString());
        return content;
    }
    if (sizeLimit >= 0 && bytes.size() > sizeLimit) {
        content.status = TextFileLines::Status::TooLarge;
        content.error = QString::fromLatin1(kTooLargeMessage);
        return content;
    }
    content.lines = TextLines(std::move(bytes), maxLines);
    content.status = TextFileLines::Status::Read;
    return content;
}

void appendLine(QByteArray &out, QStringView line)
{
    out.append(line.toUtf8());
    out.append("\r\n", 2);
}

void appendLine(QByteArray &out, std::string_view utf8Line)
{
    out.append(utf8Line.data(), qsizetype(utf8Line.size()));
    out.append("\r\n", 2);
}

SafeFileWriter::SafeFileWriter(const QString &path) : m_path(path), m_file(path) {}

SafeFileWriter::~SafeFileWriter() = default;

QString SafeFileWriter::failure(const QString &reason)
{
    m_file.cancelWriting();
    return QStringLiteral("Could not write %1: %2.").arg(quoted(m_path), reason);
}

QString SafeFileWriter::open()
{
    QFileInfo target(m_path);
    // A link is followed, so that the file it names is replaced and the link stays.
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    if (target.isDir())
        return QStringLiteral("Could not write %1: it is a folder.").arg(quoted(m_path));
    // The new file is renamed into place, which would destroy a named pipe or a device.
    if (target.exists() && !target.isFile())
        return notRegularFile(QStringLiteral("write"), m_path);
    // Unbuffered, so that every write reaches the file at once and a full
    // disk shows at the write, before the new file could replace the old one.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(m_file.errorString());
    return {};
}

QString SafeFileWriter::write(QByteArrayView bytes)
{
    // A short write (a file size limit) is followed by one that says why.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 count = m_file.write(bytes.data() + written, bytes.size() - written);
        if (count <= 0)
            return failure(m_file.errorString());
        written += count;
    }
    return {};
}

QString SafeFileWriter::commit()
{
    // The new file is synced to the disk before it is renamed into place, so
    // that a power cut right after a save cannot leave an empty file.
    if (!m_file.commit())
        return failure(m_file.errorString());
    return {};
}

QString writeFileSafely(const QString &path, QByteArrayView bytes)
{
    SafeFileWriter file(path);
    QString error = file.open();
    if (error.isEmpty())
        error = file.write(bytes);
    if (error.isEmpty())
        error = file.commit();
    return error;
}

QString joinPath(const QString &folder, const QString &fileName)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

} // namespace pavlune
