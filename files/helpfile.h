// SPDX-License-Identifier: MIT
#pragma once

#include "files/textlines.h"

#include <QString>

namespace pavlune {

inline constexpr char kHelpFileName[] = "PavluneHelp.txt";

// The help file as the viewer and the editor read it: one larger than
// kLoadSizeLimit comes back TooLarge, its size found before a byte is read,
// and each window then says kTooLargeMessage and keeps what it showed.
[[nodiscard]] inline TextFileLines readHelpFile(const QString &path)
{
    return readTextLines(path, kLoadSizeLimit);
}

} // namespace pavlune
