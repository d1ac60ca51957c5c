// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>

namespace pavlune {

// How the bytes of a line of a text file are read: UTF-8 when they are valid
// UTF-8 (an all-ASCII line is both, one character a byte), else Windows-1252,
// the code page of files made on Windows systems. Each line is read on its own,
// so that a stray byte in one line never changes how another reads.
enum class TextEncoding
{
    Ascii,
    Utf8,
    Windows1252
};

// The encoding of one line's bytes.
TextEncoding encodingOf(QByteArrayView line);

// The bytes of one line, decoded as the encoding says. A byte-order mark
// inside the text stays a character.
QString decodeLine(QByteArrayView bytes, TextEncoding encoding);

// The start of decodeLine()'s result: at most maxLength UTF-16 code units
// (one fewer rather than half of a pair), decoding no more bytes than those
// take. goesOn tells whether the line has more after them.
QString decodeLineStart(QByteArrayView bytes, TextEncoding encoding, qsizetype maxLength,
                        bool *goesOn);

// The UTF-16 length of decodeLine()'s result, without decoding.
qsizetype decodedLength(QByteArrayView bytes, TextEncoding encoding);

} // namespace pavlune
