#pragma once

#include <QByteArrayView>
#include <QString>

namespace pavlune {

// How the bytes of a text file are read: UTF-8 when they are valid UTF-8 (an
// all-ASCII text is both, one character a byte), else Windows-1252, the code
// page of files made on Windows systems.
enum class TextEncoding
{
    Ascii,
    Utf8,
    Windows1252
};

// Whether any byte is above 0x7F, so that the text is no plain ASCII.
bool hasBytesAbove7F(QByteArrayView bytes);

// The encoding of a whole text; the caller that has looked at every byte
// already says whether any is above 0x7F.
TextEncoding encodingOf(QByteArrayView bytes, bool hasBytesAbove7F);

// The bytes of one line, decoded as the whole text's encoding says. A
// byte-order mark inside the text stays a character.
QString decodeLine(QByteArrayView bytes, TextEncoding encoding);

// The start of decodeLine()'s result: at most maxLength UTF-16 code units
// (one fewer rather than half of a pair), decoding no more bytes than those
// take. goesOn tells whether the line has more after them.
QString decodeLineStart(QByteArrayView bytes, TextEncoding encoding, qsizetype maxLength,
                        bool *goesOn);

// The UTF-16 length of decodeLine()'s result, without decoding.
qsizetype decodedLength(QByteArrayView bytes, TextEncoding encoding);

} // namespace pavlune
