// SPDX-License-Identifier: MIT
// The help file as the viewer and the editor read it, and the editor's save
// read back.
#include "fuzzfile.h"

#include "common/referencetext.h"
#include "files/helpfile.h"
#include "files/savefile.h"

using namespace pavlune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFile file(QString::fromLatin1(kHelpFileName));
    static const QString savedPath = file.folder() + QStringLiteral("/saved.txt");
    file.write(data, size);

    // Both windows take the file whole, or refuse it unread when it is too large.
    const TextFileLines help = readHelpFile(file.path());
    if (qint64(size) > kLoadSizeLimit) {
        FUZZ_CHECK(help.status == TextFileLines::Status::TooLarge);
        FUZZ_CHECK(help.lines.isEmpty());
        return 0;
    }
    FUZZ_CHECK(help.read());
    const QStringList lines = help.lines.toStringList();
    FUZZ_CHECK(lines == readLines(FuzzFile::bytes(data, size)));
    const QString text = lines.join(QStringLiteral("\r\n"));

    // The save writes the text and one CR LF, which the next load does not
    // turn into an extra line: the editor shows the same text again.
    QByteArray saved;
    appendLine(saved, QStringView(text));
    FUZZ_CHECK(writeFileSafely(savedPath, saved).isEmpty());
    const TextFileLines reloaded = readHelpFile(savedPath);
    if (saved.size() > kLoadSizeLimit) {
        FUZZ_CHECK(reloaded.status == TextFileLines::Status::TooLarge);
        return 0;
    }
    FUZZ_CHECK(reloaded.read());
    if (!startsWithByteOrderMark(lines))
        FUZZ_CHECK(reloaded.lines.toStringList().join(QStringLiteral("\r\n")) == text);
    return 0;
}
