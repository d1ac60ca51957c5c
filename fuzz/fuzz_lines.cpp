// SPDX-License-Identifier: MIT
// The line reader: splitting at CR LF, CR and LF and decoding each line as
// UTF-8 or Windows-1252, from bytes and from a file.
#include "fuzzfile.h"

#include "common/referencetext.h"
#include "files/savefile.h"
#include "files/textlines.h"

using namespace pavlune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFile file(QStringLiteral("lines.txt"));
    const QByteArrayView bytes = FuzzFile::bytes(data, size);

    const QStringList lines = readLines(bytes);
    // One character per byte at most: UTF-8 takes one to four, Windows-1252 one.
    qsizetype characters = 0;
    for (const QString &line : lines) {
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
        characters += line.size();
    }
    FUZZ_CHECK(characters <= qsizetype(size));

    // Written back as the program writes lines, they read the same.
    QByteArray written;
    for (const QString &line : lines)
        appendLine(written, QStringView(line));
    if (!startsWithByteOrderMark(lines))
        FUZZ_CHECK(readLines(written) == lines);

    file.write(data, size);
    const TextFileContent content = readTextFile(file.path());
    FUZZ_CHECK(content.read());
    FUZZ_CHECK(content.size == qint64(size));
    FUZZ_CHECK(content.lines == lines);
    return 0;
}
