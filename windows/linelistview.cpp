// SPDX-License-Identifier: MIT
#include "windows/linelistview.h"

#include "windows/paintedtext.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <limits>

namespace pavlune {

namespace {

// Paints and measures no more of a line than its painted text, whatever the
// model gives.
class LineDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // QStyledItemDelegate builds the option here for both paint and sizeHint, so cutting the text
    // here makes a row's measured width and its painted text agree.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A text of exactly kPaintedLength characters stays whole. One of 4097 becomes 4095
        // characters and an ellipsis.
        if (option->text.size() > kPaintedLength)
            option->text = paintedText(option->text);
    }
};

// Far-off rows lie beyond what a rectangle can hold; they are never in sight.
int clampToInt(qint64 value)
{
    // Half of int's maximum leaves room to add a row height or a width to a clamped value without
    // overflow. For example, row 10,000,000 at 200 pixels gives 2e9 and is clamped to
    // 1,073,741,823.
    constexpr qint64 kLimit = std::numeric_limits<int>::max() / 2;
    return int(std::clamp(value, -kLimit, kLimit));
}

} // namespace

LineListView::LineListView(QWidget *parent) : QListView(parent)
{
    setUniformItemSizes(true);
    // The delegate is parented to the view, so the view owns and deletes it.
    setItemDelegate(new LineDelegate(this));
}

void LineListView::setSizingRow(int row)
{
    // A negative row becomes 0. A row past the end is clamped later in measureRows, when the count
    // is known.
    m_sizingRow = std::max(0, row);
}

int LineListView::rowCount() const
{
    // Without a column there is no column-0 index to show, so such a model counts as empty
    // whatever its row count.
    if (!model() || model()->columnCount(rootIndex()) <= 0)
        return 0;
    return model()->rowCount(rootIndex());
}

int LineListView::topRow() const
{
    // The vertical bar's value is the top row's number, not a pixel offset; updateGeometries sets
    // its step and range in rows.
    return verticalScrollBar()->value();
}

int LineListView::pageRows() const
{
    // The division drops a partly shown bottom row: a 100-pixel viewport with 18-pixel rows holds
    // 5. The height is never 0 because m_rowSize is at least 1 by 1.
    return std::max(1, viewport()->height() / m_rowSize.height());
}

int LineListView::rowWidth() const
{
    // Like QListView's rows, a row spans the viewport at least.
    return std::max(m_rowSize.width(), viewport()->width());
}

void LineListView::measureRows()
{
    // An empty model still gets a font-line height, so page sizes and scroll steps stay sensible.
    // Otherwise the sizing row is clamped to the last row: sizing row 500 of 120 rows measures row
    // 119.
    const int count = rowCount();
    if (count == 0) {
        m_rowSize = QSize(1, std::max(1, fontMetrics().height()));
        return;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex sizing = model()->index(std::min(m_sizingRow, count - 1), 0, rootIndex());
    m_rowSize = itemDelegateForIndex(sizing)->sizeHint(option, sizing).expandedTo(QSize(1, 1));
}

void LineListView::doItemsLayout()
{
    // QListView's own layout would place every row; here nothing needs placing.
    measureRows();
    // The base layout goes on to updateGeometries, which sizes both bars from m_rowSize, so the
    // rows are measured first.
    QAbstractItemView::doItemsLayout();
}

void LineListView::updateGeometries()
{
    const int page = pageRows();
    QScrollBar *vertical = verticalScrollBar();
    vertical->setSingleStep(1);
    vertical->setPageStep(page);
    // The top row can go only as far as leaves a full page: 1000 rows with 20 in sight gives 0 to
    // 980, and fewer rows than a page gives 0 to 0.
    vertical->setRange(0, std::max(0, rowCount() - page));

    const int width = viewport()->width();
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    horizontal->setPageStep(width);
    // The bar reaches the measured row's right end. A row narrower than the viewport gives a range
    // of 0 and no sideways scrolling.
    horizontal->setRange(0, std::max(0, m_rowSize.width() - width));

    QAbstractItemView::updateGeometries();
}

int LineListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int LineListView::verticalOffset() const
{
    // Pixels from rows: top row 50 at 18 pixels a row is 900.
    return clampToInt(qint64(topRow()) * m_rowSize.height());
}

QRect LineListView::visualRect(const QModelIndex &index) const
{
    // Only column-0 children of the root index have a place; anything else gets an empty
    // rectangle.
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
        index.column() != 0)
        return {};
    const int height = m_rowSize.height();
    // Rows above the top get a negative y. For example, row 55 with top row 50 and height 18 lies
    // at y 90, shifted left by the horizontal scroll.
    return QRect(-horizontalOffset(), clampToInt(qint64(index.row() - topRow()) * height),
                 rowWidth(), height);
}

QModelIndex LineListView::indexAt(const QPoint &point) const
{
    const int x = point.x() + horizontalOffset();
    if (point.y() < 0 || x < 0 || x >= rowWidth())
        return {};
    // The qint64 keeps the sum from overflowing. For example, y 40 with height 18 and top row 50
    // is row 52.
    const qint64 row = topRow() + qint64(point.y() / m_rowSize.height());
    if (row >= rowCount())
        return {};
    return model()->index(int(row), 0, rootIndex());
}

void LineListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return;
    const int row = index.row();
    const int top = topRow();
    const int page = pageRows();
    int newTop = top;
    // Each hint picks a new top row. EnsureVisible for row 100 with top 50 and page 20 gives 81,
    // and PositionAtCenter gives 90.
    switch (hint) {
    case EnsureVisible:
        if (row < top)
            newTop = row;
        else if (row >= top + page)
            newTop = row - page + 1;
        break;
    case PositionAtTop:
        newTop = row;
        break;
    case PositionAtBottom:
        newTop = row - page + 1;
        break;
    case PositionAtCenter:
        newTop = row - page / 2;
        break;
    }
    // setValue clamps into the bar's range, so PositionAtBottom for row 3 on a 20-row page (-16)
    // becomes 0.
    verticalScrollBar()->setValue(newTop);
    // As QListView does: a row whose start is out of sight is shown from its start.
    if (horizontalOffset() > 0)
        horizontalScrollBar()->setValue(0);
}

QModelIndex LineListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = rowCount();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current row, every action lands on the first row.
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    // As in QListView, a page is the rows in sight but one.
    case MovePageUp:
        // A 20-row page moves 19 rows, and a one-row page still moves one.
        row -= std::max(1, pageRows() - 1);
        break;
    case MovePageDown:
        row += std::max(1, pageRows() - 1);
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        return current; // one column: nothing beside
    }
    // The clamp keeps moves inside the list: row 5 paged up by 19 gives -14, which becomes 0.
    return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
}

bool LineListView::isIndexHidden(const QModelIndex &) const
{
    // No row is ever hidden, so moveCursor and setSelection need not skip any.
    return false;
}

void LineListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    QItemSelection selection;
    const QRect area = rect.normalized();
    const int count = rowCount();
    const int left = -horizontalOffset();
    if (count > 0 && area.bottom() >= 0 && area.right() >= left &&
        area.left() < left + rowWidth()) {
        const int height = m_rowSize.height();
        // Parts of the rectangle above the viewport count from row topRow(). For example, area top
        // 10 to bottom 50 with height 18 and top row 50 selects rows 50 to 52.
        const int first = std::min(count - 1, topRow() + std::max(0, area.top()) / height);
        const int last = std::min(count - 1, topRow() + area.bottom() / height);
        selection.select(model()->index(first, 0, rootIndex()),
                         model()->index(last, 0, rootIndex()));
    }
    // An empty selection is still passed on, so a command such as Clear still takes effect when
    // the rectangle misses every row.
    selectionModel()->select(selection, command);
}

QRegion LineListView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const int top = topRow();
    const int lastInSight = top + pageRows(); // the row cut by the bottom edge too
    const int height = m_rowSize.height();
    for (const QItemSelectionRange &range : selection) {
        // Only ranges under the root that include column 0 are painted.
        if (!range.isValid() || range.parent() != rootIndex() || range.left() > 0)
            continue;
        const int first = std::max(range.top(), top);
        // The range is cut to the rows in sight, so a selection of millions of rows gives a region
        // of at most a page.
        const int last = std::min(range.bottom(), lastInSight);
        if (first <= last)
            region += QRect(-horizontalOffset(), (first - top) * height, rowWidth(),
                            (last - first + 1) * height);
    }
    return region;
}

// The viewport moves by rows times row height: dy of -2 rows at 18 pixels moves it 36 pixels.
void LineListView::scrollContentsBy(int dx, int dy)
{
    // The vertical bar counts rows; the viewport moves by pixels.
    QAbstractItemView::scrollContentsBy(dx, clampToInt(qint64(dy) * m_rowSize.height()));
}

QSize LineListView::viewportSizeHint() const
{
    // The width is the measured row's width and the height is all rows, clamped for very long
    // lists.
    return QSize(m_rowSize.width(), clampToInt(qint64(rowCount()) * m_rowSize.height()));
}

void LineListView::paintEvent(QPaintEvent *event)
{
    const int count = rowCount();
    if (count == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State baseState = option.state;
    const bool enabled = baseState & QStyle::State_Enabled;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QItemSelectionModel *selection = selectionModel();

    const int height = m_rowSize.height();
    const int top = topRow();
    const QRect area = event->rect();
    // Only rows touching the damaged rectangle are painted. For example, rect 0 to 99 with height
    // 18 and top row 50 paints rows 50 to 55, cut at the last row; below the last row the loop
    // does not run.
    const int first = top + std::max(0, area.top()) / height;
    const int last = std::min(count - 1, top + std::max(0, area.bottom()) / height);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        // The state is reset for each row, so one row's selection or focus does not carry into the
        // next.
        option.state = baseState;
        if (selection && selection->isSelected(index))
            option.state |= QStyle::State_Selected;
        // In a disabled view every row keeps the base state. In an enabled view an item without
        // ItemIsEnabled is drawn in the disabled colour group.
        if (enabled) {
            const bool itemEnabled = model()->flags(index) & Qt::ItemIsEnabled;
            if (!itemEnabled)
                option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal
                                                            : QPalette::Disabled);
        }
        // The focus mark goes only on the current row, and only while the view or its viewport has
        // focus.
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

} // namespace pavlune
