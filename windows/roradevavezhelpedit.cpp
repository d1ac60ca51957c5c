// SPDX-License-Identifier: MIT
#include "windows/roradevavezhelpedit.h"

#include "files/dialogs.h"
#include "files/helpfile.h"
#include "files/savefile.h"
#include "recording/timetexts.h"
#include "windows/activationtracker.h"
#include "windows/dialogsfactory.h"
#include "windows/helpfont.h"
#include "windows/twips.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pavlune {

RoradeVavezHelpEdit::RoradeVavezHelpEdit(ActivationTracker &tracker, DialogsFactory &dialogsFactory,
                                         TimeTexts &timeTexts, const QString &helpFilePath,
                                         QWidget *parent)
    : QWidget(parent, Qt::Window), m_tracker(tracker), m_dialogs(dialogsFactory.dialogsFor(this)),
      m_timeTexts(timeTexts), m_helpFilePath(helpFilePath)
{
    setWindowTitle(QStringLiteral("Pavlune Help Edit"));
    // Closing the main window ends the program, whether the editor is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(twips(10440, this), twips(5025, this));

    // Made first, so it comes first in the tab order and has the focus when
    // the window opens.
    m_cmdSave = new QPushButton(QStringLiteral("Save"), this);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setGeometry(twipsRect(120, 4560, 1455, 375, this));
    // Enter presses the focused button, as Space does.
    m_cmdSave->setAutoDefault(true);
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { (void)save(); });

    m_textDisplay = new QPlainTextEdit(this);
    m_textDisplay->setObjectName(QStringLiteral("TextDisplay"));
    m_textDisplay->setGeometry(twipsRect(120, 120, 10215, 4335, this));
    m_textDisplay->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textDisplay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_textDisplay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_textDisplay->setFont(helpTextFont());
    // Tab goes on to "Save", as the window's tab order says; it types no tab.
    m_textDisplay->setTabChangesFocus(true);

    m_lblCurrentFile = new QLabel(this);
    m_lblCurrentFile->setObjectName(QStringLiteral("lblCurrentFile"));
    m_lblCurrentFile->setGeometry(twipsRect(1800, 4680, 255, 135, this));
    m_lblCurrentFile->hide();

    setTabOrder(m_cmdSave, m_textDisplay);
    m_cmdSave->setFocus();

    m_tracker.track(this, [this] { loadText(); });
}

RoradeVavezHelpEdit::~RoradeVavezHelpEdit() = default;

void RoradeVavezHelpEdit::showAndActivate()
{
    pavlune::showAndActivate(this);
}

void RoradeVavezHelpEdit::keyPressEvent(QKeyEvent *event)
{
    // Save is the window's cancel button: Esc presses it wherever the focus is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cmdSave->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RoradeVavezHelpEdit::loadText()
{
    m_lblCurrentFile->setText(m_helpFilePath);
    setWindowTitle(QStringLiteral("Help Edit  ") + m_helpFilePath);
    // Edits that no save has written survive a visit to another window.
    if (m_textDisplay->document()->isModified())
        return;

    const TextFileLines content = readHelpFile(m_helpFilePath);
    switch (content.status) {
    case TextFileLines::Status::Read:
        m_notLoadedReason.clear();
        // The text box ends its lines with its own breaks; the save writes CR LF.
        m_textDisplay->setPlainText(content.lines.toStringList().join(QLatin1Char('\n')));
        m_textDisplay->document()->setModified(false);
        return;
    case TextFileLines::Status::TooLarge:
        m_notLoadedReason =
            QStringLiteral("Not saved: \"%1\" is larger than %2 bytes, so it was not opened, "
                           "and saving would replace it with the text shown here.")
                .arg(m_helpFilePath)
                .arg(kLoadSizeLimit);
        m_dialogs.message(QString::fromLatin1(kTooLargeMessage));
        return;
    case TextFileLines::Status::Failed:
        if (!QFileInfo::exists(m_helpFilePath)) {
            // No help file yet: start with an empty text that Save writes as a new file.
            m_notLoadedReason.clear();
            m_textDisplay->clear();
            m_textDisplay->document()->setModified(false);
            return;
        }
        m_notLoadedReason =
            QStringLiteral("Not saved: the help file could not be opened, and saving would "
                           "replace it with the text shown here. ") +
            content.error;
        m_dialogs.message(content.error);
        return;
    }
}

bool RoradeVavezHelpEdit::hasUnsavedEdits() const
{
    return m_textDisplay->document()->isModified();
}

bool RoradeVavezHelpEdit::save()
{
    if (!m_notLoadedReason.isEmpty()) {
        m_dialogs.message(m_notLoadedReason);
        return false;
    }
    const QString &path = m_helpFilePath;
    const QString error = writeFileSafely(path, fileBytes());
    if (!error.isEmpty()) {
        m_dialogs.message(error);
        return false;
    }
    m_textDisplay->document()->setModified(false);
    setWindowTitle(QStringLiteral("Help Edit ") + path + QStringLiteral(" - Saved ") +
                   QString::fromStdString(m_timeTexts.saveTimeText()));
    return true;
}

QByteArray RoradeVavezHelpEdit::fileBytes() const
{
    // The raw text separates paragraphs by paragraph separators, lines
    // broken with Shift+Enter by line separators, and keeps every character; the plain text would
    // turn non-breaking spaces into blanks.
    const QString text = m_textDisplay->document()->toRawText();
    QByteArray bytes;
    bytes.reserve(text.size() + text.size() / 8);
    // Both end a line in the file.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == QChar::ParagraphSeparator ||
            text[i] == QChar::LineSeparator) {
            appendLine(bytes, QStringView(text).sliced(start, i - start));
            start = i + 1;
        }
    }
    return bytes;
}

} // namespace pavlune
