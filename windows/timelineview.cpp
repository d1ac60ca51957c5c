// SPDX-License-Identifier: MIT
#include "windows/timelineview.h"

#include "recording/actiontable.h"
#include "recording/sessionsummary.h"
#include "recording/timetexts.h"
#include "windows/paintedtext.h"
#include "windows/picturefile.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace pavlune {

namespace {

// The steps between ticks, in hundredths: round seconds, minutes and hours,
// then one day and two.
constexpr std::int64_t kTwoDays = 2 * kHundredthsPerDay;
// Keep these ascending: tickStep returns the first entry that fits, so order is what makes its
// answer the smallest step that fits.
constexpr std::array<std::int64_t, 19> kTickSteps = {
    100,     200,   500,    1000,   1500,   3000,    6000,    12000,   30000,
    60000,   90000, 180000, 360000, 720000, 1080000, 2160000, 4320000, kHundredthsPerDay,
    kTwoDays};

// A step that is a whole number of minutes, a multiple of 6000 hundredths such as 90000 for 15
// minutes, shows hours and minutes. A step of 1500 (15 s) keeps the seconds.
QString tickText(Moment moment, std::int64_t step)
{
    // Minutes are enough once the ticks are a minute apart.
    return QString::fromStdString(
        clockText(partsOf(moment).hundredthsSinceMidnight,
                  step % 6000 == 0 ? ClockDetail::Minutes : ClockDetail::Seconds));
}

// The time of the session's axis: moments to pixels and back.
struct Axis
{
    Moment first;
    std::int64_t span; // hundredths, at least 1
    double left;
    double width;

    // Linear map from a moment to a pixel. Take first 0, span 1000, left 50 and width 500: moment
    // 200 gives 50 + 200 * 500 / 1000 = 150.
    double x(Moment moment) const { return left + double(moment - first) * width / double(span); }
    Moment moment(double pixel) const
    {
        // The inverse of x, cut toward zero. With the numbers above, pixel 151 gives (151 - 50) *
        // 1000 / 500 = 202. Width must not be zero.
        return first + std::int64_t((pixel - left) * double(span) / width);
    }
};

// One lane, a pixel column at a time: a column shows a bar where a bout
// covers part of its time, and a mark where an unended bout starts there.
// It reads the bins the column spans, however many bouts they hold.
void paintLane(QPainter &painter, const SessionSummary &summary, int keyIndex, const Axis &axis,
               double top, double height, const QColor &barColour, const QColor &markColour)
{
    const TimelineCoverage &coverage = summary.coverage();
    const double markTop = top - height * 0.15;
    const double markHeight = height * 1.3;
    // Without an origin there are no bins to read, so only the open bout's mark below can be
    // drawn.
    if (coverage.origin() != kNoMoment) {
        const int columns = int(std::ceil(axis.width));
        int barStart = -1;
        // The loop runs one step past the last column, where covered stays 0, so that a bar still
        // running at the right edge is closed and filled.
        for (int column = 0; column <= columns; ++column) {
            std::uint8_t covered = 0;
            if (column < columns) {
                const Moment from = axis.moment(axis.left + column);
                // A column covers up to one hundredth before the next column starts. The max keeps
                // that end at or after from when a column is shorter than a hundredth (span below
                // width), so the bin range never runs backward.
                const Moment to = std::max(from, axis.moment(axis.left + column + 1) - 1);
                covered = coverage.covered(keyIndex, coverage.binOf(from), coverage.binOf(to));
            }
            // Neighbouring covered columns join into one rectangle that runs from barStart to the
            // first uncovered column.
            if ((covered & TimelineCoverage::kBar) && barStart < 0) {
                barStart = column;
            } else if (!(covered & TimelineCoverage::kBar) && barStart >= 0) {
                painter.fillRect(QRectF(axis.left + barStart, top, column - barStart, height),
                                 barColour);
                barStart = -1;
            }
            // Marks are 2 pixels wide and 30% taller than the bar, starting 15% above it, so they
            // stay visible over a bar.
            if (covered & TimelineCoverage::kMark)
                painter.fillRect(QRectF(axis.left + column, markTop, 2.0, markHeight), markColour);
        }
    }
    // The bout whose OFF row may still come is a mark at its start.
    const Bout *open = summary.openBout(keyIndex);
    // This is drawn even when the coverage has no origin. It is placed by the bout's own moment,
    // not by a column.
    if (open && open->start != kNoMoment)
        painter.fillRect(QRectF(axis.x(open->start), markTop, 2.0, markHeight), markColour);
}

} // namespace

LaneLabels laneLabels(const QFontMetrics &metrics, int areaWidth, const std::vector<int> &keys,
                      const ActionTable &actions)
{
    LaneLabels labels;
    // The cap is a quarter of the area, but never less than one 'W', so a narrow area still leaves
    // room for a letter.
    const int widest = std::max(areaWidth / 4, metrics.horizontalAdvance(QLatin1Char('W')));
    for (const int key : keys) {
        // Key 0 is 'A' and key 3 is 'D'. An empty action text leaves the letter alone.
        QString label(QLatin1Char(char('A' + key)));
        const std::string &action = actions.text(key);
        if (!action.empty()) {
            // Never more of the text than a line of a list shows.
            label += QStringLiteral("  ") +
                     paintedText(QByteArrayView(action.data(), qsizetype(action.size())),
                                 TextEncoding::Utf8);
        }
        FittedText fitted = fitText(metrics, label, widest);
        // A cut label counts as the full cap. The result is the widest over all keys, and 0 when
        // keys is empty.
        labels.width = std::max(labels.width, fitted.cut ? widest : fitted.advance);
        labels.texts.append(std::move(fitted.text));
    }
    return labels;
}

