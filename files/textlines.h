// SPDX-License-Identifier: MIT
#pragma once

#include "files/decoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pavlune {

// The largest file the action boxes or the help editor take.
inline constexpr qint64 kLoadSizeLimit = 65000;
inline constexpr char kTooLargeMessage[] = "The file is too large to open.";

// The lines of a text held as its bytes, with where each line lies: a line is
// decoded only when asked for, so that a long file costs one pass over its
// bytes. CR LF, a lone CR and a lone LF each end a line, and the last line may
// lack its end; a UTF-8 byte-order mark at the start is skipped. Each line is
// decoded on its own (see TextEncoding), so that a stray byte spoils no other.
class TextLines
{
public:
    TextLines() = default;
    // Finds the lines of the bytes, all of them or only the first maxLines.
    explicit TextLines(QByteArray bytes, qsizetype maxLines = -1);

    qsizetype size() const { return m_ends.size(); }
    bool isEmpty() const { return m_ends.isEmpty(); }
    QString at(qsizetype index) const;
    // The start of a line, as decodeLineStart() gives it.
    QString startAt(qsizetype index, qsizetype maxLength, bool *goesOn) const;
    // The line's length in UTF-16 code units, without decoding it.
    qsizetype lengthAt(qsizetype index) const;
    // The index of the first of the longest lines, or -1 when there is none.
    qsizetype longest() const;
    QStringList toStringList() const;

private:
    void findLineEnds(qsizetype maxLines);
    // The bytes of a line, without its end.
    QByteArrayView lineAt(qsizetype index) const;
    // Where the line after the end lies.
    static qsizetype startAfter(qsizetype end) { return (end >> 1) + 1 + (end & 1); }

    QByteArray m_bytes;
    qsizetype m_begin = 0; // after a byte-order mark
    // Where each line ends (its CR or LF, or the text's end), shifted up a bit,
    // with the low bit set where the end is a CR LF.
    QList<qsizetype> m_ends;
};

struct TextFileContent
{
    enum class Status
    {
        Read,
        TooLarge,
        Failed
    };
    Status status = Status::Failed;
    QStringList lines;
    QString error; // why it failed, for the user
    qint64 size = 0;

    bool read() const { return status == Status::Read; }
};

// Reads a whole text file into lines. With a size limit, a larger file is not
// read and comes back TooLarge.
[[nodiscard]] TextFileContent readTextFile(const QString &path, qint64 sizeLimit = -1);

// The same, with the lines kept undecoded; with maxLines, only the first
// maxLines lines are found.
struct TextFileLines
{
    using Status = TextFileContent::Status;
    Status status = Status::Failed;
    TextLines lines;
    QString error;
    qint64 size = 0;

    bool read() const { return status == Status::Read; }
};
[[nodiscard]] TextFileLines readTextLines(const QString &path, qint64 sizeLimit = -1,
                                          qsizetype maxLines = -1);

} // namespace pavlune
