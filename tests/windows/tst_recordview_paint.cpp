// SPDX-License-Identifier: MIT
// The record view paints the same rows the same way whatever came before (the
// focus, a current row), cuts a row too long for it at its right edge, lines
// up the header's heads with their columns in any locale, and its scroll bar
// keeps up with rows appended one at a time.
#include "support/countingrecord.h"
#include "support/windowfixture.h"

#include "files/timeform.h"
#include "recording/recordlist.h"
#include "windows/recordmodel.h"
#include "windows/recordview.h"
#include "windows/twips.h"

#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

namespace {

struct View
{
    explicit View(int rows)
        : record(rows, QStringLiteral("A/14:35:07.45\t14:35:07.45\t%1\tOFF\tLooks at doors"))
    {
        view.resize(pavlune::twips(6135, &view), pavlune::twips(6105, &view));
        // Text of its own colour without the focus, so that a row kept from
        // before the focus came would show it.
        QPalette palette = view.palette();
        palette.setColor(QPalette::Inactive, QPalette::Text, Qt::darkGreen);
        view.setPalette(palette);
        view.setModel(&record);
        view.show();
        view.scrollToEnd();
    }
    CountingRecord record;
    pavlune::RecordView view;
};

// A row as the view paints it: its columns at the view's column stops, the
// last one cut with Qt's ellipsis where it passes the view's right edge.
QImage paintedColumns(const pavlune::RecordView &view, const QStringList &columns)
{
    using pavlune::RecordView;
    const QPalette::ColorGroup group = view.hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QRect row = view.rowRect(0);
    QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(view.palette().color(group, QPalette::Base));
    QPainter painter(&image);
    painter.setFont(view.font());
    painter.setPen(view.palette().color(group, QPalette::Text));
    const QFontMetrics metrics = painter.fontMetrics();
    const int right = row.width() - RecordView::kTextMargin;
    int x = RecordView::kTextMargin;
    for (qsizetype column = 0; column < columns.size(); ++column) {
        if (column > 0)
            x = RecordView::kTextMargin + view.nextTabStop(x - RecordView::kTextMargin);
        const QString text = column + 1 < columns.size()
                                 ? columns[column]
                                 : metrics.elidedText(columns[column], Qt::ElideRight, right - x);
        painter.drawText(x, metrics.ascent(), text);
        x += metrics.horizontalAdvance(text);
    }
    return image;
}

} // namespace

class TestRecordViewPaint : public QObject
{
    Q_OBJECT

private slots:
    void keptRowsLookAsFirstPainted_data();
    void keptRowsLookAsFirstPainted();
    void keptRowsFollowTheView_data();
    void keptRowsFollowTheView();
    void longRowEndsAtTheRightEdge_data();
    void longRowEndsAtTheRightEdge();
    void headsStandOverTheirColumns_data();
    void headsStandOverTheirColumns();
    void scrollBarFollowsTheRecord();
};

void TestRecordViewPaint::keptRowsLookAsFirstPainted_data()
{
    QTest::addColumn<bool>("focus");
    QTest::addColumn<int>("currentRow"); // -1 for none
    QTest::newRow("no focus") << false << -1;
    QTest::newRow("focus") << true << -1;
    QTest::newRow("current row") << true << 995;
}

// Gives the view the keyboard focus, or takes it away.
bool setFocused(QWidget &view, bool focus)
{
    if (!focus) {
        view.clearFocus();
        return !view.hasFocus();
    }
    view.activateWindow();
    view.setFocus();
    return QTest::qWaitForWindowActive(&view) && view.hasFocus();
}

void TestRecordViewPaint::keptRowsLookAsFirstPainted()
{
    QFETCH(bool, focus);
    QFETCH(int, currentRow);
    View kept(1000);
    QVERIFY(setFocused(kept.view, !focus));
    kept.view.grab(); // the rows in sight are now kept, as painted without or with focus
    QVERIFY(setFocused(kept.view, focus));
    kept.view.setCurrentRow(currentRow);
    const QImage fromKept = kept.view.grab().toImage();
    kept.view.hide();

    View fresh(1000);
    QVERIFY(setFocused(fresh.view, focus));
    fresh.view.setCurrentRow(currentRow);
    QCOMPARE(fromKept, fresh.view.grab().toImage());
}

void TestRecordViewPaint::keptRowsFollowTheView_data()
{
    QTest::addColumn<int>("widthChange");
    QTest::addColumn<int>("pointSizeChange");
    QTest::newRow("narrower") << -60 << 0;
    QTest::newRow("larger font") << 0 << 2;
}

