// SPDX-License-Identifier: MIT
#include "files/textlines.h"

#include "files/filemessages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PAVLUNE_X86_BLOCKS
#endif

namespace pavlune {

namespace {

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
// found and returns where it stopped. Finding the bytes by masks rather than
// testing each one keeps the scan of a long file well below the cost of
// reading it.
qsizetype scanBlocks(const char *data, qsizetype begin, qsizetype size, qsizetype maxLines,
                     LineEnds &ends)
{
    const __m128i crOrBelow = _mm_set1_epi8('\r');
    qsizetype i = begin;
    qsizetype count = ends.count;
    qsizetype *out = ends.out;
    qsizetype room = ends.list.size();
    while (i + LineEnds::kBlock <= size) {
        quint64 candidates = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i chunk =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i + 16 * part));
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
    return i;
}

#endif

} // namespace

TextLines::TextLines(QByteArray bytes, qsizetype maxLines) : m_bytes(std::move(bytes))
{
    if (m_bytes.startsWith("\xEF\xBB\xBF"))
        m_begin = 3;
    findLineEnds(maxLines);
}

void TextLines::findLineEnds(qsizetype maxLines)
{
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    if (maxLines == 0)
        return;

    LineEnds ends{m_ends};
    m_ends.resize(maxLines > 0 ? maxLines + LineEnds::kBlock : size / 64 + LineEnds::kBlock);
    ends.out = m_ends.data();
    qsizetype i = m_begin;
#ifdef PAVLUNE_X86_BLOCKS
    i = scanBlocks(data, i, size, maxLines, ends);
#endif
    for (; i < size && !(maxLines > 0 && ends.count >= maxLines); ++i) {
        ends.makeRoomForBlock();
        takeLineEnd(data, m_begin, size, i, ends.out, ends.count);
    }
    if (maxLines > 0 && ends.count >= maxLines) {
        m_ends.resize(maxLines);
        return;
    }
    // The last line may lack its end.
    if ((ends.count == 0 ? m_begin : startAfter(ends.out[ends.count - 1])) < size) {
        ends.makeRoomForBlock();
        ends.out[ends.count++] = size << 1;
    }
    m_ends.resize(ends.count);
}

QByteArrayView TextLines::lineAt(qsizetype index) const
{
    const qsizetype start = index == 0 ? m_begin : startAfter(m_ends[index - 1]);
    return QByteArrayView(m_bytes.constData() + start, (m_ends.at(index) >> 1) - start);
}

QString TextLines::at(qsizetype index) const
{
    const QByteArrayView line = lineAt(index);
    return decodeLine(line, encodingOf(line));
}

QString TextLines::startAt(qsizetype index, qsizetype maxLength, bool *goesOn) const
{
    const QByteArrayView line = lineAt(index);
    return decodeLineStart(line, encodingOf(line), maxLength, goesOn);
}

qsizetype TextLines::lengthAt(qsizetype index) const
{
    const QByteArrayView line = lineAt(index);
    return decodedLength(line, encodingOf(line));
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
        content.error = QStringLiteral("Could not open %1: it is a folder.").arg(quotedPath(path));
        return content;
    }
    // A named pipe would block and a device may never end.
    if (info.exists() && !info.isFile()) {
        content.error = notRegularFileMessage(QStringLiteral("open"), path);
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error =
            QStringLiteral("Could not open %1: %2.").arg(quotedPath(path), file.errorString());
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
            QStringLiteral("Could not read %1: %2.").arg(quotedPath(path), file.errorString());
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

} // namespace pavlune
