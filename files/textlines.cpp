// SPDX-License-Identifier: MIT
#include "files/textlines.h"

#include "files/filemessages.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace pavlune {

TextLines::TextLines(QByteArray bytes, qsizetype maxLines) : m_bytes(std::move(bytes))
{
    if (m_bytes.startsWith("\xEF\xBB\xBF"))
        m_begin = 3;
    findLineEnds(maxLines);
}

// Stores each line's end as its CR or LF position shifted up one bit, with the low bit set for a
// CR LF; for "a\r\nb" the CR LF gives 3 and the unended "b" gives 4 << 1 = 8. A negative maxLines
// means no limit, and zero gives no lines.
void TextLines::findLineEnds(qsizetype maxLines)
{
    // The files read this way are small (an action set or the help file is
    // at most 65,000 bytes): one plain pass.
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    const auto full = [&] { return maxLines >= 0 && m_ends.size() >= maxLines; };
    for (qsizetype i = m_begin; i < size && !full(); ++i) {
        // The test at m_begin stops an LF at the first byte from reading the byte before the text.
        if (data[i] == '\r')
            m_ends.append((i << 1) | qsizetype(i + 1 < size && data[i + 1] == '\n'));
        else if (data[i] == '\n' && (i == m_begin || data[i - 1] != '\r'))
            m_ends.append(i << 1);
    }
    // A capped scan stops here without adding the text's end, so it holds exactly maxLines ends.
    if (full())
        return;
    // The last line may lack its end.
    if ((m_ends.isEmpty() ? m_begin : startAfter(m_ends.constLast())) < size)
        m_ends.append(size << 1);
}

// The line's bytes run from the start after the previous end to this end's position, without its
// CR or LF.
QByteArrayView TextLines::lineAt(qsizetype index) const
{
    const qsizetype start = index == 0 ? m_begin : startAfter(m_ends[index - 1]);
    return QByteArrayView(m_bytes.constData() + start, (m_ends.at(index) >> 1) - start);
}

// The encoding is judged from this line's bytes alone, so lines of one file may decode
// differently.
QString TextLines::at(qsizetype index) const
{
    const QByteArrayView line = lineAt(index);
    return decodeLine(line, encodingOf(line));
}

// Decodes only the start of the line, up to maxLength, through decodeLineStart with the same
// per-line encoding.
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

// Returns -1 when there are no lines. The strict comparisons keep the first of equal lines: with
// lengths 5, 3, 5, index 0 wins and index 2 is never counted.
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

// Every line that readTextLines found is decoded into a string at once; status, error and size are
// passed through as they are.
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

// Folders, pipes and devices are refused before opening, and the size is checked before any byte
// is read.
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
    // Reading limit + 1 bytes shows a file that grew past the limit after its size was taken.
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
