#pragma once

#include <QProxyStyle>

namespace pavlune {

// The style the desktop or the command line chose, with two costs of a first
// window taken out. Text box frames of one size and state look alike, so each
// is drawn once and then copied: an antialiased frame costs some hundred times
// a copy, and the main window shows 26 of them at once. And the icon of the
// menu bar's overflow button, which shows only when the entries do not fit, is
// made only when it is first drawn, instead of image files being read for it
// as the bar is made.
class PavluneStyle final : public QProxyStyle
{
public:
    // Over the given style, or the application's style as the desktop or the
    // command line chose it.
    explicit PavluneStyle(QStyle *base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    bool drawCachedFrame(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                         const QWidget *widget) const;

    // Qt's own styles draw a frame from its option alone; others may animate
    // it from the widget, so their frames are drawn each time.
    bool m_framesFromOptionAlone = false;
};

} // namespace pavlune
