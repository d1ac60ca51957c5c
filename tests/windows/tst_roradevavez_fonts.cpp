// SPDX-License-Identifier: MIT
// The main window on a desktop with large fonts, as a platform theme (qt6ct,
// KDE Plasma's) sets them: 14-point text, a 14-point menu bar font, and a
// font resolution of 144 dpi.
#include "support/modal.h"
#include "support/windowfixture.h"

#include "windows/qtdialogs.h"
#include "windows/recordview.h"
#include "windows/twips.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

namespace {

// The bands of rows that hold ink, top to bottom: text rows that overlap
// would run together into one band.
int inkBands(const QImage &image, const QColor &background)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        // The scroll bar's column is left out.
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = image.pixelColor(x, y) != background;
        if (ink && !inBand)
            ++bands;
        inBand = ink;
    }
    return bands;
}

} // namespace

class TestDesktopFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menuEntriesShowWhole();
    void recordRowsStandApart_data();
    void recordRowsStandApart();
    void dialogsKeepTheDesktopFont();
};

void TestDesktopFonts::initTestCase()
{
    QFont font = QApplication::font();
    font.setPointSize(14);
    QApplication::setFont(font);
    QApplication::setFont(font, "QMenuBar");
}

void TestDesktopFonts::menuEntriesShowWhole()
{
    WindowFixture f;
    QVERIFY(f.show());
    QMenuBar *bar = f.window().menuBar();
    QCOMPARE(bar->font().pointSize(), 14);
    for (QAction *entry : bar->actions()) {
        const QRect place = bar->actionGeometry(entry);
        QVERIFY2(!place.isEmpty() && bar->rect().contains(place), qPrintable(entry->text()));
    }
    const auto *overflow = bar->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(!overflow || !overflow->isVisible());
    // The window grew for it; its controls keep their places and font.
    const QWidget *client = f.window().centralWidget();
    QVERIFY(client->width() > pavlune::twips(12495, client));
    QCOMPARE(client->height(), pavlune::twips(6600, client));
    QCOMPARE(f.find("lstActions")->geometry(), pavlune::twipsRect(6240, 240, 6135, 6105, client));
    QCOMPARE(client->font().pointSizeF(), pavlune::kLayoutPointSize);
    // The check boxes stand side by side, whole.
    QVERIFY(f.recordOffBox()->geometry().right() < f.autoSaveBox()->geometry().left());
    QVERIFY(f.autoSaveBox()->geometry().right() < client->width());

    // "About" answers a click (without a description file, it says so).
    f.clickMenu("mnuAbout");
    QCOMPARE(f.dialogs.messages.size(), 1);
}

void TestDesktopFonts::recordRowsStandApart_data()
{
    QTest::addColumn<qreal>("pointSize"); // of the record view's own font, 0 for the window's
    QTest::newRow("the window's font") << 0.0;
    QTest::newRow("a font of its own, 20 points") << 20.0;
}

void TestDesktopFonts::recordRowsStandApart()
{
    QFETCH(qreal, pointSize);
    WindowFixture f;
    QVERIFY(f.show());
    pavlune::RecordView *view = f.window().recordView();
    if (pointSize > 0) {
        QFont font = view->font();
        font.setPointSizeF(pointSize);
        view->setFont(font);
    }
    f.play("A+10 A-20 B+30 B-40 C+50 C-60");
    f.window().flushPendingRelease();
    QCOMPARE(f.rows().size(), 7);
    view->scrollToEnd();
    QVERIFY(view->pageRows() >= 7 || pointSize > 0);
    const int shown = std::min(7, view->pageRows());
    const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background = view->viewport()->palette().color(QPalette::Base);
    QCOMPARE(inkBands(image, background), shown);
}

void TestDesktopFonts::dialogsKeepTheDesktopFont()
{
    WindowFixture f;
    QVERIFY(f.show());
    pavlune::QtDialogs dialogs(&f.window());
    int pointSize = 0;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        pointSize = box->font().pointSize();
        box->accept();
    });
    dialogs.showMessage(QStringLiteral("Text"), QStringLiteral("Pavlune"));
    QCOMPARE(pointSize, 14);
}

int main(int argc, char *argv[])
{
    // The desktop's font resolution, as a larger desktop font sets it.
    qputenv("QT_FONT_DPI", "144");
    QApplication app(argc, argv);
    TestDesktopFonts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_roradevavez_fonts.moc"
