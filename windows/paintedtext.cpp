// SPDX-License-Identifier: MIT
#include "windows/paintedtext.h"

#include <algorithm>
#include <utility>

namespace pavlune {

QString paintedText(const QString &line)
{
    return paintedText(line, false);
}

QString paintedText(QString start, bool goesOn)
{
    if (!goesOn && start.size() <= kPaintedLength)
        return start;
    qsizetype keep = std::min(start.size(), kPaintedLength - 1);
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

} // namespace pavlune
