// SPDX-License-Identifier: MIT
#include "windows/agreementpicture.h"

#include "recording/moment.h"
#include "recording/timetexts.h"
#include "windows/picturefile.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace pavlune {

namespace {

// What falls on each pixel column of the plot: the keys held in any of its
// units by each record, and whether any of its units differ.
struct Columns
{
    std::vector<KeyCode> first;
    std::vector<KeyCode> second;
    std::vector<bool> differ;
};

// Column x covers the units from x*units/width up to (x+1)*units/width. For example, 10 units over
// 4 columns give the ranges [0,2), [2,5), [5,7) and [7,10), so every unit lands in exactly one
// column.
Columns columnsOf(const AgreementResult &result, int width)
{
    Columns columns{std::vector<KeyCode>(std::size_t(width), 0),
                    std::vector<KeyCode>(std::size_t(width), 0),
                    std::vector<bool>(std::size_t(width), false)};
    // Only the units that both records have are compared; any units past the shorter list are not
    // drawn.
    const auto units = std::int64_t(std::min(result.firstCodes.size(), result.secondCodes.size()));
    if (units == 0)
        return columns;
    for (int x = 0; x < width; ++x) {
        // The product is taken in 64 bits, because x times a long record's unit count can exceed
        // an int.
        const std::int64_t begin = x * units / width;
        // Fewer units than columns: a unit spreads over several.
        const std::int64_t end = std::max(begin + 1, (x + 1) * units / width);
        for (std::int64_t unit = begin; unit < end; ++unit) {
            const KeyCode first = result.firstCodes[std::size_t(unit)];
            const KeyCode second = result.secondCodes[std::size_t(unit)];
            columns.first[std::size_t(x)] |= first;
            columns.second[std::size_t(x)] |= second;
            if (first != second)
                columns.differ[std::size_t(x)] = true;
        }
    }
    return columns;
}

// Fills the runs of columns where the test holds, each run one rectangle, so
// that a drawing holds as few shapes as the picture needs.
template <typename Test>
void fillRuns(QPainter &painter, int left, int width, int top, int height, const QColor &colour,
              Test holds)
{
    // Columns are scanned from left to right. Each maximal run where the test holds becomes one
    // rectangle, from its first column to the first column that fails. For example, with width 6
    // and columns 2 to 4 true, the result is one rectangle of width 3 at left + 2.
    int x = 0;
    while (x < width) {
        if (!holds(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && holds(x))
            ++x;
        painter.fillRect(QRect(left + start, top, x - start, height), colour);
    }
}

} // namespace

void paintAgreement(QPainter &painter, const QRect &area, const AgreementResult &result,
                    const QPalette &palette)
{
    // The whole area is filled first. The view sets WA_OpaquePaintEvent and relies on this call to
    // cover every pixel.
    painter.fillRect(area, palette.color(QPalette::Base));
    painter.setPen(palette.color(QPalette::Text));
    const QFontMetrics metrics = painter.fontMetrics();
    // With no units or no keys there is nothing to plot, so only the notice is drawn on the
    // background.
    if (result.firstCodes.empty() || result.keys.empty()) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("No records compared."));
        return;
    }

    const QString firstLabel = QStringLiteral("  first");
    const QString secondLabel = QStringLiteral("  second");
    const QString differLabel = QStringLiteral("differ");
    const int gap = metrics.averageCharWidth();
    // The label column fits the widest label plus a gap. "W" measures the key letter that goes in
    // front of "  second".
    const int labelWidth = std::max({metrics.horizontalAdvance(QStringLiteral("W") + secondLabel),
                                     metrics.horizontalAdvance(differLabel)}) +
                           gap;
    const int axisHeight = metrics.height();
    // There are two lanes for each key plus the band, so 3 keys give 7 lanes.
    const int lanes = int(result.keys.size()) * 2 + 1; // the band is a lane too
    const int plotLeft = area.left() + labelWidth;
    // The plot is at least 1 pixel wide, because columnsOf divides by this width.
    const int plotWidth = std::max(1, area.width() - labelWidth - gap);
    // The height left above the axis is shared among the lanes, with at least 2 pixels so that the
    // fill height (laneHeight - 2) is never negative, and at most one and a half text lines. For
    // example, 200 pixels with a 20-pixel axis and 7 lanes gives (200 - 20 - 2) / 7 = 25 before
    // clamping.
    const int laneHeight =
        std::clamp((area.height() - axisHeight - 2) / lanes, 2, metrics.height() * 3 / 2);
    const Columns columns = columnsOf(result, plotWidth);

    const QColor held = palette.color(QPalette::Highlight);
    QColor line = palette.color(QPalette::Text);
    line.setAlpha(60);
    int top = area.top();
    // A label is drawn only when its lane is at least half a text line high, so squeezed lanes
    // carry no overlapping text.
    const auto label = [&](const QString &text) {
        if (laneHeight >= metrics.height() / 2)
            painter.drawText(QRect(area.left(), top, labelWidth - gap, laneHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    for (const KeyAgreement &key : result.keys) {
        // The key's letter counts up from 'A' by its index. The same index selects its bit in the
        // OR-ed column codes.
        const QString letter(QLatin1Char(char('A' + key.keyIndex)));
        const KeyCode bit = KeyCode(1) << key.keyIndex;
        label(letter + firstLabel);
        // Fills start one pixel below the lane's top and are two pixels shorter, which leaves a
        // gap between neighbouring lanes.
        fillRuns(painter, plotLeft, plotWidth, top + 1, laneHeight - 2, held,
                 [&](int x) { return (columns.first[std::size_t(x)] & bit) != 0; });
        top += laneHeight;
        label(letter + secondLabel);
        fillRuns(painter, plotLeft, plotWidth, top + 1, laneHeight - 2, held,
                 [&](int x) { return (columns.second[std::size_t(x)] & bit) != 0; });
        top += laneHeight;
        // A faint one-pixel line under each key's pair of lanes, across both labels and plot,
        // separates it from the next key.
        painter.fillRect(QRect(area.left(), top - 1, labelWidth + plotWidth, 1), line);
    }
    label(differLabel);
    // The band uses the fixed disagreement colour rather than a palette colour, so it looks the
    // same in every theme.
    fillRuns(painter, plotLeft, plotWidth, top + 1, laneHeight - 2, QColor(kDisagreementColour),
             [&](int x) { return bool(columns.differ[std::size_t(x)]); });
    top += laneHeight;

    // The span's ends, as times of day.
    const auto timeOfDay = [](std::int64_t moment) {
        // The double modulo keeps negative moments within one day. For example, -100 hundredths
        // gives (-100 % D) + D = D - 100, one second before midnight.
        return QString::fromStdString(
            clockText(((moment % kHundredthsPerDay) + kHundredthsPerDay) % kHundredthsPerDay,
                      ClockDetail::Hundredths));
    };
    const QRect axis(plotLeft, top, plotWidth, axisHeight);
    painter.setPen(palette.color(QPalette::Text));
    // The span's start is shown at the plot's left edge, and its end (start plus span) at the
    // right edge.
    painter.drawText(axis, Qt::AlignLeft | Qt::AlignVCenter, timeOfDay(result.start));
    painter.drawText(axis, Qt::AlignRight | Qt::AlignVCenter,
                     timeOfDay(result.start + result.spanHundredths));
}

QString saveAgreementPicture(const QString &path, const AgreementResult &result, QSize size,
                             const QFont &font, const QPalette &palette)
{
    // The file is drawn by the same painting code as the view, into the area that savePicture
    // passes.
    return savePicture(path, size, QStringLiteral("Pavlune agreement"), font,
                       [&](QPainter &painter, const QRect &area) {
                           paintAgreement(painter, area, result, palette);
                       });
}

AgreementPictureView::AgreementPictureView(QWidget *parent) : QWidget(parent)
{
    // paintAgreement fills the whole rectangle, so Qt need not clear the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AgreementPictureView::setResult(const AgreementResult *result)
{
    // Only the pointer is kept, so the result must stay alive until it is replaced. The call to
    // update() schedules a repaint with the new result.
    m_result = result;
    update();
}

QSize AgreementPictureView::sizeHint() const
{
    // The preferred size is about 80 average characters wide and 10 text lines high.
    return {fontMetrics().averageCharWidth() * 80, fontMetrics().height() * 10};
}

QSize AgreementPictureView::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 20, fontMetrics().height() * 4};
}

void AgreementPictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // When no result is set, this default-constructed result is painted.
    static const AgreementResult none;
    paintAgreement(painter, rect(), m_result ? *m_result : none, palette());
}

} // namespace pavlune
