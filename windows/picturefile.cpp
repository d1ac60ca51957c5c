// SPDX-License-Identifier: MIT
#include "windows/picturefile.h"

#include "files/savefile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace pavlune {

namespace {

bool isSvg(const QString &path)
{
    // The test ignores case, so "chart.SVG" is written as SVG.
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

} // namespace

QString pictureFileName(const QString &chosen)
{
    // "chart" becomes "chart.png", "chart.jpg" becomes "chart.jpg.png", and "Chart.PNG" stays as
    // it is.
    if (isSvg(chosen) || chosen.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".png");
}

QString savePicture(const QString &path, QSize size, const QString &title, const QFont &font,
                    const std::function<void(QPainter &, const QRect &)> &paint)
{
    // The picture is encoded whole in memory and handed to writeFileSafely in one piece.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRect area(QPoint(0, 0), size);
    if (isSvg(path)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(area);
        svg.setTitle(title);
        QPainter painter(&svg);
        painter.setFont(font);
        paint(painter, area);
    } else {
        // RGB32 has no alpha channel, so the saved PNG is opaque.
        QImage image(size, QImage::Format_RGB32);
        {
            // The painter is ended when this block closes, before the image is encoded.
            QPainter painter(&image);
            painter.setFont(font);
            paint(painter, area);
        }
        image.save(&buffer, "PNG");
    }
    return writeFileSafely(path, bytes);
}

} // namespace pavlune
