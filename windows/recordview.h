// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <unordered_map>

class QAbstractItemModel;
class QFontMetrics;

namespace pavlune {

class TimeTexts;

// A list box for a long record: rows of one height, tabs shown as column stops,
// a row too long for the view cut at its right edge with an ellipsis. Only the
// rows in sight are laid out and painted, and of each only its painted start
// (kPaintedTextRole), so appending a row and scrolling to the end cost the
// same however long the record and its rows are.
class RecordView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit RecordView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const { return m_model; }

    // Sets the column stops for record rows whose stamps are of these time
    // texts' form, so that the header's heads stand over their columns and
    // the rows' columns line up, in any locale. Without it the stops come
    // every kTabStopChars average characters.
    void setTimeTexts(const TimeTexts &timeTexts);

    int count() const { return m_count; }
    int topRow() const;
    // Rows that fit whole in the view.
    int pageRows() const;
    int rowHeight() const;
    // The row under a point of the viewport, or -1.
    int rowAt(int y) const;
    // Where a row lies in the viewport, in sight or not.
    QRect rowRect(int row) const;
    // The whole row, as screen readers are told it.
    QString rowText(int row) const;

    // -1 when no row is current.
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);

    // Scrolls as far as the view goes towards the last row.
    void scrollToEnd();

    // The left edge of the column stop after x.
    int nextTabStop(int x) const;
    // Where each piece of a row between its tabs starts in the viewport, as
    // painted: an empty piece paints nothing and has none, nor has a piece
    // past the right edge.
    QList<int> textStarts(int row) const;

    // The room between the rows' text and the view's left and right edges.
    static constexpr int kTextMargin = 2;

signals:
    void currentRowChanged(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void rowsInserted(const QModelIndex &parent, int first, int last);
    void forgetAccessibleRows();
    void modelReset();
    void updateScrollRange();
    void ensureRowVisible(int row);
    QString paintedRowText(int row) const;
    void paintRow(QPainter &painter, int row, int y);
    const QList<int> &columnStops() const;

    // A piece of a row's text as painted, and where it starts.
    struct LaidOutText
    {
        int x;
        QString text;
    };
    QList<LaidOutText> layOutRow(int row, const QFontMetrics &metrics) const;
    const QList<LaidOutText> &laidOutRow(int row, const QFontMetrics &metrics);

    static constexpr int kTabStopChars = 8;

    QPointer<QAbstractItemModel> m_model;
    int m_count = 0;
    int m_currentRow = -1;
    // The rows in sight as laid out, so that a row scrolled along is measured
    // once rather than at every paint; kept while what they were laid out for
    // stays the same.
    struct LayoutBasis
    {
        QFont font;
        int width = -1;
        int dpi = 0;
        bool operator==(const LayoutBasis &) const = default;
    };
    std::unordered_map<int, QList<LaidOutText>> m_laidOutRows;
    LayoutBasis m_laidOutFor;

    // A stamp of the record's time form for each hour of the day, and the
    // column stops measured from them, kept while the font stays the same.
    QStringList m_stamps;
    mutable QList<int> m_columnStops;
    mutable LayoutBasis m_stopsFor;
};

} // namespace pavlune
