// SPDX-License-Identifier: MIT
#pragma once

#include <QListView>

namespace pavlune {

// A list view for very long lists of single lines. Every row takes the size of
// one chosen row (the longest line), so the rows need no layout: where a row
// lies follows from its number. QListView lays out every row again whenever
// its model resets, so each load of a long file would keep the user waiting
// on the layout of lines never shown; this view looks and acts the same but
// only ever touches the rows in sight.
// A line longer than kPaintedLength characters shows its start and an
// ellipsis; a model of long lines gives only that start as Qt::DisplayRole,
// so that painting and measuring a line cost the same however long it is.
class LineListView : public QListView
{
    Q_OBJECT

public:
    explicit LineListView(QWidget *parent = nullptr);

    // The row whose size hint every row takes.
    void setSizingRow(int row);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void doItemsLayout() override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    QSize viewportSizeHint() const override;

private:
    int rowCount() const;
    int topRow() const;
    // Rows that fit whole in the viewport, at least one.
    int pageRows() const;
    int rowWidth() const;
    void measureRows();

    int m_sizingRow = 0;
    QSize m_rowSize{1, 1};
};

} // namespace pavlune
