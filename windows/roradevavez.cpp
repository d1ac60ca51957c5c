// SPDX-License-Identifier: MIT
#include "windows/roradevavez.h"

#include "files/aboutfile.h"
#include "files/dialogs.h"
#include "files/helpfile.h"
#include "files/savefile.h"
#include "files/session.h"
#include "files/textlines.h"
#include "windows/agreementwindow.h"
#include "windows/dialogsfactory.h"
#include "windows/keycapture.h"
#include "windows/recordmodel.h"
#include "windows/recordview.h"
#include "windows/roradevavezhelp.h"
#include "windows/roradevavezhelpedit.h"
#include "windows/summarywindow.h"
#include "windows/twips.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QValidator>

namespace pavlune {

namespace {

// The key grid: two columns of 13 rows in the letter order of a QWERTY keyboard.
constexpr char kLeftColumn[] = "QWERTYUIOPASD";
constexpr char kRightColumn[] = "FGHJKLZXCVBNM";
constexpr int kGridRows = 13;

template <typename T>
T *place(T *widget, const char *objectName, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setGeometry(twipsRect(left, top, width, height, widget));
    return widget;
}

// The captions are laid out for a narrow 8-point font; with a wider font a
// caption grows to the right instead of being cut off.
void fitToCaption(QWidget *widget, QSize needed)
{
    widget->resize(std::max(widget->width(), needed.width()),
                   std::max(widget->height(), needed.height()));
}

QLabel *addCaption(QWidget *client, const char *objectName, const char *caption, int left,
                   int width, Qt::Alignment alignment)
{
    auto *label =
        place(new QLabel(QString::fromLatin1(caption), client), objectName, left, 0, width, 255);
    label->setAlignment(alignment | Qt::AlignTop);
    // A plain line of text without frame or margin: its advance is what it
    // needs, measured once (the label's size hint lays it out three times).
    const QFontMetricsF metrics(label->font());
    fitToCaption(label, QSize(int(std::ceil(metrics.horizontalAdvance(label->text()))),
                              int(std::ceil(metrics.height()))));
    return label;
}

void addLine(QWidget *client, const char *objectName, int left, int right, int top)
{
    auto *line = new QFrame(client);
    line->setObjectName(QString::fromLatin1(objectName));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setGeometry(twips(left, client), twips(top, client), twips(right - left, client), 1);
}

// An action text is one line: a line break pasted into a box becomes a blank,
// so that an action file keeps a line a key and a record row stays one line.
class OneLineValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n') {
                input.remove(i + 1, 1);
                if (position > i + 1)
                    --position;
            }
            if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator || c == QChar(0x85))
                input[i] = u' ';
        }
        return Acceptable;
    }
};

} // namespace

RoradeVavez::RoradeVavez(Session &session, DialogsFactory &dialogsFactory, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_dialogsFactory(dialogsFactory),
      m_dialogs(dialogsFactory.dialogsFor(this))
{
    setWindowTitle(m_session.caption());
    // A fixed window with no minimize or maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    QFont clientFont = client->font();
    clientFont.setPointSizeF(kLayoutPointSize);
    client->setFont(clientFont);
    client->setFixedSize(twips(12495, client), twips(6600, client));
    setCentralWidget(client);

    buildKeyGrid(client);
    buildControls(client);
    buildMenu();
    chainTabOrder();
    fitToFonts();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    showSession();

    // At the first show: the fonts are final once the window is polished, and
    // the first letter typed is recorded without a click.
    m_activationTracker.track(
        this, [this] { activated(); },
        [this] {
            fitToFonts();
            focusCapture();
        });
}

RoradeVavez::~RoradeVavez()
{
    // A release still held back is recorded while the window is whole; then
    // the session, which outlives the window, tells it nothing more.
    flushPendingRelease();
    disconnect(&m_session, nullptr, this, nullptr);
}

void RoradeVavez::showSession()
{
    Session *session = &m_session;
    connect(session, &Session::keyStateChanged, this, &RoradeVavez::showKeyState);
    connect(session, &Session::keyEventHandled, this, &RoradeVavez::keyEventHandled);
    connect(session, &Session::actionTextChanged, this, &RoradeVavez::showActionText);
    connect(session, &Session::optionsChanged, this, &RoradeVavez::showOptions);
    connect(session, &Session::captionChanged, this, &QWidget::setWindowTitle);
    connect(session, &Session::journalTroubleChanged, this, &RoradeVavez::showJournalNotice);
    connect(session, &Session::rowsAppended, m_recordModel,
            [model = m_recordModel](std::size_t first, std::size_t count) {
                model->rowsAppended(int(first), int(count));
            });
    connect(session, &Session::recordReset, m_recordModel, &RecordModel::reset);
    connect(session, &Session::recordReset, this, [this] {
        // Every key shows idle at once.
        for (QLabel *label : m_keyLabels)
            label->repaint();
    });
    for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex) {
        showKeyState(keyIndex, m_session.recorder().keyState(keyIndex));
        showActionText(keyIndex);
    }
    m_recordModel->reset();
    showOptions();
    showJournalNotice(m_session.journalTrouble());
}

