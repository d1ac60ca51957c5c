// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace pavlune {

// Where an installed program keeps its settings, help and description files:
// "pavlune" in the user's data folder ($XDG_DATA_HOME, by default
// ~/.local/share), or an empty text when the system names no such folder.
QString perUserProgramFolder();

// Makes the program folder if need be and gives it copies of the files
// delivered with the installed program. A copy is made where the folder has
// none, and renewed where a newer package delivers a changed file while the
// copy is still the one made from the old; a copy the user changed, or put
// there, is never replaced. Returns an empty text, or what failed, a sentence
// a line, for the user.
QString provideDeliveredFiles(const QString &deliveredFolder, const QString &programFolder,
                              const QStringList &fileNames);

// The file in the program folder that lists the copies made, each with a
// digest of the bytes it was given.
inline constexpr char kDeliveredCopiesFileName[] = ".delivered-copies";

} // namespace pavlune
