#include "common/referencetext.h"

#include "files/decoding.h"

#include <QStringDecoder>

namespace pavlune {

QString decodeText(QByteArrayView bytes)
{
    // Stateless, so that a file cut inside a character counts as not UTF-8
    // rather than losing its last bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeLine(bytes, TextEncoding::Windows1252);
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

} // namespace pavlune
