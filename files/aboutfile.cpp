// SPDX-License-Identifier: MIT
#include "files/aboutfile.h"

namespace pavlune {

namespace {

// A line counts as a version line when it holds one of these keys anywhere in it, not only before
// its "=".
constexpr QLatin1StringView kVersionKeys[] = {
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

AboutText composeAbout(const QStringList &lines)
{
    AboutText about;
    for (const QString &line : lines) {
        // Each line holding "Title" replaces the title, so the last one wins. The same line can
        // also hold a version key and then goes into the text as well.
        if (line.contains(QLatin1StringView("Title")))
            about.title = QStringLiteral("This Software ") + line;
        // A line holding two keys is shown twice, once for each.
        for (const QLatin1StringView key : kVersionKeys) {
            if (line.contains(key))
                about.text += line + QStringLiteral("\n\r");
        }
    }
    // A file with no matching line gives an empty text and an empty title.
    return about;
}

} // namespace pavlune
