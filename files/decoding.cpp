// SPDX-License-Identifier: MIT
#include "files/decoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace pavlune {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five codes it
// leaves undefined keep their Latin-1 meaning. Qt decodes it only through
// ICU, by name, where the build has it; these 32 codes make every file made
// on Windows read the same on any build.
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

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

bool hasBytesAbove7F(QByteArrayView bytes)
{
    // Eight bytes at a time: most lines are ASCII, and this is all they need.
    quint64 seen = 0;
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        seen |= word;
    }
    for (; i < bytes.size(); ++i)
        seen |= static_cast<unsigned char>(bytes[i]);
    return (seen & 0x8080808080808080ULL) != 0;
}

} // namespace

TextEncoding encodingOf(QByteArrayView line)
{
    if (!hasBytesAbove7F(line))
        return TextEncoding::Ascii;
    return line.isValidUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QString decodeLine(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Ascii:
        return QString::fromLatin1(bytes);
    case TextEncoding::Utf8:
        // fromUtf8() would drop a byte-order mark at the line's start; only
        // the file's own first one goes, and the reader skips that.
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            return utf8.decode(bytes);
        }
        return QString::fromUtf8(bytes);
    case TextEncoding::Windows1252:
        break;
    }
    return decodeWindows1252(bytes);
}

QString decodeLineStart(QByteArrayView bytes, TextEncoding encoding, qsizetype maxLength,
                        bool *goesOn)
{
    maxLength = std::max<qsizetype>(0, maxLength);
    if (encoding != TextEncoding::Utf8) {
        *goesOn = bytes.size() > maxLength;
        return decodeLine(bytes.first(std::min(bytes.size(), maxLength)), encoding);
    }
    // The cut falls before a character, not in it.
    const auto cutAt = [bytes](qsizetype end) {
        for (int back = 0; back < 3 && end < bytes.size() && end > 0 && isContinuation(bytes[end]);
             ++back)
            --end;
        return end;
    };
    // Most lines are ASCII, a byte a unit; else no character takes more than
    // three bytes a unit, so that many bytes hold the units asked for.
    qsizetype end = cutAt(std::min(bytes.size(), maxLength));
    QString start = decodeLine(bytes.first(end), encoding);
    if (start.size() < maxLength && end < bytes.size()) {
        end = cutAt(std::min(bytes.size(), 3 * maxLength));
        start = decodeLine(bytes.first(end), encoding);
    }
    *goesOn = end < bytes.size() || start.size() > maxLength;
    if (start.size() > maxLength) {
        qsizetype keep = maxLength;
        if (keep > 0 && start.at(keep - 1).isHighSurrogate())
            --keep;
        start.truncate(keep);
    }
    return start;
}

qsizetype decodedLength(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding != TextEncoding::Utf8)
        return bytes.size();
    // One unit a character, two above U+FFFF.
    qsizetype units = 0;
    for (const char byte : bytes)
        units += !isContinuation(byte) + (static_cast<unsigned char>(byte) >= 0xF0);
    return units;
}

} // namespace pavlune