void RoradeVavez::fitToFonts()
{
    QWidget *client = centralWidget();
    // A check box grown with its caption pushes the next one on rather than
    // run under it.
    const int gap = twips(120, client);
    const int autoSaveLeft = std::max(twips(9840, client), m_recordOff->geometry().right() + gap);
    m_autoSaveRecordFileId->move(autoSaveLeft, m_autoSaveRecordFileId->y());
    // The window is as wide as specified, or as its menu bar's entries in one
    // row and its captions need: a desktop with larger fonts (a platform
    // theme, a larger menu font) widens it rather than hide "Help" and "About"
    // behind the bar's overflow button.
    const int width = std::max({twips(12495, client), menuBar()->sizeHint().width(),
                                m_autoSaveRecordFileId->geometry().right() + 1 + gap});
    client->setFixedSize(width, twips(6600, client));
}

void RoradeVavez::buildKeyGrid(QWidget *client)
{
    auto *oneLine = new OneLineValidator(this);
    for (int row = 0; row < kGridRows; ++row) {
        const int top = 240 + 480 * row;
        const char letters[] = {kLeftColumn[row], kRightColumn[row]};
        const int lefts[] = {120, 3120};
        for (int column = 0; column < 2; ++column) {
            const int keyIndex = letters[column] - 'A';
            const int left = lefts[column];

            auto *label = new QLabel(QString(QLatin1Char(letters[column])), client);
            label->setObjectName(QStringLiteral("Button%1").arg(keyIndex));
            label->setGeometry(twipsRect(left, top, 495, 495, label));
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setLineWidth(1);
            label->setAutoFillBackground(true);
            label->setBackgroundRole(QPalette::Window);
            m_keyLabels[keyIndex] = label;

            auto *box = new QLineEdit(client);
            box->setObjectName(QStringLiteral("Action%1").arg(keyIndex));
            box->setAccessibleName(
                QStringLiteral("Action for %1").arg(QLatin1Char(letters[column])));
            box->setGeometry(twipsRect(left + 600, top, 2295, 285, box));
            box->setAlignment(Qt::AlignCenter);
            box->setEnabled(false);
            // Any text an action file can give; one line, as a file keeps it.
            box->setMaxLength(int(kLoadSizeLimit));
            box->setValidator(oneLine);
            connect(box, &QLineEdit::textChanged, this, [this, keyIndex](const QString &text) {
                if (!m_showingActionText)
                    m_session.setActionText(keyIndex, text);
            });
            m_actionBoxes[keyIndex] = box;
        }
    }
}

