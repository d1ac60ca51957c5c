/*
 * Wraps the chosen style in a proxy that changes two things and passes everything else to the base
 * style. drawPrimitive sends line-edit frames to drawCachedFrame. That method draws a frame once
 * into a pixmap, keeps it in QPixmapCache under a key built from everything in the option that
 * changes its look, and then copies it. When a case does not qualify, it returns false and the
 * base style draws directly. standardIcon answers the two toolbar extension pixmaps with an icon
 * whose engine asks the base style only on first use and keeps the result.
 */
#include "windows/pavlunestyle.h"

#include <cmath>

#include <QGuiApplication>
#include <QIconEngine>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOption>

namespace pavlune {

namespace {

// An icon of the base style, asked for only when it is first drawn or measured.
class DeferredStandardIcon final : public QIconEngine
{
public:
    DeferredStandardIcon(QStyle *style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : m_style(style), m_which(which), m_direction(direction)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // AlignCenter keeps a smaller icon pixmap centred in the rectangle.
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Asking whether the icon is null makes it, like any other use.
    bool isNull() override { return icon().isNull(); }
    QIconEngine *clone() const override
    {
        auto *copy = new DeferredStandardIcon(m_style, m_which, m_direction);
        // A clone made after first use shares the icon already made; one made before makes its
        // own.
        copy->m_icon = m_icon;
        copy->m_made = m_made;
        return copy;
    }

private:
    const QIcon &icon()
    {
        // If the base style has been destroyed, an empty icon is returned and m_made stays false.
        if (!m_made && m_style) {
            m_made = true;
            QStyleOption option;
            // The direction captured when the icon was asked for lets the base style choose the
            // icon for that direction.
            option.direction = m_direction;
            m_icon = m_style->standardIcon(m_which, &option);
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    Qt::LayoutDirection m_direction;
    QIcon m_icon;
    bool m_made = false;
};

} // namespace

PavluneStyle::PavluneStyle(QStyle *base) : QProxyStyle(base)
{
    const QString baseName = baseStyle()->name();
    // The base style's name is compared case-insensitively.
    m_framesFromOptionAlone = baseName.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
                              baseName.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

void PavluneStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    // Only line-edit frames are cached; every other primitive goes straight to the base style.
    if (element == PE_FrameLineEdit && drawCachedFrame(element, option, painter, widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool PavluneStyle::drawCachedFrame(PrimitiveElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // A pixel copy matches a fresh drawing only on the raster engine with at most a translation,
    // and an empty rectangle has nothing to copy.
    if (!m_framesFromOptionAlone || !frame || !painter->paintEngine() ||
        painter->paintEngine()->type() != QPaintEngine::Raster ||
        painter->transform().type() > QTransform::TxTranslate || option->rect.isEmpty())
        return false;
    // A fractional scale would place the copy between pixels.
    const qreal scale = painter->device()->devicePixelRatio();
    // A ratio of 2 is accepted; 1.5 is refused.
    if (scale != std::floor(scale))
        return false;

    // The rectangle's position is left out of the key, because the copy is drawn at the origin and
    // can be placed anywhere. The palette's cacheKey changes whenever the palette does.
    const QString key = QStringLiteral("pavlune-frame-%1-%2-%3x%4-%5-%6-%7-%8-%9")
                            .arg(element)
                            .arg(option->palette.cacheKey())
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(int(option->state))
                            .arg(int(option->direction))
                            .arg(scale)
                            .arg(frame->lineWidth)
                            .arg(QString::number(frame->midLineWidth) + u'-' +
                                 QString::number(int(frame->features)) + u'-' +
                                 QString::number(int(frame->frameShape)));
    QPixmap copy;
    if (!QPixmapCache::find(key, &copy)) {
        // The pixmap is sized in device pixels: a 200 by 30 frame at ratio 2 is 400 by 60, and
        // setting the ratio lets drawing use logical coordinates.
        copy = QPixmap(option->rect.size() * scale);
        copy.setDevicePixelRatio(scale);
        copy.fill(Qt::transparent);
        QStyleOptionFrame local = *frame;
        local.rect.moveTopLeft(QPoint(0, 0));
        QPainter copyPainter(&copy);
        // The call goes to QProxyStyle directly, because calling this class's own drawPrimitive
        // would come back here.
        QProxyStyle::drawPrimitive(element, &local, &copyPainter, widget);
        copyPainter.end();
        // If the cache does not keep the pixmap, this drawing still uses it and a later one draws
        // it again.
        QPixmapCache::insert(key, copy);
    }
    painter->drawPixmap(option->rect.topLeft(), copy);
    return true;
}

QIcon PavluneStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton ||
        standardIcon == SP_ToolBarVerticalExtensionButton) {
        // The direction comes from the option, then from the widget, then from the application.
        const Qt::LayoutDirection direction =
            option ? option->direction
                   : (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection());
        return QIcon(new DeferredStandardIcon(baseStyle(), standardIcon, direction));
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

} // namespace pavlune