// Rows painted before the view changed its width or font look as rows first
// painted after it.
void TestRecordViewPaint::keptRowsFollowTheView()
{
    QFETCH(int, widthChange);
    QFETCH(int, pointSizeChange);
    const auto change = [&](pavlune::RecordView &view) {
        view.resize(view.width() + widthChange, view.height());
        QFont font = view.font();
        font.setPointSizeF(font.pointSizeF() + pointSizeChange);
        view.setFont(font);
    };
    View kept(1000);
    kept.view.grab();
    change(kept.view);
    const QImage fromKept = kept.view.grab().toImage();
    kept.view.hide();

    View fresh(1000);
    change(fresh.view);
    QCOMPARE(fromKept, fresh.view.grab().toImage());
}

void TestRecordViewPaint::longRowEndsAtTheRightEdge_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short action") << QStringLiteral("Looks at doors") << false;
    QString longAction;
    while (longAction.size() < 65'000)
        longAction += QString::fromUtf8("Looks at the door, then at the window \u2192 ");
    longAction.truncate(65'000);
    QTest::newRow("65,000-character action") << longAction << true;
}

// A record row from the recorder's list: the view paints its columns as ever,
// and an action past the right edge ends there in an ellipsis, while screen
// readers are still told the whole row.
void TestRecordViewPaint::longRowEndsAtTheRightEdge()
{
    QFETCH(QString, action);
    QFETCH(bool, cut);
    QStringList columns{"A/14:35:07.45", "14:35:07.45", "-1", "ON", action};
    const QString row = columns.join(QLatin1Char('\t'));
    pavlune::RecordList rows;
    rows.append(row.toStdString());
    pavlune::RecordModel model(rows);
    pavlune::RecordView view;
    view.resize(pavlune::twips(6135, &view), pavlune::twips(6105, &view));
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QImage painted = view.viewport()->grab(view.rowRect(0)).toImage();
    const QImage expected = paintedColumns(view, columns);
    QCOMPARE(painted.convertToFormat(expected.format()), expected);
    const QFontMetrics metrics(view.font());
    QCOMPARE(metrics.elidedText(action, Qt::ElideRight, view.viewport()->width()) != action, cut);
    QCOMPARE(view.rowText(0), row);
}

void TestRecordViewPaint::headsStandOverTheirColumns_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("stamp"); // of the first row

    QTest::newRow("C") << "C"
                       << "14:35:07.00";
    QTest::newRow("en_US, 12-hour") << "en_US"
                                    << "2:35:07 PM.00";
    QTest::newRow("fr_CA, words between") << "fr_CA"
                                          << "14 h 35 min 07 s.00";
    QTest::newRow("ko_KR, day period first") << "ko_KR" << QString::fromUtf8("오후 2:35:07.00");
    QTest::newRow("fi_FI, full stops") << "fi_FI"
                                       << "14.35.07.00";
}

// The header row and record rows in the main window, in the locale's time
// form: each head starts where its column starts in every row (the key and
// time, the time, TimeDiff, ON/OFF, the action), at one-digit and two-digit
// hours, the widest letter and a hold of nine hours.
void TestRecordViewPaint::headsStandOverTheirColumns()
{
    QFETCH(QString, locale);
    QFETCH(QString, stamp);
    WindowFixture f({}, pavlune::timeFormFor(QLocale(locale)));
    QVERIFY(f.show());
    f.actionBox('A')->setText("Looks at door");
    f.actionBox('W')->setText("Waves");
    f.play("A+0 W+100 A-3240000 W-3240100");
    f.window().flushPendingRelease();
    const QStringList rows = f.rows();
    QCOMPARE(rows.size(), 5);
    QVERIFY2(rows[1].startsWith("A/" + stamp + "|" + stamp + "|0|ON|"), qPrintable(rows[1]));

    const pavlune::RecordView *view = f.window().recordView();
    const QList<int> heads = view->textStarts(0);
    QCOMPARE(heads.size(), 5); // all in sight
    for (int row = 1; row < rows.size(); ++row)
        QVERIFY2(view->textStarts(row) == heads, qPrintable(rows[row]));
}

// Rows appended one by one, as key events append them: the bar is there from
// the start, so that rows keep their width, and always reaches the last row.
void TestRecordViewPaint::scrollBarFollowsTheRecord()
{
    View f(1);
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QScrollBar *bar = f.view.verticalScrollBar();
    QVERIFY(bar->isVisible());
    const int width = f.view.viewport()->width();
    const int page = f.view.pageRows();
    for (int i = 0; i < 3 * page; ++i) {
        f.record.append(1);
        f.view.scrollToEnd();
        QCOMPARE(f.view.topRow() + page, std::max(page, f.view.count()));
        QCOMPARE(bar->maximum(), std::max(0, f.view.count() - page));
    }
    QCoreApplication::processEvents();
    QCOMPARE(f.view.viewport()->width(), width);
}

QTEST_MAIN(TestRecordViewPaint)
#include "tst_recordview_paint.moc"
