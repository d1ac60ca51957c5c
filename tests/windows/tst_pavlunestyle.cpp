// The program's style draws what its base style draws: a text box frame copied
// from its cache looks as the base style draws it, in every state, and the
// menu bar's overflow icon made late is the base style's icon.
#include "windows/pavlunestyle.h"

#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

using pavlune::PavluneStyle;

namespace {

// The frame drawn at a place in an image that holds other pixels already, so
// that what blends with the background shows as well.
QImage drawFrame(const QStyle &style, const QStyleOptionFrame &option)
{
    QImage image(option.rect.right() + 8, option.rect.bottom() + 8,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 120, 40));
    QPainter painter(&image);
    style.drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter);
    return image;
}

// The largest difference of a colour channel between two images of one size.
// A frame copied from the cache has gone through one more blend at its
// antialiased corners, which may round a channel the other way.
int largestDifference(const QImage &first, const QImage &second)
{
    if (first.size() != second.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb one = first.pixel(x, y);
            const QRgb other = second.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(one) - qRed(other)), std::abs(qGreen(one) - qGreen(other)),
                 std::abs(qBlue(one) - qBlue(other)), std::abs(qAlpha(one) - qAlpha(other))});
        }
    }
    return largest;
}

} // namespace

class TestPavluneStyle : public QObject
{
    Q_OBJECT

private slots:
    void framesLookAsTheBaseStyleDrawsThem_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("state");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("otherPalette");

        const QRect box(3, 5, 153, 19);
        const int enabled = QStyle::State_Enabled;
        const int focused = enabled | QStyle::State_HasFocus;
        for (const char *base : {"fusion", "windows"}) {
            const QString name = QString::fromLatin1(base);
            const auto row = [base](const char *what) -> QTestData & {
                return QTest::addRow("%s, %s", base, what);
            };
            row("enabled") << name << enabled << box << false << false;
            row("disabled") << name << int(QStyle::State_None) << box << false << false;
            row("focused") << name << focused << box << false << false;
            row("other size") << name << enabled << QRect(0, 0, 40, 60) << false << false;
            row("right to left") << name << enabled << box << true << false;
            row("other colours") << name << focused << box << false << true;
        }
    }

    void framesLookAsTheBaseStyleDrawsThem()
    {
        QFETCH(QString, base);
        QFETCH(int, state);
        QFETCH(QRect, rect);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, otherPalette);

        const std::unique_ptr<QStyle> plain(QStyleFactory::create(base));
        QVERIFY(plain);
        PavluneStyle style(QStyleFactory::create(base));
        QStyleOptionFrame option;
        option.palette = plain->standardPalette();
        if (otherPalette) {
            option.palette.setColor(QPalette::Window, QColor(30, 60, 90));
            option.palette.setColor(QPalette::Highlight, QColor(250, 10, 10));
        }
        option.state = QStyle::State(state);
        option.rect = rect;
        option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        option.lineWidth = 1;

        const QImage expected = drawFrame(*plain, option);
        QCOMPARE_LE(largestDifference(drawFrame(style, option), expected), 1);
        // The second one comes from the cache, and may stand elsewhere.
        QCOMPARE_LE(largestDifference(drawFrame(style, option), expected), 1);
        option.rect.translate(2, 1);
        QCOMPARE_LE(largestDifference(drawFrame(style, option), drawFrame(*plain, option)), 1);
    }

    void overflowIconIsTheBaseStylesIcon()
    {
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
        PavluneStyle style(QStyleFactory::create(QStringLiteral("fusion")));
        const QIcon icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        const QIcon expected = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), expected.availableSizes());
        QCOMPARE(icon.pixmap(QSize(16, 16)).toImage(), expected.pixmap(QSize(16, 16)).toImage());
        QCOMPARE(icon.pixmap(QSize(8, 16), QIcon::Disabled).toImage(),
                 expected.pixmap(QSize(8, 16), QIcon::Disabled).toImage());
    }
};

QTEST_MAIN(TestPavluneStyle)
#include "tst_pavlunestyle.moc"
