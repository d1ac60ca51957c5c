// SPDX-License-Identifier: MIT
#include "windows/recordview.h"

#include "recording/recordrow.h"
#include "recording/timetexts.h"
#include "windows/paintedtext.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace pavlune {

namespace {

// What a screen reader sees of a row: a list item whose text is the row's.
class RecordRowAccessible final : public QAccessibleInterface
{
public:
    RecordRowAccessible(RecordView *view, int row) : m_view(view), m_row(row) {}

    bool isValid() const override { return m_view && m_row < m_view->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Value))
            return {};
        return m_view->rowText(m_row);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect row = m_view->rowRect(m_row);
        if (!row.intersects(m_view->viewport()->rect()))
            return {};
        return QRect(m_view->viewport()->mapToGlobal(row.topLeft()), row.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        if (!isValid())
            return state;
        state.selected = m_view->currentRow() == m_row;
        state.focused = state.selected && m_view->hasFocus();
        state.invisible = !m_view->isVisible();
        state.offscreen = rect().isEmpty();
        return state;
    }

    int row() const { return m_row; }
    const RecordView *view() const { return m_view; }

private:
    QPointer<RecordView> m_view;
    int m_row;
};

// The record as a screen reader sees it: a list with one child a row, as a
// QListView's rows are. Row interfaces are made when asked for and kept until
// the record starts afresh.
class RecordViewAccessible final : public QAccessibleWidget
{
public:
    explicit RecordViewAccessible(RecordView *view) : QAccessibleWidget(view, QAccessible::List) {}
    ~RecordViewAccessible() override { forgetRows(); }

    int childCount() const override { return view()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= view()->count())
            return nullptr;
        if (const auto found = m_rows.find(index); found != m_rows.end())
            return QAccessible::accessibleInterface(found->second);
        auto *row = new RecordRowAccessible(view(), index);
        m_rows.emplace(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *row = dynamic_cast<const RecordRowAccessible *>(child);
        return row && row->view() == view() ? row->row() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const int row =
            view()->viewport()->rect().contains(inViewport) ? view()->rowAt(inViewport.y()) : -1;
        return row >= 0 ? child(row) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return view()->hasFocus() && view()->currentRow() >= 0 ? child(view()->currentRow())
                                                               : nullptr;
    }

    // The record started afresh: the rows told of so far are gone.
    void forgetRows()
    {
        for (const auto &[row, id] : m_rows)
            QAccessible::deleteAccessibleInterface(id);
        m_rows.clear();
    }

private:
    RecordView *view() const { return static_cast<RecordView *>(widget()); }

    mutable std::unordered_map<int, QAccessible::Id> m_rows;
};

// The record's column stops: where the time, TimeDiff, ON/OFF and action
// columns start, each column as wide as its head or the widest text it holds
// in the stamps' form, and a gap. A stamp's width depends on the locale
// ("14:35:07.45", "14 h 35 min 07 s.45"), so stops at fixed steps put a long
// stamp's columns a stop further on than their heads. The header row has an
// empty piece after its Time head, so the time column has a stop halfway as
// well: the head's first tab goes there, while a stamp reaches past it.
QList<int> recordColumnStops(const QFontMetrics &metrics, const QStringList &stamps)
{
    // Key/Time, Time, the empty piece, TimeDiff, ON/OFF and Action.
    const QStringList heads =
        QString::fromLatin1(RecordRow::kHeader.data(), qsizetype(RecordRow::kHeader.size()))
            .split(QLatin1Char('\t'));
    const auto widthOf = [&heads, &metrics](qsizetype head) {
        return head < heads.size() ? metrics.horizontalAdvance(heads[head]) : 0;
    };
    int widestStamp = 0;
    for (const QString &stamp : stamps)
        widestStamp = std::max(widestStamp, metrics.horizontalAdvance(stamp));
    int widestLetter = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        widestLetter = std::max(widestLetter, metrics.horizontalAdvance(QLatin1Char(letter)));
    const int gap = 2 * metrics.averageCharWidth();
    const int key =
        std::max(widthOf(0),
                 widestLetter + metrics.horizontalAdvance(QLatin1Char('/')) + widestStamp) +
        gap;
    const int time = std::max(widestStamp, 2 * widthOf(1)) + gap;
    // A hold of a day, in hundredths.
    const int timeDiff =
        std::max(widthOf(3), metrics.horizontalAdvance(QStringLiteral("8640000"))) + gap;
    const int edge = std::max(widthOf(4), metrics.horizontalAdvance(QStringLiteral("OFF"))) + gap;
    return {key, key + time / 2, key + time, key + time + timeDiff, key + time + timeDiff + edge};
}

QAccessibleInterface *recordViewAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("pavlune::RecordView") && object && object->isWidgetType())
        return new RecordViewAccessible(static_cast<RecordView *>(object));
    return nullptr;
}

} // namespace

