// SPDX-License-Identifier: MIT
// The record view: a long record costs only the rows in sight, and the user can
// pick a row with the mouse and the arrow keys.
#include "support/countingrecord.h"
#include "support/windowfixture.h"

#include "windows/recordview.h"
#include "windows/twips.h"

#include <QAccessible>
#include <QScrollBar>
#include <QtTest>

namespace {

struct ViewFixture
{
    explicit ViewFixture(int rows)
        : model(rows, QStringLiteral("A/14:35:07.45\t14:35:07.45\t0\tON\trow %1"))
    {
        view.resize(pavlune::twips(6135, &view), pavlune::twips(6105, &view));
        view.setModel(&model);
    }
    // Declared before the view, so the model is built first and destroyed after the view that
    // holds a pointer to it.
    CountingRecord model;
    pavlune::RecordView view;
};

} // namespace

class TestRecordView : public QObject
{
    Q_OBJECT

private slots:
    void screenReadersSeeTheRows();
    void paintsOnlyRowsInSight_data();
    void paintsOnlyRowsInSight();
    void appendingTurnsNoRowIntoText();
    void keyEventsScrollToTheEnd();
    void rowPickedByMouseAndKeys();
    void clearRecordDropsTheCurrentRow();
};

void TestRecordView::paintsOnlyRowsInSight_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("10") << 10;
    QTest::newRow("1,000,000") << 1000000;
}

// Runs once per data row: a short record that fits in one page and a million-row record, to show
// that the paint cost does not grow with the record.
void TestRecordView::paintsOnlyRowsInSight()
{
    QFETCH(int, rows);
    ViewFixture f(rows);
    f.view.show();
    f.view.scrollToEnd();
    // After scrolling to the end, the top row leaves the last row at the foot of the page; for 10
    // rows on a page taller than 10, the max keeps it at 0.
    QCOMPARE(f.view.topRow(), std::max(0, rows - f.view.pageRows()));
    // Reset after show so that only texts made by the grab below are counted.
    f.model.textsMade = 0;
    f.view.grab(); // paints the view now
    QVERIFY(f.model.textsMade > 0);
    // One row beyond a page is allowed for a row partly in sight at the bottom; a short record can
    // never cost more texts than it has rows.
    QVERIFY2(f.model.textsMade <= std::min(rows, f.view.pageRows() + 1),
             qPrintable(QString::number(f.model.textsMade)));
}

void TestRecordView::appendingTurnsNoRowIntoText()
{
    ViewFixture f(1000000);
    f.view.show();
    f.model.textsMade = 0;
    // Each append adds one row and scrolls, but nothing is painted in between, so any text made
    // here would be work done for rows out of sight.
    for (int i = 0; i < 1000; ++i) {
        f.model.append(1);
        f.view.scrollToEnd();
    }
    QCOMPARE(f.model.textsMade, 0); // until the view is painted
    QCOMPARE(f.view.count(), 1001000);
    // The top row plus a page reaching exactly 1,001,000 means the newest row sits at the foot of
    // the page.
    QCOMPARE(f.view.topRow() + f.view.pageRows(), 1001000);
}

void TestRecordView::keyEventsScrollToTheEnd()
{
    WindowFixture f;
    QVERIFY(f.show());
    pavlune::RecordView *view = f.window().recordView();
    for (int i = 0; i < 60; ++i)
        f.tap(Qt::Key_A);
    f.window().flushPendingRelease();
    // The window starts with one row, and each tap records a press and a release: 1 + 60 × 2 =
    // 121.
    QCOMPARE(view->count(), 121);
    QVERIFY(view->pageRows() < 121);
    QCOMPARE(view->topRow(), 121 - view->pageRows()); // the last row in sight

    // Keys that record nothing scroll too.
    view->verticalScrollBar()->setValue(0);
    // The 1 key records nothing, yet the view is expected back at the end after the scroll bar was
    // moved to the top.
    f.tap(Qt::Key_1);
    QCOMPARE(view->topRow(), 121 - view->pageRows());
}

