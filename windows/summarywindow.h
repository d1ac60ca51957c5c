// SPDX-License-Identifier: MIT
#pragma once

#include "files/dialogs.h"
#include "recording/sessionsummary.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace pavlune {

class QtDialogs;
class RecordList;
class SummaryModel;
class TimelineView;

// How often and how long each action happened, live: a table of the keys with
// rows and the session's timeline below it, with "Save Picture..." for the
// timeline and "Export..." for a table of the bouts. It keeps running totals
// of the record while it is open, fed by rowsAppended(), and shows them once
// the key event is over.
class SummaryWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr char kTitle[] = "Pavlune Summary";

    // Null dialogs stand for Qt's, opened over this window. The dialogs start
    // in the folder startFolder gives at the time.
    SummaryWindow(const RecordList &rows, Dialogs *dialogs, std::function<QString()> startFolder,
                  QWidget *parent = nullptr);
    ~SummaryWindow() override;

    // Reads the whole record again: on opening, and when it was cleared.
    void rebuild();
    // Rows were appended to the record.
    void rowsAppended();

    const SessionSummary &summary() const { return m_summary; }

    void exportBouts();
    void savePicture();

private:
    void scheduleRefresh();
    void refresh();
    Dialogs &dialogs();

    const RecordList &m_rows;
    Dialogs *m_givenDialogs;
    std::unique_ptr<QtDialogs> m_ownDialogs;
    std::function<QString()> m_startFolder;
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