RecordView::RecordView(QWidget *parent) : QAbstractScrollArea(parent)
{
    static const bool accessibleRows = [] {
        QAccessible::installFactory(recordViewAccessible);
        return true;
    }();
    Q_UNUSED(accessibleRows);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is always there, so that the rows keep their width when the
    // record first outgrows the view; it shows no handle until then.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(1);
}

void RecordView::setModel(QAbstractItemModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &RecordView::rowsInserted);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &RecordView::modelReset);
        connect(m_model, &QAbstractItemModel::modelReset, this, &RecordView::modelReset);
        connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
            m_laidOutRows.clear();
            viewport()->update();
        });
    }
    modelReset();
}

void RecordView::setTimeTexts(const TimeTexts &timeTexts)
{
    m_stamps.clear();
    for (int hour = 0; hour < 24; ++hour) {
        LocalReading reading;
        reading.msecsSinceMidnight = ((hour * 60 + 59) * 60 + 59) * 1000 + 990;
        m_stamps.append(QString::fromStdString(timeTexts.keyStamp(reading)));
    }
    m_stopsFor = {};
    m_laidOutRows.clear();
    viewport()->update();
}

int RecordView::topRow() const
{
    return verticalScrollBar()->value();
}

int RecordView::rowHeight() const
{
    return std::max(1, fontMetrics().lineSpacing());
}

int RecordView::pageRows() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

QString RecordView::rowText(int row) const
{
    return m_model && row >= 0 && row < m_count ? m_model->index(row, 0).data().toString()
                                                : QString();
}

QString RecordView::paintedRowText(int row) const
{
    if (!m_model || row < 0 || row >= m_count)
        return {};
    // A model that gives no painted text of its own gives the whole row.
    const QModelIndex index = m_model->index(row, 0);
    const QVariant painted = index.data(kPaintedTextRole);
    return painted.isValid() ? painted.toString() : paintedText(index.data().toString());
}

QRect RecordView::rowRect(int row) const
{
    return QRect(0, (row - topRow()) * rowHeight(), viewport()->width(), rowHeight());
}

int RecordView::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const int row = topRow() + y / rowHeight();
    return row < m_count ? row : -1;
}

const QList<int> &RecordView::columnStops() const
{
    const LayoutBasis basis{font(), -1, logicalDpiY()};
    if (basis != m_stopsFor) {
        m_columnStops =
            m_stamps.isEmpty() ? QList<int>() : recordColumnStops(fontMetrics(), m_stamps);
        m_stopsFor = basis;
    }
    return m_columnStops;
}

int RecordView::nextTabStop(int x) const
{
    const QList<int> &stops = columnStops();
    const auto stop = std::upper_bound(stops.begin(), stops.end(), x);
    if (stop != stops.end())
        return *stop;
    // After the last, at even steps.
    const int last = stops.isEmpty() ? 0 : stops.last();
    const int step = std::max(1, kTabStopChars * fontMetrics().averageCharWidth());
    return last + ((x - last) / step + 1) * step;
}

void RecordView::setCurrentRow(int row)
{
    row = m_count == 0 ? -1 : std::clamp(row, -1, m_count - 1);
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    if (row >= 0)
        ensureRowVisible(row);
    viewport()->update();
    if (row >= 0 && QAccessible::isActive()) {
        if (QAccessibleInterface *list = QAccessible::queryAccessibleInterface(this)) {
            QAccessibleEvent focus(list->child(row),
                                   hasFocus() ? QAccessible::Focus : QAccessible::Selection);
            QAccessible::updateAccessibility(&focus);
        }
    }
    emit currentRowChanged(row);
}

void RecordView::scrollToEnd()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

void RecordView::rowsInserted(const QModelIndex &, int first, int last)
{
    const bool inserted = first < m_count;
    if (inserted)
        m_laidOutRows.clear(); // the rows after them moved
    m_count = m_model->rowCount();
    updateScrollRange();
    viewport()->update();
    // A screen reader hears of the new rows, so that it can read the newest.
    if (QAccessible::isActive()) {
        if (inserted) {
            forgetAccessibleRows();
        } else if (QAccessibleInterface *list = QAccessible::queryAccessibleInterface(this)) {
            for (int row = first; row <= last; ++row) {
                QAccessibleEvent created(list->child(row), QAccessible::ObjectCreated);
                QAccessible::updateAccessibility(&created);
            }
        }
    }
}

void RecordView::forgetAccessibleRows()
{
    if (!QAccessible::isActive())
        return;
    if (auto *list =
            dynamic_cast<RecordViewAccessible *>(QAccessible::queryAccessibleInterface(this)))
        list->forgetRows();
    QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}

void RecordView::modelReset()
{
    forgetAccessibleRows();
    m_laidOutRows.clear();
    m_count = m_model ? m_model->rowCount() : 0;
    const bool hadCurrent = m_currentRow >= 0;
    m_currentRow = -1;
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    if (hadCurrent)
        emit currentRowChanged(-1);
}

