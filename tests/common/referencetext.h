#pragma once

// The plain reading of a text file, the way the rules say it, against which
// the program's one-pass line reader is checked by tests and fuzz targets.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace pavlune {

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark is skipped), else
// Windows-1252, the code page of files made on Windows systems.
QString decodeText(QByteArrayView bytes);

// The lines of a text: CR LF, a lone CR and a lone LF each end a line, and the
// last line may lack its end. An empty text has no lines.
QStringList splitLines(QStringView text);

} // namespace pavlune