void TestRecordView::rowPickedByMouseAndKeys()
{
    WindowFixture f;
    QVERIFY(f.show());
    pavlune::RecordView *view = f.window().recordView();
    for (int i = 0; i < 40; ++i)
        f.tap(Qt::Key_A);
    f.window().flushPendingRelease();
    const int count = view->count();
    const int top = view->topRow();
    QVERIFY(top > 0);

    // The point lies halfway down the third row in sight, so the row picked is top + 2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(10, view->rowHeight() * 2 + view->rowHeight() / 2));
    QCOMPARE(view->currentRow(), top + 2);
    // The keyboard stays with the recording; the arrow and page keys move
    // through the record from there.
    QCOMPARE(f.focusName(), QStringLiteral("Text1"));

    f.tap(Qt::Key_Down);
    QCOMPARE(view->currentRow(), top + 3);
    f.tap(Qt::Key_Up);
    f.tap(Qt::Key_Up);
    QCOMPARE(view->currentRow(), top + 1);
    f.tap(Qt::Key_Home);
    QCOMPARE(view->currentRow(), 0);
    QCOMPARE(view->topRow(), 0);
    // Up on the first row and, below, Down on the last row do not move past the ends.
    f.tap(Qt::Key_Up);
    QCOMPARE(view->currentRow(), 0);
    f.tap(Qt::Key_PageDown);
    // Page Down from row 0 moves by one page, to the row at index pageRows.
    QCOMPARE(view->currentRow(), view->pageRows());
    QVERIFY(view->topRow() > 0); // scrolled to keep it in sight
    f.tap(Qt::Key_End);
    QCOMPARE(view->currentRow(), count - 1);
    f.tap(Qt::Key_Down);
    QCOMPARE(view->currentRow(), count - 1);
    QCOMPARE(f.rows().size(), count); // moving records nothing
    f.tap(Qt::Key_A);
    f.window().flushPendingRelease();
    // One more tap adds a press row and a release row.
    QCOMPARE(f.rows().size(), count + 2);

    // A click below the last row picks nothing.
    f.dialogs.unsavedAnswers << pavlune::Dialogs::UnsavedAnswer::Discard;
    f.clickMenu("mnuClearRecord");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(10, view->rowHeight() * 5 + view->rowHeight() / 2));
    // After clearing, only the first row is left, so half a row below row 5 hits no row.
    QCOMPARE(view->currentRow(), -1);
}

void TestRecordView::clearRecordDropsTheCurrentRow()
{
    WindowFixture f;
    QVERIFY(f.show());
    pavlune::RecordView *view = f.window().recordView();
    f.play("A+10 A-20");
    f.window().flushPendingRelease();
    // Row 2 exists here: the first row plus the press and the release of A.
    view->setCurrentRow(2);
    f.dialogs.unsavedAnswers << pavlune::Dialogs::UnsavedAnswer::Discard;
    f.clickMenu("mnuClearRecord");
    QCOMPARE(view->currentRow(), -1);
    QCOMPARE(view->count(), 1);
    QCOMPARE(view->topRow(), 0);
}

void TestRecordView::screenReadersSeeTheRows()
{
    WindowFixture f;
    QVERIFY(f.show());
    pavlune::RecordView *view = f.window().recordView();
    f.play("A+10 A-20 B+30");
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    const QStringList rows = f.rows();
    QCOMPARE(list->childCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        QAccessibleInterface *item = list->child(row);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        // The accessible name holds the row's tab-separated text; tabs are turned into '|' to
        // match the fixture's form of the rows.
        QCOMPARE(item->text(QAccessible::Name).replace('\t', '|'), rows[row]);
        QCOMPARE(list->indexOfChild(item), row);
        QCOMPARE(item->parent(), list);
        QVERIFY(!item->rect().isEmpty()); // in sight
        // Hit-testing at an item's centre has to give back that same item.
        QCOMPARE(list->childAt(item->rect().center().x(), item->rect().center().y()), item);
    }
    // The newest row is there as soon as it is recorded; the current row is
    // the selected one.
    f.play("B-45");
    f.window().flushPendingRelease();
    QCOMPARE(list->childCount(), rows.size() + 1);
    QVERIFY(list->child(rows.size())->text(QAccessible::Name).startsWith("B/14:35:07.45"));
    view->setCurrentRow(1);
    QVERIFY(list->child(1)->state().selected);
    QVERIFY(!list->child(2)->state().selected);
    // After "Clear Record" only the header is left.
    f.dialogs.unsavedAnswers << pavlune::Dialogs::UnsavedAnswer::Discard;
    f.clickMenu("mnuClearRecord");
    QCOMPARE(list->childCount(), 1);
    // With one child left, index 1 lies past the end and gives no item.
    QCOMPARE(list->child(1), nullptr);
}

QTEST_MAIN(TestRecordView)
#include "tst_roradevavez_recordview.moc"
