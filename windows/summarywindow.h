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

class DialogsFactory;
class RecordList;
class Session;
class SummaryModel;
class TimelineView;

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
    void scheduleRefresh();
    void refresh();

    Session &m_session;
    const RecordList &m_rows;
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
