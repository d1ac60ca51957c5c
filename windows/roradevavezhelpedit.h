// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pavlune {

class ActivationTracker;
class Dialogs;
class DialogsFactory;
class TimeTexts;

// The help editor: the help file as one text, reloaded on every activation
// unless it holds edits no save has written, and written back by "Save" or Esc.
class RoradeVavezHelpEdit : public QWidget
{
    Q_OBJECT

public:
    RoradeVavezHelpEdit(ActivationTracker &tracker, DialogsFactory &dialogsFactory,
                        TimeTexts &timeTexts, const QString &helpFilePath,
                        QWidget *parent = nullptr);
    ~RoradeVavezHelpEdit() override;

    // Shows the editor, or brings it to the front when it is open.
    void showAndActivate();
    // The text holds edits that no save has written.
    bool hasUnsavedEdits() const;
    // Writes the text to the help file, as "Save" does; true when it is written.
    [[nodiscard]] bool save();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadText();
    QByteArray fileBytes() const;

    ActivationTracker &m_tracker;
    Dialogs &m_dialogs;
    TimeTexts &m_timeTexts;
    const QString m_helpFilePath;
    // Set when the last load could not take the file in: the text box does not
    // hold the file's text, so a save must not replace the file with it.
    QString m_notLoadedReason;

    QPlainTextEdit *m_textDisplay = nullptr;
    QPushButton *m_cmdSave = nullptr;
    // Hidden; it names the file for what reads the window, as the title does.
    QLabel *m_lblCurrentFile = nullptr;
};

} // namespace pavlune