void RoradeVavez::buildControls(QWidget *client)
{
    addCaption(client, "Label1", "Button", 120, 495, Qt::AlignLeft);
    addCaption(client, "Label2", "Action", 720, 2295, Qt::AlignHCenter);
    addCaption(client, "Label4", "Action", 3720, 2295, Qt::AlignHCenter);
    addCaption(client, "Label3", "Button", 5520, 495, Qt::AlignLeft);
    addCaption(client, "Label5", "Key Action Record", 6240, 3495, Qt::AlignLeft);

    addLine(client, "Line1", 720, 3000, 4920);
    addLine(client, "Line2", 3720, 6000, 3000);
    addLine(client, "Line3", 3720, 6000, 6360);

    m_recordModel = new RecordModel(m_session.record(), this);
    m_recordView = place(new RecordView(client), "lstActions", 6240, 240, 6135, 6105);
    m_recordView->setAccessibleName(QStringLiteral("Key Action Record"));
    m_recordView->setModel(m_recordModel);
    m_recordView->setTimeTexts(m_session.timeTexts());
    // The journal's trouble is told in a line over the record, which moves
    // down for it: a message box would take the keys being recorded.
    m_journalNotice = new QLabel(client);
    m_journalNotice->setObjectName(QStringLiteral("lblJournalNotice"));
    m_journalNotice->setWordWrap(true);
    m_journalNotice->setAutoFillBackground(true);
    m_journalNotice->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_journalNotice->hide();

    m_recordOff = place(new QCheckBox(QStringLiteral("Include Off Action"), client), "chkRecordOff",
                        7920, 0, 1575, 195);
    fitToCaption(m_recordOff, m_recordOff->sizeHint());
    // Only the user's click is a choice; the session's value is shown by setChecked.
    connect(m_recordOff, &QCheckBox::clicked, this, &RoradeVavez::recordOffClicked);

    m_autoSaveRecordFileId =
        place(new QCheckBox(QStringLiteral("Auto Save Record File ID"), client),
              "chkAutoSaveRecordFileID", 9840, 0, 2415, 195);
    fitToCaption(m_autoSaveRecordFileId, m_autoSaveRecordFileId->sizeHint());
    connect(m_autoSaveRecordFileId, &QCheckBox::clicked, &m_session,
            &Session::setAutoSaveRecordFileId);

    // Below the client area: never seen, but it holds the focus.
    m_capture = place(new KeyCapture(m_session.recorder(), m_session.clock(), client), "Text1",
                      1680, 6840, 1095, 285);
    // A click on the record or an option leaves the keyboard with the
    // recording; Tab still reaches them, and letters typed there are recorded
    // all the same. The arrow and page keys move through the record.
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_recordView, m_recordOff, m_autoSaveRecordFileId}) {
        widget->setFocusPolicy(Qt::TabFocus);
        m_capture->takeLettersFrom(widget);
    }
    m_capture->setNavigationTarget(m_recordView);
}

QAction *RoradeVavez::addMenuCommand(const char *objectName, const QString &caption,
                                     std::function<void()> command)
{
    QAction *action = menuBar()->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
        // A release still waiting belongs before whatever the command does.
        flushPendingRelease();
        command();
    });
    return action;
}

void RoradeVavez::buildMenu()
{
    // The entries are commands in the window itself, not in a desktop-wide menu.
    menuBar()->setNativeMenuBar(false);
    addMenuCommand("mnuLoadActions", QStringLiteral("Load Actions"),
                   [this] { fileCommandDone(m_session.loadActions().refused); });
    addMenuCommand("mnuSaveActions", QStringLiteral("Save Actions"), [this] {
        (void)m_session.saveActions();
        fileCommandDone();
    });
    // It leaves the focus where it is.
    addMenuCommand("mnuClearActions", QStringLiteral("Clear Actions"),
                   [this] { (void)m_session.clearActions(); });
    m_changeActions = addMenuCommand("mnuChangeActions", QString::fromLatin1(kEnableChangeActions),
                                     [this] { toggleActionEditing(); });
    addMenuCommand("mnuSaveRecord", QStringLiteral("Save Record"), [this] {
        (void)m_session.saveRecord();
        fileCommandDone();
    });
    addMenuCommand("mnuClearRecord", QStringLiteral("Clear Record"), [this] { clearRecord(); });
    addMenuCommand("mnuHelp", QStringLiteral("Help"), [this] { showHelp(); });
    addMenuCommand("mnuAbout", QStringLiteral("About"), [this] { showAbout(); });
    addMenuCommand("mnuSummary", QStringLiteral("Summary"), [this] { showSummary(); });
    addMenuCommand("mnuAgreement", QStringLiteral("Agreement"), [this] { showAgreement(); });
}

