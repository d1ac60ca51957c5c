// SPDX-License-Identifier: MIT
#pragma once

#include "files/dialogs.h"
#include "files/filecommands.h"
#include "files/journal.h"
#include "recording/actiontable.h"
#include "recording/keyrecorder.h"
#include "recording/timetexts.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

namespace pavlune {

class Clock;

// The program's state and its rules, apart from any window: the 26 action
// texts, the two options, the recorder with its record, the file commands
// with their dialog states, the settings file, and the journal that keeps
// the unsaved rows safe, with the journals earlier runs left. Windows show it
// through its signals and hand it the user's keys and commands; the questions
// its rules ask go through Dialogs, so tests answer them without a window.
class Session : public QObject
{
    Q_OBJECT

public:
    // How often a journal that cannot be written is tried again without a row.
    static constexpr int kJournalRetryMsecs = 5000;

    // The program folder holds the settings file. Without a journal folder
    // the unsaved rows have no safety copy.
    Session(Clock &clock, TimeForm timeForm, Dialogs &dialogs, QString programFolder,
            QString journalFolder = {});
    ~Session() override;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Clock &clock() { return m_clock; }
    TimeTexts &timeTexts() { return m_timeTexts; }
    KeyRecorder &recorder() { return m_recorder; }
    const RecordList &record() const { return m_recorder.rows(); }
    const QString &programFolder() const { return m_programFolder; }

    // The action texts, the only copy; the boxes show them.
    const ActionTable &actions() const { return m_actions; }
    QString actionText(int keyIndex) const;
    void setActionText(int keyIndex, const QString &text);
    // The main window's caption: the program's name, or the action file's.
    const QString &caption() const { return m_fileCommands.caption(); }

    // "Include Off Action": what the recorder does with releases. The user's
    // choice is saved at once; a value read from the settings is not.
    bool includeOffAction() const { return m_recorder.includeOffAction(); }
    void chooseIncludeOffAction(bool include);
    // "Auto Save Record File ID": "Save Record" proposes a name with the
    // record file identifier. Saved with the next command's settings.
    bool autoSaveRecordFileId() const { return m_autoSaveRecordFileId; }
    void setAutoSaveRecordFileId(bool autoSave);

    FileDialogState &actionDialog() { return m_fileCommands.actionDialog(); }
    FileDialogState &recordDialog() { return m_fileCommands.recordDialog(); }
    // The folder records go to: that of the last record file, else the
    // record dialog's starting folder, else the program folder.
    QString recordFolder() const;

    // The settings file in the program folder. Its values replace the
    // present ones; what it lacks stays. A failed save is told once, until a
    // save succeeds again.
    void loadSettings();
    void saveSettings();
    // The main window was activated: the settings are read again, and the
    // record gets its header row.
    void windowActivated();

    // The file commands. Each saves the settings where its rules say, and
    // tells what it did.
    FileCommands::Result loadActions();
    FileCommands::Result saveActions();
    FileCommands::Result clearActions();
    FileCommands::Result saveRecord();
    // "Clear Record": the unsaved rows are settled first; true when the
    // record was cleared.
    bool clearRecord();
    // Asks what becomes of the unsaved rows, and saves or drops them as the
    // user says; true when the work that asked may go on.
    bool settleUnsavedRows(Dialogs::UnsavedWork work);
    // Rows were appended that no "Save Record" has written yet.
    bool hasUnsavedRows() const { return m_recordUnsaved; }

    // Offers back, once, the journals that earlier runs left: each is
    // restored, deleted or kept for later, as the user answers.
    void offerLeftJournals();
    bool leftJournalsOffered() const { return m_leftJournalsOffered; }
    // The journals whose rows were restored and are not saved yet.
    std::size_t restoredJournalCount() const { return m_restoredJournals.size(); }

    const SessionJournal &journal() const { return m_journal; }
    SessionJournal &journal() { return m_journal; }
    // Why the safety copy of the record is off, for the user; empty while it works.
    QString journalTrouble() const;
    // Tries a failing journal again now, as its timer does.
    void retryJournal();

signals:
    void keyStateChanged(int keyIndex, pavlune::KeyState state);
    // Rows first to first + count - 1 were appended to the record.
    void rowsAppended(std::size_t first, std::size_t count);
    // The record was started afresh.
    void recordReset();
    // A key event is over: its rows are in.
    void keyEventHandled();
    void actionTextChanged(int keyIndex);
    void captionChanged(const QString &caption);
    // An option changed, by the user or from the settings file.
    void optionsChanged();
    void unsavedChanged(bool unsaved);
    // The journal stopped or started working again; empty when it works.
    void journalTroubleChanged(const QString &trouble);

private:
    // Hears the recorder and applies the session's rules to what it did.
    class RecorderNews final : public RecorderListener
    {
    public:
        explicit RecorderNews(Session &session) : m_session(session) {}
        void keyStateChanged(int keyIndex, KeyState state) override;
        void rowsAppended(std::size_t first, std::size_t count) override;
        void recordReset() override;
        void keyEventHandled() override;

    private:
        Session &m_session;
    };

    void recorderAppended(std::size_t first, std::size_t count);
    void recorderReset();

    FileCommands::Result afterCommand(const FileCommands::Result &result,
                                      const QString &captionBefore);
    void setUnsaved(bool unsaved);
    // The rows are saved or thrown away: no safety copy needs them any more.
    void forgetUnsavedRows();
    void journalStateChanged();

    Clock &m_clock;
    Dialogs &m_dialogs;
    const QString m_programFolder;
    TimeTexts m_timeTexts;
    ActionTable m_actions;
    KeyRecorder m_recorder;
    RecorderNews m_recorderNews{*this};
    FileCommands m_fileCommands;
    SessionJournal m_journal;
    QTimer m_journalRetry;
    bool m_autoSaveRecordFileId = true;
    bool m_recordUnsaved = false;
    bool m_settingsErrorShown = false;
    bool m_leftJournalsOffered = false;
    QString m_journalTrouble;
    // Journals of earlier runs whose rows were restored: they keep those rows
    // until they are saved or thrown away.
    std::vector<std::unique_ptr<LeftJournal>> m_restoredJournals;
    // Rows being put back from a left journal, which keeps them.
    bool m_restoringRows = false;
};

} // namespace pavlune
