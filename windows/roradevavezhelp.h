#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QListView;
class QStringListModel;

namespace pavlune {

class ActivationTracker;
class Dialogs;
class RoradeVavezHelpEdit;
class TimeTexts;

// The help viewer: the help file, one list entry per line, reloaded on every
// activation. Its "Edit Help" label opens the help editor beside it.
class RoradeVavezHelp : public QWidget
{
    Q_OBJECT

public:
    RoradeVavezHelp(ActivationTracker &tracker, Dialogs &dialogs, TimeTexts &timeTexts,
                    const QString &helpFilePath, QWidget *parent = nullptr);
    ~RoradeVavezHelp() override;

    // Shows the viewer, or brings it to the front when it is open.
    void showAndActivate();

    // The editor, once "Edit Help" has opened it; it lives as long as the viewer.
    RoradeVavezHelpEdit *editor() const { return m_editor.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadHelp();
    void openEditor();

    ActivationTracker &m_tracker;
    Dialogs &m_dialogs;
    TimeTexts &m_timeTexts;
    const QString m_helpFilePath;
    bool m_shownBefore = false;

    QStringListModel *m_helpLines = nullptr;
    QListView *m_lstHelp = nullptr;
    QLabel *m_editHelp = nullptr;
    std::unique_ptr<RoradeVavezHelpEdit> m_editor;
};

} // namespace pavlune
