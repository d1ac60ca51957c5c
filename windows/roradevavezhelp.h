// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;

namespace pavlune {

class ActivationTracker;
class Dialogs;
class DialogsFactory;
class HelpLinesModel;
class LineListView;
class RoradeVavezHelpEdit;
class TimeTexts;

// The help viewer: the help file, one list entry per line, reloaded on every
// activation; a file too large for the editor is refused here too. Its "Edit
// Help" label opens the help editor beside it.
class RoradeVavezHelp : public QWidget
{
    Q_OBJECT

public:
    RoradeVavezHelp(ActivationTracker &tracker, DialogsFactory &dialogsFactory,
                    TimeTexts &timeTexts, const QString &helpFilePath, QWidget *parent = nullptr);
    ~RoradeVavezHelp() override;

    // Shows the viewer, or brings it to the front when it is open.
    void showAndActivate();

    // The editor, once "Edit Help" has opened it; it lives as long as the viewer.
    RoradeVavezHelpEdit *editor() const { return m_editor.get(); }

    // Fills the list from the help file; every activation calls it.
    void loadHelp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openEditor();

    ActivationTracker &m_tracker;
    DialogsFactory &m_dialogsFactory;
    Dialogs &m_dialogs;
    TimeTexts &m_timeTexts;
    const QString m_helpFilePath;

    HelpLinesModel *m_helpLines = nullptr;
    LineListView *m_lstHelp = nullptr;
    QLabel *m_editHelp = nullptr;
    std::unique_ptr<RoradeVavezHelpEdit> m_editor;
};

} // namespace pavlune
