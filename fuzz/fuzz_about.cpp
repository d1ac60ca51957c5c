// SPDX-License-Identifier: MIT
// The project description file read for the About box. The expectations are
// what any About text must be, whatever the file holds, rather than a second
// way of making it.
#include "fuzzfile.h"

#include "files/aboutfile.h"
#include "files/textlines.h"

using namespace pavlune;

namespace {

const QString kTitleStart = QStringLiteral("This Software ");
const QString kLineEnd = QStringLiteral("\n\r");
// The About box shows the lines of ten keys; a line is shown once for each
// key it holds, so at most this many times.
constexpr qsizetype kMostShowingsOfALine = 10;
// A line that holds exactly one of the keys, and no title.
const QString kOneKeyLine = QStringLiteral("MajorVer=7");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFile file(QString::fromLatin1(kProjectDescriptionFileName));
    file.write(data, size);

    const TextFileContent content = readTextFile(file.path());
    FUZZ_CHECK(content.read());
    const QStringList &lines = content.lines;
    const AboutText about = composeAbout(lines);

    // The title comes from the last line that names a title, or there is none.
    qsizetype titleLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QLatin1StringView("Title")))
            titleLine = i;
    }
    if (titleLine < 0)
        FUZZ_CHECK(about.title.isEmpty());
    else
        FUZZ_CHECK(about.title == kTitleStart + lines[titleLine]);

    // The text is whole lines of the file, each ended by LF CR, in the file's
    // order, each shown a bounded number of times; every key's name holds
    // "Ver", so a line without it is never shown.
    QStringList shown = about.text.split(kLineEnd);
    FUZZ_CHECK(shown.takeLast().isEmpty());
    qsizetype line = -1;
    qsizetype showings = 0;
    for (const QString &piece : std::as_const(shown)) {
        // The same line again, or a later one (which may read the same).
        if (line >= 0 && lines[line] == piece && showings < kMostShowingsOfALine) {
            ++showings;
        } else {
            for (++line; line < lines.size() && lines[line] != piece;)
                ++line;
            showings = 1;
        }
        FUZZ_CHECK(line < lines.size());
        FUZZ_CHECK(piece.contains(QLatin1StringView("Ver")));
    }

    // Each line counts on its own: the text is the texts of the lines alone,
    // one after another.
    QString lineByLine;
    for (const QString &each : lines)
        lineByLine += composeAbout({each}).text;
    FUZZ_CHECK(about.text == lineByLine);

    // A line of one key more is shown once more, at the end, and leaves the
    // title as it was.
    const AboutText longer = composeAbout(lines + QStringList{kOneKeyLine});
    FUZZ_CHECK(longer.text == about.text + kOneKeyLine + kLineEnd);
    FUZZ_CHECK(longer.title == about.title);
    return 0;
}
