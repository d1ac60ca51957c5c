// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QFont;
class QPainter;
class QRect;

namespace pavlune {

// The name a picture is saved under: as chosen where it ends in ".svg" or
// ".png", else with ".png" added.
QString pictureFileName(const QString &chosen);

// Writes what paint draws into an area of the size as a picture: SVG where the
// file name ends in ".svg", else PNG; safely, as every file. An empty text, or
// why it failed.
[[nodiscard]] QString savePicture(const QString &path, QSize size, const QString &title,
                                  const QFont &font,
                                  const std::function<void(QPainter &, const QRect &)> &paint);

} // namespace pavlune
