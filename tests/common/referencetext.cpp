// SPDX-License-Identifier: MIT
#include "common/referencetext.h"

#include "files/decoding.h"

#include <QStringDecoder>

namespace pavlune {

QString decodeText(QByteArrayView bytes)
{
    // Stateless, so that a line cut inside a character counts as not UTF-8
    // rather than losing its last bytes; a byte-order mark stays a character.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeLine(bytes, TextEncoding::Windows1252);
}

QStringList readLines(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(decodeText(bytes.sliced(start, i - start)));
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(decodeText(bytes.sliced(start)));
    return lines;
}

} // namespace pavlune
