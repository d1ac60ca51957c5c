// SPDX-License-Identifier: MIT
#pragma once

#include "recording/moment.h"

#include <QStringList>
#include <QWidget>

#include <vector>

namespace pavlune {

class ActionTable;
class SessionSummary;

// The labels of the lanes of the keys, in an area of that width: each key's
// letter and action text ("D  Drinking"), cut with an ellipsis where it would
// take more than a quarter of the width, and the width the widest takes.
// However long an action text is, only what the width can show is read.
struct LaneLabels
{
    QStringList texts;
    int width = 0;
};
LaneLabels laneLabels(const QFontMetrics &metrics, int areaWidth, const std::vector<int> &keys,
                      const ActionTable &actions);

// Draws the session's timeline into the area: one lane a key with rows, its
// label on the left, each bout a bar from its ON to its OFF (a bout without
// an OFF row a thin mark at its start), the whole session from its first
// stamp to its last along the axis, with ticks at round times of day.
// However many bouts there are, it reads the summary's coverage of the time a
// pixel column at a time, never the bouts themselves.
void paintTimeline(QPainter &painter, const QRect &area, const SessionSummary &summary,
                   const ActionTable &actions, const QPalette &palette);

// The step between two ticks, in hundredths: the least round step (1 s, 2 s,
// 5 s, ... 1 min, ... 1 h, ... 1 day) at which ticks of the span stand at
// least minimumGap pixels apart on an axis of that many pixels.
std::int64_t tickStep(std::int64_t spanHundredths, int axisPixels, int minimumGap);

// Writes the timeline as a picture of the size: SVG where the file name ends
// in ".svg", else PNG; safely, as every file. An empty text, or why it failed.
[[nodiscard]] QString saveTimelinePicture(const QString &path, const SessionSummary &summary,
                                          const ActionTable &actions, QSize size, const QFont &font,
                                          const QPalette &palette);

// The timeline of the summary, following it as it grows, its lanes labelled
// with the action texts as they stand.
class TimelineView : public QWidget
{
    Q_OBJECT

public:
    TimelineView(const SessionSummary &summary, const ActionTable &actions,
                 QWidget *parent = nullptr);

    // The lanes' labels as the view shows them, top to bottom.
    QStringList laneLabels() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const SessionSummary &m_summary;
    const ActionTable &m_actions;
};

} // namespace pavlune
