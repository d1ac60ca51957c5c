// SPDX-License-Identifier: MIT
#include "windows/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace pavlune {

int twips(int value, const QWidget *widget)
{
    const QScreen *screen =
        widget && widget->screen() ? widget->screen() : qGuiApp->primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // 1440 twips at 96 dpi gives 96 pixels, and 15 twips gives 1. The primary screen is used when
    // there is no widget or it has no screen, and 96 dpi is used when there is no screen at all.
    return int(std::lround(value * dpi / 1440.0));
}

QRect twipsRect(int left, int top, int width, int height, const QWidget *widget)
{
    return {twips(left, widget), twips(top, widget), twips(width, widget), twips(height, widget)};
}

} // namespace pavlune
