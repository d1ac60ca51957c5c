// SPDX-License-Identifier: MIT
#include "windows/roradevavezhelp.h"

#include "files/dialogs.h"
#include "files/helpfile.h"
#include "windows/activationtracker.h"
#include "windows/dialogsfactory.h"
#include "windows/helpfont.h"
#include "windows/linelistview.h"
#include "windows/paintedtext.h"
#include "windows/roradevavezhelpedit.h"
#include "windows/twips.h"

#include <QAbstractListModel>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace pavlune {

// The help file's lines, decoded one at a time as the list shows them, so
// that a long file costs little more than reading it. The list is given only
// the painted start of a long line; screen readers get it whole.
class HelpLinesModel final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // The lines, or instead one line saying why there are none.
    void setLines(TextLines lines, QString message)
    {
        beginResetModel();
        m_lines = std::move(lines);
        m_message = std::move(message);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid())
            return 0;
        return m_message.isEmpty() ? int(m_lines.size()) : 1;
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if ((role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole) ||
            !index.isValid() || index.row() >= rowCount())
            return {};
        if (!m_message.isEmpty())
            return m_message;
        if (role != Qt::DisplayRole)
            return m_lines.at(index.row());
        bool goesOn = false;
        QString start = m_lines.startAt(index.row(), kPaintedLength, &goesOn);
        return paintedText(std::move(start), goesOn);
    }

private:
    TextLines m_lines;
    QString m_message;
};

namespace {

// "MS Sans Serif" 8.25 points bold, or the toolkit's sans-serif font where it
// is missing.
QFont editHelpFont()
{
    QFont font = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                     ? QFont(QStringLiteral("MS Sans Serif"))
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace

RoradeVavezHelp::RoradeVavezHelp(ActivationTracker &tracker, DialogsFactory &dialogsFactory,
                                 TimeTexts &timeTexts, const QString &helpFilePath, QWidget *parent)
    : QWidget(parent, Qt::Window), m_tracker(tracker), m_dialogsFactory(dialogsFactory),
      m_dialogs(dialogsFactory.dialogsFor(this)), m_timeTexts(timeTexts),
      m_helpFilePath(helpFilePath)
{
    setWindowTitle(QStringLiteral("Pavlune Help"));
    // Closing the main window ends the program, whether the help is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(twips(9675, this), twips(5160, this));

    m_helpLines = new HelpLinesModel(this);
    m_lstHelp = new LineListView(this);
    m_lstHelp->setObjectName(QStringLiteral("lstHelp"));
    m_lstHelp->setGeometry(twipsRect(120, 120, 9375, 4545, this));
    m_lstHelp->setFont(helpTextFont());
    m_lstHelp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstHelp->setModel(m_helpLines);

    m_editHelp = new QLabel(QStringLiteral("Edit Help"), this);
    m_editHelp->setObjectName(QStringLiteral("EditHelp"));
    m_editHelp->setGeometry(twipsRect(120, 4800, 855, 255, this));
    m_editHelp->setToolTip(QStringLiteral("Edit Help Text"));
    m_editHelp->setFont(editHelpFont());
    // The selection colour stands for the active border: a strong colour under
    // which white text stays legible.
    QPalette palette = m_editHelp->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::WindowText, Qt::white);
    m_editHelp->setPalette(palette);
    m_editHelp->setAutoFillBackground(true);
    m_editHelp->setCursor(Qt::PointingHandCursor);
    m_editHelp->installEventFilter(this);

    m_tracker.track(this, [this] { loadHelp(); });
}

RoradeVavezHelp::~RoradeVavezHelp() = default;

void RoradeVavezHelp::showAndActivate()
{
    pavlune::showAndActivate(this);
}

bool RoradeVavezHelp::eventFilter(QObject *watched, QEvent *event)
{
    // The label acts as a button: a left click on it, released over it, opens the editor.
    if (watched == m_editHelp && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            m_editHelp->rect().contains(mouse->position().toPoint())) {
            openEditor();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RoradeVavezHelp::loadHelp()
{
    TextFileLines content = readHelpFile(m_helpFilePath);
    if (content.status == TextFileLines::Status::TooLarge) {
        m_dialogs.message(QString::fromLatin1(kTooLargeMessage));
        return;
    }
    // A missing help file leaves the list empty; one that is there but cannot
    // be read says why.
    QString message;
    if (!content.read() && QFileInfo::exists(m_helpFilePath))
        message = content.error;
    // Every line takes the size of the longest, so that the list scrolls
    // sideways to the end of long lines instead of cutting them off (a line
    // past the painted length, to the ellipsis that ends it there).
    m_lstHelp->setSizingRow(message.isEmpty() ? int(content.lines.longest()) : 0);
    m_helpLines->setLines(std::move(content.lines), std::move(message));
}

void RoradeVavezHelp::openEditor()
{
    if (!m_editor)
        m_editor = std::make_unique<RoradeVavezHelpEdit>(m_tracker, m_dialogsFactory, m_timeTexts,
                                                         m_helpFilePath);
    m_editor->showAndActivate();
}

} // namespace pavlune
