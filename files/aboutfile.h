// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace pavlune {

// The project description file in the program folder: key=value lines.
inline constexpr char kProjectDescriptionFileName[] = "Pavlune.project";

struct AboutText
{
    QString text;  // matching lines, each followed by LF CR
    QString title; // "This Software " + the last line holding "Title", or empty
};

// Picks the title line and the version lines out of the file's lines.
AboutText composeAbout(const QStringList &lines);

} // namespace pavlune
