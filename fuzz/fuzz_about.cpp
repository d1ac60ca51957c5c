// SPDX-License-Identifier: MIT
// The project description file read for the About box.
#include "fuzzfile.h"

#include "files/aboutfile.h"
#include "files/textlines.h"

using namespace pavlune;

namespace {

const QLatin1StringView kVersionKeys[] = {
    QLatin1StringView("VersionComments"),
    QLatin1StringView("VersionCompanyName"),
    QLatin1StringView("MajorVer"),
    QLatin1StringView("MinorVer"),
    QLatin1StringView("RevisionVer"),
    QLatin1StringView("VersionDescription"),
    QLatin1StringView("VersionLegalCopyright"),
    QLatin1StringView("VersionLegalTrademarks"),
    QLatin1StringView("VersionProductName"),
    QLatin1StringView("VersionFileDescription"),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFile file(QString::fromLatin1(kProjectDescriptionFileName));
    file.write(data, size);

    const TextFileContent content = readTextFile(file.path());
    FUZZ_CHECK(content.read());
    const AboutText about = composeAbout(content.lines);

    // The title is empty, or made from a line that holds "Title".
    const QString titleStart = QStringLiteral("This Software ");
    if (!about.title.isEmpty()) {
        FUZZ_CHECK(about.title.startsWith(titleStart));
        FUZZ_CHECK(content.lines.contains(about.title.mid(titleStart.size())));
        FUZZ_CHECK(about.title.contains(QLatin1StringView("Title")));
    }
    // The text is the matching lines, each once per key it holds, with LF CR.
    QString expected;
    for (const QString &line : content.lines) {
        for (const QLatin1StringView key : kVersionKeys) {
            if (line.contains(key))
                expected += line + QStringLiteral("\n\r");
        }
    }
    FUZZ_CHECK(about.text == expected);
    return 0;
}
