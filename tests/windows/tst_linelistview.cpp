// SPDX-License-Identifier: MIT
// The help viewer's list of lines: it acts as a list view does, and however
// long the list, only the rows in sight are ever asked for.
#include "windows/linelistview.h"
#include "windows/paintedtext.h"

#include <QAbstractListModel>
#include <QScrollBar>
#include <QtTest>

using pavlune::LineListView;

namespace {

// Rows "line 0", "line 1", ...; one long row if asked; counts what the view reads.
class Lines final : public QAbstractListModel
{
public:
    explicit Lines(int count, int longRow = -1, QString longLine = QString(400, QLatin1Char('w')))
        : m_count(count), m_longRow(longRow), m_longLine(std::move(longLine))
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_count;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        ++reads;
        if (index.row() == m_longRow)
            return m_longLine;
        return QStringLiteral("line %1").arg(index.row());
    }

    mutable int reads = 0;

private:
    int m_count;
    int m_longRow;
    QString m_longLine;
};

struct Fixture
{
    Lines model;
    LineListView view;

    explicit Fixture(int count, int longRow = -1, const QString &longLine = QString(400, 'w'))
        : model(count, longRow, longLine)
    {
        view.resize(300, 200);
        view.setModel(&model);
        if (longRow >= 0)
            view.setSizingRow(longRow);
    }

    bool show()
    {
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }

    int currentRow() const { return view.currentIndex().row(); }
    bool inSight(int row) const
    {
        return view.viewport()->rect().contains(view.visualRect(model.index(row)));
    }
};

} // namespace

class TestLineListView : public QObject
{
    Q_OBJECT

private slots:
    void longListReadsOnlyRowsInSight();
    void keysMoveTheCurrentRow_data();
    void keysMoveTheCurrentRow();
    void clickSelectsTheRowUnderTheMouse();
    void longestRowSetsTheWidth();
    void longLineEndsInAnEllipsis();
};

void TestLineListView::longListReadsOnlyRowsInSight()
{
    Fixture f(1'000'000);
    QVERIFY(f.show());
    QTRY_VERIFY(f.model.reads > 0);
    f.view.repaint();
    QVERIFY2(f.model.reads < 1000, qPrintable(QString::number(f.model.reads)));
    QCOMPARE(f.view.indexAt(QPoint(5, 2)).row(), 0);

    QTest::keyClick(&f.view, Qt::Key_Down);
    QTest::keyClick(&f.view, Qt::Key_End);
    QCOMPARE(f.currentRow(), 999'999);
    QVERIFY(f.inSight(999'999));
    f.view.repaint();
    QVERIFY2(f.model.reads < 2000, qPrintable(QString::number(f.model.reads)));
}

void TestLineListView::keysMoveTheCurrentRow_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("Down") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down};
    QTest::newRow("Up at the top") << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Up};
    QTest::newRow("End, then Up") << QList<int>{Qt::Key_End, Qt::Key_Up};
    QTest::newRow("Home") << QList<int>{Qt::Key_End, Qt::Key_Home};
    QTest::newRow("Page Down") << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown};
    QTest::newRow("Page Down and back") << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp};
    QTest::newRow("sideways") << QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_Left};
}

// The current row after each key, in a view that has the keyboard focus.
QList<int> rowsAfterKeys(QListView &view, const QList<int> &keys)
{
    QList<int> rows;
    view.resize(300, 200);
    view.show();
    view.activateWindow();
    if (!QTest::qWaitForWindowActive(&view))
        return rows;
    for (int key : keys) {
        QTest::keyClick(&view, Qt::Key(key));
        rows << view.currentIndex().row();
        if (!view.viewport()->rect().contains(view.visualRect(view.currentIndex())))
            rows << -2; // out of sight
    }
    view.hide();
    return rows;
}

// The same keys move the current row as they do in a plain QListView.
void TestLineListView::keysMoveTheCurrentRow()
{
    QFETCH(QList<int>, keys);
    Lines model(100);
    LineListView view;
    view.setModel(&model);
    QListView plain;
    plain.setFont(view.font());
    plain.setModel(&model);
    const QList<int> rows = rowsAfterKeys(view, keys);
    QCOMPARE(rows.size(), keys.size());
    QCOMPARE(rows, rowsAfterKeys(plain, keys));
}

void TestLineListView::clickSelectsTheRowUnderTheMouse()
{
    Fixture f(100);
    QVERIFY(f.show());
    QTest::keyClick(&f.view, Qt::Key_PageDown); // scrolled away from the top
    const int row = f.view.indexAt(QPoint(5, 5)).row() + 3;
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      f.view.visualRect(f.model.index(row)).center());
    QCOMPARE(f.currentRow(), row);
    QVERIFY(f.view.selectionModel()->isRowSelected(row, QModelIndex()));
}

void TestLineListView::longestRowSetsTheWidth()
{
    Fixture f(50, 30);
    QVERIFY(f.show());
    QTRY_VERIFY(f.view.horizontalScrollBar()->maximum() > 0);
    const int width = f.view.visualRect(f.model.index(0)).width();
    QCOMPARE(f.view.visualRect(f.model.index(49)).width(), width);
    QCOMPARE(f.view.horizontalScrollBar()->maximum(), width - f.view.viewport()->width());
}

// The view scrolled to the right end of its rows, as it looks then.
QImage rightEnd(Fixture &f)
{
    QScrollBar *bar = f.view.horizontalScrollBar();
    if (!f.show() || !QTest::qWaitFor([bar] { return bar->maximum() > 0; }))
        return {};
    bar->setValue(bar->maximum());
    const QImage image = f.view.viewport()->grab().toImage();
    f.view.hide();
    return image;
}

// A line far longer than a view shows is painted and measured as its first
// characters and an ellipsis, as a line of just those would be.
void TestLineListView::longLineEndsInAnEllipsis()
{
    Fixture whole(50, 30, QString(1'000'000, 'w'));
    Fixture cut(50, 30, QString(pavlune::kPaintedLength - 1, 'w') + QChar(0x2026));
    const QImage wholeEnd = rightEnd(whole);
    const QImage cutEnd = rightEnd(cut);
    QVERIFY(!wholeEnd.isNull() && !cutEnd.isNull());
    QCOMPARE(whole.view.horizontalScrollBar()->maximum(),
             cut.view.horizontalScrollBar()->maximum());
    QCOMPARE(wholeEnd, cutEnd);
}

QTEST_MAIN(TestLineListView)
#include "tst_linelistview.moc"
