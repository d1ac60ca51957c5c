// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace pavlune {

// How the file messages name a file and say why it was not taken.
inline QString quotedPath(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

inline QString notRegularFileMessage(const QString &verb, const QString &path)
{
    return QStringLiteral("Could not %1 %2: it is not a regular file.").arg(verb, quotedPath(path));
}

} // namespace pavlune
