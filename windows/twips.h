// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QWidget;

namespace pavlune {

// Window sizes are laid out in twips, 1440 to the inch: 15 to a pixel at 96 dpi,
// scaled with the screen's logical dpi.
int twips(int value, const QWidget *widget);
QRect twipsRect(int left, int top, int width, int height, const QWidget *widget);

// The point size the windows are laid out for: the captions were placed for a
// narrow 8-point font, and at the toolkit's usual 9 or 10 points they would not
// fit their places.
inline constexpr double kLayoutPointSize = 8.25;

} // namespace pavlune
