// SPDX-License-Identifier: MIT
#pragma once

#include "files/decoding.h"

#include <QString>
#include <QStringView>

class QFontMetrics;

namespace pavlune {

// The most of a line that a list paints. A record row shows no more than the
// view's width, and even at two pixels a character 4096 characters reach past
// the widest screens; a longer line ends in an ellipsis there, to which the
// help viewer scrolls sideways. Painting and measuring a line thus cost the
// same for a million characters as for a few thousand.
inline constexpr qsizetype kPaintedLength = 4096;

// The role under which the record's model gives a row's painted text, so that
// a long row is never converted whole for painting.
inline constexpr int kPaintedTextRole = Qt::UserRole + 1;

// What a list paints of a line: the whole line when it has at most
// kPaintedLength characters, else its first kPaintedLength - 1 and an ellipsis.
QString paintedText(const QString &line);

// The same from the line's start alone, with whether the line goes on after it.
QString paintedText(QString start, bool goesOn);

// The same from the line's bytes, decoding no more than the painted text takes.
QString paintedText(QByteArrayView bytes, TextEncoding encoding);

// A piece of text as painted in a width: all of it, with the width it takes,
// or its start cut with an ellipsis (no wider than the width).
struct FittedText
{
    QString text;
    int advance = 0; // when whole
    bool cut = false;
};

// What of a text fits in a width, cut as Qt cuts text with an ellipsis. Only a
// piece of the text about as long as the width holds is ever measured: half as
// much again as characters of average width fill, doubled while it fits.
FittedText fitText(const QFontMetrics &metrics, QStringView text, int width);

} // namespace pavlune
