// The record view paints the same rows the same way whatever came before (the
// focus, a current row), and its scroll bar keeps up with rows appended one at
// a time.
#include "support/countingrecord.h"

#include "windows/recordview.h"
#include "windows/twips.h"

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

} // namespace

class TestRecordViewPaint : public QObject
{
    Q_OBJECT

private slots:
    void keptRowsLookAsFirstPainted_data();
    void keptRowsLookAsFirstPainted();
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
