// SPDX-License-Identifier: MIT
#include "windows/summarywindow.h"

#include "files/boutexport.h"
#include "files/session.h"
#include "recording/recordlist.h"
#include "windows/dialogsfactory.h"
#include "windows/picturefile.h"
#include "windows/summarymodel.h"
#include "windows/timelineview.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace pavlune {

namespace {

constexpr char kTableFilter[] = "CSV Table (*.csv)|*.csv";
constexpr char kPictureFilter[] = "PNG Picture (*.png)|*.png|SVG Drawing (*.svg)|*.svg";

} // namespace

QRect frameBeside(const QRect &mainFrame, QSize frame, const QSize &leastFrame,
                  const QRect &available)
{
    frame = frame.boundedTo(available.size()).expandedTo(leastFrame);
    const int roomRight = available.right() - mainFrame.right();
    const int roomLeft = mainFrame.left() - available.left();
    const bool rightHasMore = roomRight >= roomLeft;
    QRect place(QPoint(), frame);
    if (roomRight >= frame.width()) {
        place.moveLeft(mainFrame.right() + 1);
    } else if (roomLeft >= frame.width()) {
        place.moveRight(mainFrame.left() - 1);
    } else if (std::max(roomRight, roomLeft) >= leastFrame.width()) {
        place.setWidth(std::max(roomRight, roomLeft));
        if (rightHasMore)
            place.moveLeft(mainFrame.right() + 1);
        else
            place.moveRight(mainFrame.left() - 1);
    } else {
        // Wider than the screen, it keeps its left edge on it.
        place.moveLeft(rightHasMore
                           ? std::max(available.left(), available.right() + 1 - frame.width())
                           : available.left());
    }
    const int lowestTop = std::max(available.top(), available.bottom() + 1 - place.height());
    place.moveTop(std::clamp(mainFrame.top(), available.top(), lowestTop));
    return place;
}

SummaryWindow::SummaryWindow(Session &session, DialogsFactory &dialogsFactory, QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(session), m_rows(session.record()),
      m_actions(session.actions()), m_dialogs(dialogsFactory.dialogsFor(this))
{
    setWindowTitle(QString::fromLatin1(kTitle));
    // Closing the main window ends the program, whether the summary is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_exportDialog.filter = QString::fromLatin1(kTableFilter);
    m_pictureDialog.filter = QString::fromLatin1(kPictureFilter);

    m_observed = new QLabel(this);
    m_observed->setObjectName(QStringLiteral("lblObserved"));
    // Long, it wraps rather than widen the window.
    m_observed->setWordWrap(true);

    m_model = new SummaryModel(m_summary, m_rows, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tblSummary"));
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(SummaryModel::ActionColumn,
                                                      QHeaderView::Stretch);

    m_timeline = new TimelineView(m_summary, m_actions, this);
    m_timeline->setObjectName(QStringLiteral("timeline"));

    auto *savePicture = new QPushButton(QStringLiteral("Save Picture..."), this);
    savePicture->setObjectName(QStringLiteral("SavePicture"));
    connect(savePicture, &QPushButton::clicked, this, &SummaryWindow::savePicture);
    auto *exportTable = new QPushButton(QStringLiteral("Export..."), this);
    exportTable->setObjectName(QStringLiteral("Export"));
    connect(exportTable, &QPushButton::clicked, this, &SummaryWindow::exportBouts);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(savePicture);
    buttons->addWidget(exportTable);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_observed);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_timeline, 1);
    layout->addLayout(buttons);
    // Of the desktop's font, whatever the record holds when it opens.
    resize(fontMetrics().averageCharWidth() * 100, fontMetrics().height() * 36);

    connect(&m_session, &Session::rowsAppended, this, &SummaryWindow::rowsAppended);
    connect(&m_session, &Session::recordReset, this, &SummaryWindow::recordReset);
    connect(&m_session, &Session::actionTextChanged, this, &SummaryWindow::actionTextsChanged);
    rebuild();
}

SummaryWindow::~SummaryWindow() = default;

