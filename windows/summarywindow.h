// SPDX-License-Identifier: MIT
#pragma once

#include "files/dialogs.h"
#include "recording/sessionsummary.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace pavlune {

class ActionTable;
class DialogsFactory;
class RecordList;
class Session;
class SummaryModel;
class TimelineView;

// Where a window's frame goes beside the main window's frame, on a screen
// whose available area is given: on the right where its frame fits there, else
// on the left; where neither side has room for it whole but one has room for
// its least frame, narrowed to that room, on the side with more; where neither
// has, at its size against the screen's edge on the side with more room, which
// covers the least of the main window. Its top is level with the main window's,
// moved only as far as keeps it on the screen; it is never larger than the
// screen unless its least frame is.
QRect frameBeside(const QRect &mainFrame, QSize frame, const QSize &leastFrame,
                  const QRect &available);

// How often and how long each action happened, live: a table of the keys with
// rows and the session's timeline below it, with "Save Picture..." for the
// timeline and "Export..." for a table of the bouts. It keeps running totals
// of the record while it is open, fed by the session's new rows, and shows them once
// the key event is over.
class SummaryWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr char kTitle[] = "Pavlune Summary";

    // It shows the session's record; its dialogs start where the records go.
    SummaryWindow(Session &session, DialogsFactory &dialogsFactory, QWidget *parent = nullptr);
    ~SummaryWindow() override;

    // Places the window beside the main window on the main window's screen, as
    // frameBeside() says, before it is first shown.
    void placeBeside(const QWidget &mainWindow);

    const SessionSummary &summary() const { return m_summary; }

    void exportBouts();
    void savePicture();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Reads the whole record again: on opening, and when it was cleared.
    void rebuild();
    void rowsAppended();
    void recordReset();
    // An action text changed: the timeline's lanes show it.
    void actionTextsChanged();
    void scheduleRefresh();
    void refresh();

    Session &m_session;
    const RecordList &m_rows;
    const ActionTable &m_actions;
    Dialogs &m_dialogs;
    // Rows came or went while it was closed: it reads the record when it opens.
    bool m_stale = false;
    SessionSummary m_summary;
    FileDialogState m_exportDialog;
    FileDialogState m_pictureDialog;
    bool m_refreshPending = false;

    QLabel *m_observed = nullptr;
    SummaryModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    TimelineView *m_timeline = nullptr;
};

} // namespace pavlune