void RecordView::updateScrollRange()
{
    const int page = pageRows();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(page);
    const int maximum = std::max(0, m_count - page);
    // Each change of range posts the scroll area's check whether to show the
    // bar, which wakes the event loop: a system call for every row appended.
    // While the bar is in use and its range only grows, neither the answer
    // nor the value changes, so the bar may change without telling. Without
    // this, once the record is long enough to scroll, every key would take
    // longer to record than in a short record.
    const bool growsInUse = bar->maximum() > 0 && maximum >= bar->maximum();
    const QSignalBlocker quiet(growsInUse ? bar : nullptr);
    bar->setRange(0, maximum);
}

void RecordView::ensureRowVisible(int row)
{
    QScrollBar *bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + pageRows())
        bar->setValue(row - pageRows() + 1);
}

void RecordView::paintEvent(QPaintEvent *event)
{
    if (!m_model || m_count == 0)
        return;
    QPainter painter(viewport());
    // Rows are measured with the view's font: they are painted with it too.
    painter.setFont(font());
    const LayoutBasis basis{painter.font(), viewport()->width(), viewport()->logicalDpiY()};
    if (basis != m_laidOutFor) {
        m_laidOutRows.clear();
        m_laidOutFor = basis;
    }
    const int height = rowHeight();
    const int top = topRow();
    const QRect area = event->rect();
    const int first = top + std::max(0, area.top()) / height;
    const int last = std::min(m_count - 1, top + area.bottom() / height);
    for (int row = first; row <= last; ++row)
        paintRow(painter, row, (row - top) * height);
    // Only the rows in sight stay laid out.
    const int lastInSight = top + pageRows();
    std::erase_if(m_laidOutRows, [top, lastInSight](const auto &laidOut) {
        return laidOut.first < top || laidOut.first > lastInSight;
    });
}

void RecordView::paintRow(QPainter &painter, int row, int y)
{
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    if (row == m_currentRow) {
        painter.fillRect(QRect(0, y, viewport()->width(), rowHeight()),
                         palette().brush(group, QPalette::Highlight));
        painter.setPen(palette().color(group, QPalette::HighlightedText));
    } else {
        painter.setPen(palette().color(group, QPalette::Text));
    }
    const int baseline = y + painter.fontMetrics().ascent();
    for (const LaidOutText &text : laidOutRow(row, painter.fontMetrics()))
        painter.drawText(text.x, baseline, text.text);
}

QList<int> RecordView::textStarts(int row) const
{
    QList<int> starts;
    for (const LaidOutText &text : layOutRow(row, fontMetrics()))
        starts.append(text.x);
    return starts;
}

const QList<RecordView::LaidOutText> &RecordView::laidOutRow(int row, const QFontMetrics &metrics)
{
    if (const auto found = m_laidOutRows.find(row); found != m_laidOutRows.end())
        return found->second;
    return m_laidOutRows[row] = layOutRow(row, metrics);
}

QList<RecordView::LaidOutText> RecordView::layOutRow(int row, const QFontMetrics &metrics) const
{
    QList<LaidOutText> laidOut;
    const QString text = paintedRowText(row);
    const int right = viewport()->width() - kTextMargin;
    int x = kTextMargin;
    qsizetype start = 0;
    while (start <= text.size() && x < right) {
        qsizetype tab = text.indexOf(QLatin1Char('\t'), start);
        const qsizetype end = tab < 0 ? text.size() : tab;
        if (end > start) {
            FittedText fitted =
                fitText(metrics, QStringView(text).sliced(start, end - start), right - x);
            laidOut.append({x, std::move(fitted.text)});
            if (fitted.cut)
                break;
            x += fitted.advance;
        }
        if (tab < 0)
            break;
        x = kTextMargin + nextTabStop(x - kTextMargin);
        start = tab + 1;
    }
    return laidOut;
}

void RecordView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int row = rowAt(event->position().toPoint().y());
        if (row >= 0)
            setCurrentRow(row);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void RecordView::keyPressEvent(QKeyEvent *event)
{
    if (m_count == 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Without a current row the arrows start at the top row in sight.
    const int current = m_currentRow < 0 ? topRow() : m_currentRow;
    const bool fromNowhere = m_currentRow < 0;
    switch (event->key()) {
    case Qt::Key_Up:
        setCurrentRow(fromNowhere ? current : std::max(0, current - 1));
        break;
    case Qt::Key_Down:
        setCurrentRow(fromNowhere ? current : current + 1);
        break;
    case Qt::Key_PageUp:
        setCurrentRow(std::max(0, current - pageRows()));
        break;
    case Qt::Key_PageDown:
        setCurrentRow(current + pageRows());
        break;
    case Qt::Key_Home:
        setCurrentRow(0);
        break;
    case Qt::Key_End:
        setCurrentRow(m_count - 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void RecordView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void RecordView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void RecordView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateScrollRange();
    QAbstractScrollArea::changeEvent(event);
}

void RecordView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update(); // the current row takes the active highlight
}

void RecordView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace pavlune