void SummaryWindow::placeBeside(const QWidget &mainWindow)
{
    // The desktop's frame around a window is known only once it is shown:
    // until then this window's is taken to be the main window's, as the same
    // desktop frames both. The place is set for the window inside its frame,
    // which puts the frame where it was meant to go whether or not the window
    // was made yet; a frame's corner given to move() would be taken for the
    // inside's once it was, and the frame would cover the main window's edge.
    const QRect mainFrame = mainWindow.frameGeometry();
    const QRect mainInside = mainWindow.geometry();
    const QMargins margins(mainInside.left() - mainFrame.left(), mainInside.top() - mainFrame.top(),
                           mainFrame.right() - mainInside.right(),
                           mainFrame.bottom() - mainInside.bottom());
    const QSize marginsSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    const QRect frame = frameBeside(mainFrame, size() + marginsSize, least + marginsSize,
                                    mainWindow.screen()->availableGeometry());
    setGeometry(frame.marginsRemoved(margins));
}

void SummaryWindow::showEvent(QShowEvent *event)
{
    if (m_stale) {
        m_stale = false;
        rebuild();
    }
    QWidget::showEvent(event);
}

void SummaryWindow::rebuild()
{
    m_summary.clear();
    m_summary.reserveFor(m_rows.size());
    m_summary.update(m_rows);
    refresh();
}

void SummaryWindow::recordReset()
{
    if (isVisible())
        rebuild();
    else
        m_stale = true;
}

void SummaryWindow::rowsAppended()
{
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    // The totals now, a constant amount of work a row; the table and the
    // timeline once the key event is over.
    m_summary.update(m_rows);
    scheduleRefresh();
}

void SummaryWindow::actionTextsChanged()
{
    m_timeline->update();
}

void SummaryWindow::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &SummaryWindow::refresh, Qt::QueuedConnection);
}

void SummaryWindow::refresh()
{
    m_refreshPending = false;
    const std::int64_t observed = m_summary.observedHundredths();
    QString text;
    if (m_summary.firstMoment() != kNoMoment) {
        const auto spaced = [](Moment moment) {
            return isoLocalText(moment).replace(QLatin1Char('T'), QLatin1Char(' '));
        };
        text = QStringLiteral("Observed time: %1 s, from %2 to %3, %4 bouts")
                   .arg(secondsText(observed), spaced(m_summary.firstMoment()),
                        spaced(m_summary.lastMoment()))
                   .arg(m_summary.bouts().size());
    } else if (m_summary.rowsWithoutMoment() == 0) {
        text = QStringLiteral("No rows recorded yet.");
    }
    // Restored rows whose stamps cannot be read are counted, and said so,
    // but have no place in time.
    if (const std::size_t untimed = m_summary.rowsWithoutMoment(); untimed > 0) {
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += QStringLiteral("%1 of the rows, from row %2 on, have a time of day that cannot "
                               "be read: they are counted, but not placed in time")
                    .arg(untimed)
                    .arg(m_summary.firstRowWithoutMoment());
    }
    m_observed->setText(text);
    m_model->refresh();
    m_timeline->update();
}

void SummaryWindow::exportBouts()
{
    if (m_exportDialog.fileName.isEmpty())
        m_exportDialog.startFolder = m_session.recordFolder();
    if (!m_dialogs.chooseSave(m_exportDialog))
        return;
    if (QFileInfo(m_exportDialog.fileName).suffix().isEmpty())
        m_exportDialog.fileName += QStringLiteral(".csv");
    const QString error = pavlune::exportBouts(m_exportDialog.fileName, m_rows, m_summary);
    if (!error.isEmpty())
        m_dialogs.message(error);
}

void SummaryWindow::savePicture()
{
    if (m_pictureDialog.fileName.isEmpty())
        m_pictureDialog.startFolder = m_session.recordFolder();
    if (!m_dialogs.chooseSave(m_pictureDialog))
        return;
    QString &path = m_pictureDialog.fileName;
    path = pictureFileName(path);
    // The picture as the window shows it, and no smaller than a page's width.
    const QSize size = m_timeline->size().expandedTo(QSize(1000, 300));
    const QString error = saveTimelinePicture(path, m_summary, m_actions, size, m_timeline->font(),
                                              m_timeline->palette());
    if (!error.isEmpty())
        m_dialogs.message(error);
}

} // namespace pavlune
