// SPDX-License-Identifier: MIT
#pragma once

#include "files/filecommands.h"
#include "files/journal.h"
#include "files/session.h"
#include "recording/keyrecorder.h"
#include "windows/activationtracker.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace pavlune {

class Dialogs;
class KeyCapture;
class RecordModel;
class RecordView;
class RoradeVavezHelp;
class SummaryWindow;

// The main window: the key grid with the action texts, the live record and the
// two options. Letter keys typed into the off-screen capture box go to the key
// recorder; the menu starts the file commands, help and About.
class RoradeVavez : public QMainWindow, private RecorderListener, private CommandTarget
{
    Q_OBJECT

public:
    static constexpr char kEnableChangeActions[] = "Enable Change Actions ";
    static constexpr char kDisableChangeActions[] = "Disable Change Actions";
    // How often a journal that cannot be written is tried again without a row.
    static constexpr int kJournalRetryMsecs = 5000;

    // The window shows the session and hands it the user's keys and commands;
    // the session outlives it. The program folder holds the settings, help and
    // description files. The unsaved rows go to the session's journal, and
    // journals that earlier runs left are offered back once the window is up.
    // The help windows ask through helpDialogs, or, without them, through
    // Qt's dialogs over themselves.
    RoradeVavez(Session &session, Dialogs &dialogs, QString programFolder,
                Dialogs *helpDialogs = nullptr, QWidget *parent = nullptr);
    ~RoradeVavez() override;

    // The help windows register here, so that moving between the program's
    // windows counts as activation.
    ActivationTracker &activationTracker() { return m_activationTracker; }

    KeyRecorder &recorder() { return m_session.recorder; }
    FileCommands &fileCommands() { return m_session.fileCommands; }
    RecordView *recordView() const { return m_recordView; }
    // The Summary window, once "Summary" has opened it.
    SummaryWindow *summaryWindow() const { return m_summaryWindow.get(); }
    // The folder the program was started in (the working directory at creation).
    const QString &programFolder() const { return m_programFolder; }
    // The record holds rows that no "Save Record" has written.
    bool hasUnsavedRows() const { return m_recordUnsaved; }

    // Hands a release still waiting for its follow-up to the recorder.
    void flushPendingRelease();

    void loadSettings();
    void saveSettings() override;

signals:
    // The window was closed for good: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildKeyGrid(QWidget *client);
    void buildControls(QWidget *client);
    void buildMenu();
    void chainTabOrder();
    void fitToFonts();
    QAction *addMenuCommand(const char *objectName, const QString &caption,
                            std::function<void()> command);
    void activated();

    void toggleActionEditing();
    void clearRecord();
    // Saves the record; true when it is written.
    bool saveRecord();
    // Asks what becomes of the unsaved rows, and saves them if the user says
    // so; true when the command that asked may go on.
    bool settleUnsavedRows(Dialogs::UnsavedWork work);
    bool settleUnsavedHelp();
    // The rows are saved or thrown away: no safety copy needs them any more.
    void forgetUnsavedRows();
    void offerLeftJournals();
    void journalRows(std::size_t first, std::size_t count);
    // Shows whether the journal keeps up, and tries it again while it does not.
    void journalStateChanged();
    // A line over the record that says the journal is off; none when empty.
    void showJournalNotice(const QString &notice);
    void showHelp();
    void showAbout();
    void showSummary();
    void recordOffClicked();
    void setActionBoxesEnabled(bool enabled);

    // RecorderListener
    void keyStateChanged(int keyIndex, KeyState state) override;
    void rowsAppended(std::size_t first, std::size_t count) override;
    void recordReset() override;
    void keyEventHandled() override;

    // CommandTarget
    QString actionText(int keyIndex) const override;
    void setActionText(int keyIndex, const QString &text) override;
    void setCaption(const QString &caption) override;
    bool autoSaveRecordFileId() const override;
    void focusCapture() override;

    Session &m_session;
    Dialogs &m_dialogs;
    Dialogs *m_helpDialogs;
    const QString m_programFolder; // Dir1, fixed at creation
    ActivationTracker m_activationTracker;
    // Journals of earlier runs whose rows were restored: they keep those rows
    // until they are saved or thrown away.
    std::vector<std::unique_ptr<LeftJournal>> m_restoredJournals;
    // Rows being put back from a left journal, which keeps them.
    bool m_restoringRows = false;
    QTimer m_journalRetry;

    KeyCapture *m_capture = nullptr; // Text1
    std::array<QLabel *, kKeyCount> m_keyLabels{};
    std::array<QLineEdit *, kKeyCount> m_actionBoxes{};
    RecordModel *m_recordModel = nullptr;
    RecordView *m_recordView = nullptr; // lstActions
    QLabel *m_journalNotice = nullptr;
    QCheckBox *m_recordOff = nullptr;
    QCheckBox *m_autoSaveRecordFileId = nullptr;
    QAction *m_changeActions = nullptr;
    // "Disable Change Actions" is the entry's caption: the next toggle disables.
    bool m_actionEditingOn = false;

    // Rows were appended that no "Save Record" has written yet.
    bool m_recordUnsaved = false;
    // A failed settings save is told once, until a save succeeds again.
    bool m_settingsErrorShown = false;
    // The journals left by earlier runs are offered once, after the first show.
    bool m_leftJournalsOffered = false;

    // Last, so that it goes before the state it refers to.
    std::unique_ptr<RoradeVavezHelp> m_help;
    std::unique_ptr<SummaryWindow> m_summaryWindow;
};

} // namespace pavlune