void RoradeVavez::chainTabOrder()
{
    QWidget *previous = m_capture;
    for (QLineEdit *box : m_actionBoxes) {
        QWidget::setTabOrder(previous, box);
        previous = box;
    }
    QWidget::setTabOrder(previous, m_recordView);
    QWidget::setTabOrder(m_recordView, m_recordOff);
    QWidget::setTabOrder(m_recordOff, m_autoSaveRecordFileId);
}

void RoradeVavez::flushPendingRelease()
{
    if (m_capture)
        m_capture->flushPendingRelease();
}

void RoradeVavez::activated()
{
    m_session.windowActivated();
    // Once, when the window is up, so that the questions stand over it.
    if (!m_session.leftJournalsOffered()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_session.leftJournalsOffered())
                    return;
                m_session.offerLeftJournals();
                focusCapture();
            },
            Qt::QueuedConnection);
    }
}

void RoradeVavez::fileCommandDone(bool refused)
{
    // A refused file ends the command where it stands.
    if (!refused)
        focusCapture();
}

void RoradeVavez::recordOffClicked(bool include)
{
    // A release still waiting came before the click.
    flushPendingRelease();
    m_session.chooseIncludeOffAction(include);
    focusCapture();
}

void RoradeVavez::setActionBoxesEnabled(bool enabled)
{
    for (QLineEdit *box : m_actionBoxes)
        box->setEnabled(enabled);
}

void RoradeVavez::toggleActionEditing()
{
    if (!m_actionEditingOn) {
        // The focus stays, so that the user can click into a box and type.
        setActionBoxesEnabled(true);
        m_actionEditingOn = true;
        m_changeActions->setText(QString::fromLatin1(kDisableChangeActions));
        return;
    }
    // "Clear Record" may have disabled the boxes already; the caption says
    // what the toggle does next either way.
    setActionBoxesEnabled(false);
    m_actionEditingOn = false;
    m_changeActions->setText(QString::fromLatin1(kEnableChangeActions));
    focusCapture();
}

void RoradeVavez::clearRecord()
{
    if (m_session.clearRecord()) {
        // The caption stays as it is: the next toggle then only restores it.
        setActionBoxesEnabled(false);
    }
    focusCapture();
}

bool RoradeVavez::settleUnsavedHelp()
{
    RoradeVavezHelpEdit *editor = m_help ? m_help->editor() : nullptr;
    if (!editor || !editor->hasUnsavedEdits())
        return true;
    switch (m_dialogs.askAboutUnsaved(Dialogs::UnsavedWork::HelpBeforeClose)) {
    case Dialogs::UnsavedAnswer::Save:
        return editor->save();
    case Dialogs::UnsavedAnswer::Discard:
        return true;
    case Dialogs::UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void RoradeVavez::showJournalNotice(const QString &notice)
{
    if (notice == m_journalNotice->text() && m_journalNotice->isVisible() == !notice.isEmpty())
        return;
    QWidget *client = centralWidget();
    const QRect record = twipsRect(6240, 240, 6135, 6105, client);
    if (notice.isEmpty()) {
        m_journalNotice->clear();
        m_journalNotice->hide();
        m_recordView->setGeometry(record);
        return;
    }
    m_journalNotice->setText(notice);
    QPalette palette = m_journalNotice->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 200));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_journalNotice->setPalette(palette);
    const int height =
        std::min(record.height() / 2, m_journalNotice->heightForWidth(record.width()));
    m_journalNotice->setGeometry(record.x(), record.y(), record.width(), height);
    m_recordView->setGeometry(record.adjusted(0, height, 0, 0));
    m_journalNotice->show();
    m_recordView->scrollToEnd();
}