std::int64_t tickStep(std::int64_t spanHundredths, int axisPixels, int minimumGap)
{
    for (const std::int64_t step : kTickSteps) {
        // The test is step / span * pixels >= gap, multiplied out in doubles. For a span of 360000
        // (1 h), 600 pixels and a gap of 80, the step needs at least 48000, so 60000 (10 min) is
        // chosen.
        if (double(step) * axisPixels >= double(minimumGap) * double(spanHundredths))
            return step;
    }
    // Longer than the steps go: whole days, as many as needed.
    const std::int64_t days =
        spanHundredths * minimumGap / (kHundredthsPerDay * std::max(axisPixels, 1)) + 1;
    return days * kHundredthsPerDay;
}

void paintTimeline(QPainter &painter, const QRect &area, const SessionSummary &summary,
                   const ActionTable &actions, const QPalette &palette)
{
    // Every return below restores the painter, so its pen and font changes don't reach the caller.
    painter.save();
    painter.fillRect(area, palette.color(QPalette::Base));
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(palette.color(QPalette::Text));
    const std::vector<int> keys = summary.keysWithRows();
    if (keys.empty() || summary.firstMoment() == kNoMoment) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("No rows recorded yet."));
        painter.restore();
        return;
    }

    const int margin = metrics.height() / 2;
    const LaneLabels labels = laneLabels(metrics, area.width(), keys, actions);
    const int labelWidth = labels.width + 2 * margin;
    // The widest tick text. Half of it is reserved at the right so the last tick's centred text
    // fits, and it also sets the gap between ticks.
    const int tickWidth = metrics.horizontalAdvance(QStringLiteral("00:00:00"));
    // The plot sits right of the labels, with room below for the axis and tick texts. Its size is
    // clamped to at least 1 so that laneHeight and the axis never divide by zero.
    const QRect plot(area.left() + labelWidth, area.top() + margin,
                     std::max(area.width() - labelWidth - tickWidth / 2 - margin, 1),
                     std::max(area.height() - 2 * margin - metrics.height() - margin, 1));
    // A span raised to 1 keeps a session with a single stamp drawable.
    const Axis axis{summary.firstMoment(), std::max<std::int64_t>(summary.observedHundredths(), 1),
                    double(plot.left()), double(plot.width())};

    // Lanes, in the order of the alphabet, each with its label.
    const double laneHeight = double(plot.height()) / double(keys.size());
    const QColor barColour = palette.color(QPalette::Highlight);
    const QColor markColour = palette.color(QPalette::Text);
    QColor laneLine = palette.color(QPalette::Text);
    laneLine.setAlpha(40);
    for (std::size_t lane = 0; lane < keys.size(); ++lane) {
        const double top = plot.top() + laneHeight * double(lane);
        painter.setPen(palette.color(QPalette::Text));
        painter.drawText(QRectF(area.left() + margin, top, labels.width + margin, laneHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, labels.texts[qsizetype(lane)]);
        painter.setPen(laneLine);
        painter.drawLine(QPointF(plot.left(), top + laneHeight),
                         QPointF(plot.right(), top + laneHeight));
        // The bar takes 60% of the lane, at least 2 pixels, and is centred in it.
        const double barHeight = std::max(laneHeight * 0.6, 2.0);
        paintLane(painter, summary, keys[lane], axis, top + (laneHeight - barHeight) / 2, barHeight,
                  barColour, markColour);
    }

    // The axis with its ticks at round times of day.
    const int axisY = plot.bottom() + 1;
    painter.setPen(palette.color(QPalette::Text));
    painter.drawLine(plot.left(), axisY, plot.right(), axisY);
    const std::int64_t step = tickStep(axis.span, plot.width(), tickWidth + 2 * margin);
    // Rounds the first moment up to a multiple of the step so ticks fall on round times. With
    // first 12345 and step 1000, this gives 12000, then 13000. Ticks run up to the last moment
    // inclusive.
    Moment tick = (axis.first / step) * step;
    if (tick < axis.first)
        tick += step;
    for (; tick <= axis.first + axis.span; tick += step) {
        const double x = axis.x(tick);
        painter.drawLine(QPointF(x, axisY), QPointF(x, axisY + margin / 2));
        // The text box is two tick widths wide and centred on the tick.
        painter.drawText(QRectF(x - tickWidth, axisY + margin / 2, 2 * tickWidth, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, tickText(tick, step));
    }
    painter.restore();
}

QString saveTimelinePicture(const QString &path, const SessionSummary &summary,
                            const ActionTable &actions, QSize size, const QFont &font,
                            const QPalette &palette)
{
    return savePicture(path, size, QStringLiteral("Pavlune timeline"), font,
                       [&](QPainter &painter, const QRect &area) {
                           paintTimeline(painter, area, summary, actions, palette);
                       });
}

// Only references are kept, so the summary and actions must outlive the view.
TimelineView::TimelineView(const SessionSummary &summary, const ActionTable &actions,
                           QWidget *parent)
    : QWidget(parent), m_summary(summary), m_actions(actions)
{
    // paintTimeline fills the whole area with the Base colour first, so Qt need not erase the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QStringList TimelineView::laneLabels() const
{
    // Uses the view's current width, so the labels match what paintEvent draws at this size.
    return pavlune::laneLabels(fontMetrics(), width(), m_summary.keysWithRows(), m_actions).texts;
}

QSize TimelineView::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 80, fontMetrics().height() * 12};
}

QSize TimelineView::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 20, fontMetrics().height() * 4};
}

void TimelineView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Each paint reads the summary as it stands, so the view shows the session's growth on its
    // next repaint.
    paintTimeline(painter, rect(), m_summary, m_actions, palette());
}

} // namespace pavlune
