// SPDX-License-Identifier: MIT
#pragma once

// The plain reading of a text file, the way the rules say it, against which
// the program's one-pass line reader is checked by tests and fuzz targets.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace pavlune {

// One line's bytes: UTF-8 when they are valid UTF-8, else Windows-1252, the
// code page of files made on Windows systems.
QString decodeText(QByteArrayView bytes);

// The lines of a text file, each decoded on its own: CR LF, a lone CR and a
// lone LF each end a line, and the last line may lack its end. An empty text
// has no lines; a UTF-8 byte-order mark at its start is skipped.
QStringList readLines(QByteArrayView bytes);

} // namespace pavlune
