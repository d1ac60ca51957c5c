// SPDX-License-Identifier: MIT
#include "windows/helpfont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace pavlune {

QFont helpTextFont()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    // QFontInfo reports the font actually matched. If that font is not fixed-pitch, the system's
    // fixed font is used at the same size.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(9.75);
    }
    return font;
}

} // namespace pavlune