void RoradeVavez::showSummary()
{
    if (!m_summaryWindow) {
        m_summaryWindow = std::make_unique<SummaryWindow>(m_session, m_dialogsFactory);
        // It opens without taking the keyboard from the recording, and letters
        // typed while it is active are recorded all the same.
        m_summaryWindow->setAttribute(Qt::WA_ShowWithoutActivating);
        m_capture->takeLettersFrom(m_summaryWindow.get());
        m_activationTracker.track(m_summaryWindow.get(), [] {});
        m_summaryWindow->placeBeside(*this);
    }
    m_summaryWindow->setWindowState(m_summaryWindow->windowState() & ~Qt::WindowMinimized);
    m_summaryWindow->show();
    m_summaryWindow->raise();
}

void RoradeVavez::showAgreement()
{
    if (!m_agreementWindow) {
        m_agreementWindow =
            std::make_unique<AgreementWindow>(m_dialogsFactory, m_session.timeTexts().form());
        // It is work of its own, asked for: it takes the keyboard, and letters
        // typed into it are no rows of the recording.
        m_activationTracker.track(m_agreementWindow.get(), [] {});
    }
    // Its dialogs start where the records go, as they stand now.
    m_agreementWindow->setRecordFolder(m_session.recordFolder());
    showAndActivate(m_agreementWindow.get());
}

void RoradeVavez::showHelp()
{
    if (!m_help) {
        m_help = std::make_unique<RoradeVavezHelp>(
            m_activationTracker, m_dialogsFactory, m_session.timeTexts(),
            joinPath(m_session.programFolder(), QString::fromLatin1(kHelpFileName)));
    }
    m_help->showAndActivate();
}

void RoradeVavez::showAbout()
{
    const TextFileContent content = readTextFile(
        joinPath(m_session.programFolder(), QString::fromLatin1(kProjectDescriptionFileName)));
    if (!content.read()) {
        m_dialogs.message(content.error.isEmpty()
                              ? QStringLiteral("The project description file cannot be read.")
                              : content.error);
        return;
    }
    const AboutText about = composeAbout(content.lines);
    m_dialogs.showMessage(about.text, about.title);
}

void RoradeVavez::closeEvent(QCloseEvent *event)
{
    flushPendingRelease();
    if (!m_session.settleUnsavedRows(Dialogs::UnsavedWork::RecordBeforeClose) ||
        !settleUnsavedHelp()) {
        event->ignore();
        return;
    }
    // The program ends with its main window: the help, summary and agreement
    // windows go with it.
    if (m_help) {
        if (RoradeVavezHelpEdit *editor = m_help->editor())
            editor->close();
        m_help->close();
    }
    if (m_summaryWindow)
        m_summaryWindow->close();
    if (m_agreementWindow)
        m_agreementWindow->close();
    QMainWindow::closeEvent(event);
    emit closed();
}

void RoradeVavez::showKeyState(int keyIndex, KeyState state)
{
    // Idle is the button face. Released takes the palette's dark shade of the
    // button face: clearly apart from idle and from red in light and dark
    // themes alike, and the palette's text stays legible on it.
    QColor colour;
    switch (state) {
    case KeyState::Idle:
        colour = palette().color(QPalette::Button);
        break;
    case KeyState::Held:
        colour = QColor(255, 0, 0);
        break;
    case KeyState::Released:
        colour = palette().color(QPalette::Dark);
        break;
    }
    QLabel *label = m_keyLabels[keyIndex];
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::Window, colour);
    label->setPalette(labelPalette);
}

void RoradeVavez::keyEventHandled()
{
    m_capture->clear();
    m_recordView->scrollToEnd();
}

void RoradeVavez::showActionText(int keyIndex)
{
    QLineEdit *box = m_actionBoxes.at(keyIndex);
    const QString text = m_session.actionText(keyIndex);
    if (box->text() == text)
        return;
    m_showingActionText = true;
    box->setText(text);
    m_showingActionText = false;
}

void RoradeVavez::showOptions()
{
    // Set, not clicked: showing a value neither saves nor moves the focus.
    m_recordOff->setChecked(m_session.includeOffAction());
    m_autoSaveRecordFileId->setChecked(m_session.autoSaveRecordFileId());
}

void RoradeVavez::focusCapture()
{
    m_capture->setFocus(Qt::OtherFocusReason);
}

} // namespace pavlune
