// The help file as the viewer and the editor read it, and the editor's save
// read back.
#include "fuzzfile.h"

#include "common/referencetext.h"
#include "files/helpfile.h"
#include "files/savefile.h"
#include "files/textlines.h"

using namespace pavlune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFile file(QString::fromLatin1(kHelpFileName));
    static const QString savedPath = file.folder() + QStringLiteral("/saved.txt");
    file.write(data, size);

    // The viewer lists every line, whatever the size.
    const TextFileContent viewer = readTextFile(file.path());
    FUZZ_CHECK(viewer.read());
    FUZZ_CHECK(viewer.lines == readLines(FuzzFile::bytes(data, size)));

    const TextFileContent editor = readTextFile(file.path(), kLoadSizeLimit);
    if (qint64(size) > kLoadSizeLimit) {
        FUZZ_CHECK(editor.status == TextFileContent::Status::TooLarge);
        FUZZ_CHECK(editor.lines.isEmpty());
        return 0;
    }
    FUZZ_CHECK(editor.read());
    FUZZ_CHECK(editor.lines == viewer.lines);
    const QString text = editor.lines.join(QStringLiteral("\r\n"));

    // The save writes the text and one CR LF, which the next load does not
    // turn into an extra line: the editor shows the same text again.
    QByteArray saved;
    appendLine(saved, QStringView(text));
    FUZZ_CHECK(writeFileSafely(savedPath, saved).isEmpty());
    const TextFileContent reloaded = readTextFile(savedPath, kLoadSizeLimit);
    if (saved.size() > kLoadSizeLimit) {
        FUZZ_CHECK(reloaded.status == TextFileContent::Status::TooLarge);
        return 0;
    }
    FUZZ_CHECK(reloaded.read());
    if (!startsWithByteOrderMark(editor.lines))
        FUZZ_CHECK(reloaded.lines.join(QStringLiteral("\r\n")) == text);
    return 0;
}
