// SPDX-License-Identifier: MIT
#include "windows/paintedtext.h"

#include <QFontMetrics>

#include <algorithm>
#include <utility>

namespace pavlune {

QString paintedText(const QString &line)
{
    // A whole line is a start that does not go on, so it is cut only for its length.
    return paintedText(line, false);
}

QString paintedText(QString start, bool goesOn)
{
    if (!goesOn && start.size() <= kPaintedLength)
        return start;
    // A start that goes on keeps at most 4095 characters before the ellipsis. A 10-character start
    // that goes on gives those 10 and an ellipsis.
    qsizetype keep = std::min(start.size(), kPaintedLength - 1);
    // A high surrogate left last is dropped too, so the result is 4094 characters and an ellipsis
    // rather than half a pair.
    if (keep > 0 && start.at(keep - 1).isHighSurrogate())
        --keep;
    start.truncate(keep);
    start += QChar(0x2026);
    return start;
}

QString paintedText(QByteArrayView bytes, TextEncoding encoding)
{
    bool goesOn = false;
    QString start = decodeLineStart(bytes, encoding, kPaintedLength, &goesOn);
    return paintedText(std::move(start), goesOn);
}

FittedText fitText(const QFontMetrics &metrics, QStringView text, int width)
{
    const qsizetype filled = std::max(0, width) / std::max(1, metrics.averageCharWidth());
    // Width 300 with characters 7 pixels wide on average fills 42; the first piece is 42 + 21 + 8
    // = 71 characters, then 142, 284 and so on while it fits.
    qsizetype length = filled + filled / 2 + 8;
    for (;;) {
        if (length >= text.size()) {
            const QString whole = text.toString();
            const int advance = metrics.horizontalAdvance(whole);
            if (advance <= width)
                return {whole, advance, false};
            return {metrics.elidedText(whole, Qt::ElideRight, width), 0, true};
        }
        // Never half of a surrogate pair.
        if (text.at(length - 1).isHighSurrogate())
            ++length;
        const QString piece = text.first(length).toString();
        // The piece comes back whole when it fits.
        QString elided = metrics.elidedText(piece, Qt::ElideRight, width);
        // elidedText changes the length only when it cuts, so a changed size means the piece does
        // not fit.
        if (elided.size() != piece.size())
            return {std::move(elided), 0, true};
        length *= 2;
    }
}

} // namespace pavlune
