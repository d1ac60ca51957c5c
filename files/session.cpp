// SPDX-License-Identifier: MIT
#include "files/session.h"

#include "files/decoding.h"
#include "files/savefile.h"
#include "files/settingsfile.h"

#include <QFileInfo>

#include <algorithm>

namespace pavlune {

// The journal gets the same time form as the time texts, so its stamps and date lines match the
// rows the recorder makes.
Session::Session(Clock &clock, TimeForm timeForm, Dialogs &dialogs, QString programFolder,
                 QString journalFolder)
    : m_clock(clock), m_dialogs(dialogs), m_programFolder(std::move(programFolder)),
      m_timeTexts(clock, std::move(timeForm)), m_recorder(m_timeTexts, m_actions),
      m_fileCommands(dialogs, m_timeTexts, m_recorder.rows(), m_actions),
      m_journal(std::move(journalFolder), m_timeTexts.form())
{
    m_fileCommands.setJournalFolder(m_journal.folder());
    // The texts are given at once, so the journal has an action file from its first row even if no
    // box is ever edited.
    m_journal.setActions(m_actions);
    // Every edit of an action box reaches the journal before the window hears of it.
    m_actions.setChangeListener([this](int keyIndex) {
        m_journal.setActions(m_actions);
        emit actionTextChanged(keyIndex);
    });
    // The recorder reports through m_recorderNews, whose methods at the end of this file pass each
    // report on to the session.
    m_recorder.setListener(&m_recorderNews);
    m_journalRetry.setInterval(kJournalRetryMsecs);
    connect(&m_journalRetry, &QTimer::timeout, this, &Session::retryJournal);
}

// Both listeners are dropped first, so no late change of a text or of the record calls into a
// session being torn down.
Session::~Session()
{
    // The journal goes before the texts and the record it follows.
    m_actions.setChangeListener({});
    m_recorder.setListener(nullptr);
}

QString Session::actionText(int keyIndex) const
{
    // Decoded as a line is: a byte-order mark that starts a text stays in it.
    const std::string &text = m_actions.text(keyIndex);
    return decodeLine(QByteArrayView(text.data(), qsizetype(text.size())), TextEncoding::Utf8);
}

void Session::setActionText(int keyIndex, const QString &text)
{
    // toStdString gives UTF-8, the form the action table keeps.
    m_actions.setText(keyIndex, text.toStdString());
}

void Session::chooseIncludeOffAction(bool include)
{
    // optionsChanged is emitted only on a real change, but the settings are saved either way.
    if (include != m_recorder.includeOffAction()) {
        m_recorder.setIncludeOffAction(include);
        emit optionsChanged();
    }
    saveSettings();
}

void Session::setAutoSaveRecordFileId(bool autoSave)
{
    // Unlike chooseIncludeOffAction, this saves no settings.
    if (autoSave == m_autoSaveRecordFileId)
        return;
    m_autoSaveRecordFileId = autoSave;
    emit optionsChanged();
}

QString Session::recordFolder() const
{
    // The folder of the record last chosen comes first, then the dialog's starting folder, and
    // last the program folder.
    const FileDialogState &records = m_fileCommands.recordDialog();
    if (!records.fileName.isEmpty())
        return QFileInfo(records.fileName).absolutePath();
    return records.startFolder.isEmpty() ? m_programFolder : records.startFolder;
}

void Session::loadSettings()
{
    // A starting folder never set is the program folder.
    const auto folderOrProgramFolder = [this](const QString &folder) {
        return folder.isEmpty() ? m_programFolder : folder;
    };
    // The current values go into load as the starting point, with empty starting folders given as
    // the program folder.
    Settings settings;
    settings.recordOff = includeOffAction() ? 1 : 0;
    settings.autoSaveRecordFileId = m_autoSaveRecordFileId ? 1 : 0;
    settings.actionFolder = folderOrProgramFolder(actionDialog().startFolder);
    settings.recordFolder = folderOrProgramFolder(recordDialog().startFolder);
    SettingsFile::load(m_programFolder, settings);

    actionDialog().startFolder = settings.actionFolder;
    recordDialog().startFolder = settings.recordFolder;
    const bool include = settings.recordOff != 0;
    const bool autoSave = settings.autoSaveRecordFileId != 0;
    // Nothing is emitted when the file changes neither option.
    if (include == includeOffAction() && autoSave == m_autoSaveRecordFileId)
        return;
    m_recorder.setIncludeOffAction(include);
    m_autoSaveRecordFileId = autoSave;
    emit optionsChanged();
}

void Session::saveSettings()
{
    Settings settings;
    settings.recordOff = includeOffAction() ? 1 : 0;
    settings.autoSaveRecordFileId = m_autoSaveRecordFileId ? 1 : 0;
    settings.actionFolder = actionDialog().startFolder;
    settings.recordFolder = recordDialog().startFolder;
    const QString error = SettingsFile::save(m_programFolder, settings);
    if (error.isEmpty()) {
        m_settingsErrorShown = false;
        return;
    }
    // Every command saves; one message is enough until the cause goes away.
    if (!m_settingsErrorShown) {
        m_settingsErrorShown = true;
        m_dialogs.message(error);
    }
}

void Session::windowActivated()
{
    // Settings are read again each time the window becomes active, and then the recorder makes
    // sure its header row is there.
    loadSettings();
    m_recorder.ensureHeader();
}

FileCommands::Result Session::afterCommand(const FileCommands::Result &result,
                                           const QString &captionBefore)
{
    // The caption is compared with the one taken before the command, so captionChanged is emitted
    // only when it differs.
    if (caption() != captionBefore)
        emit captionChanged(caption());
    if (result.settingsDue)
        saveSettings();
    return result;
}

FileCommands::Result Session::loadActions()
{
    const QString captionBefore = caption();
    return afterCommand(m_fileCommands.loadActions(), captionBefore);
}

FileCommands::Result Session::saveActions()
{
    return afterCommand(m_fileCommands.saveActions(), caption());
}

FileCommands::Result Session::clearActions()
{
    const QString captionBefore = caption();
    return afterCommand(m_fileCommands.clearActions(), captionBefore);
}

FileCommands::Result Session::saveRecord()
{
    // Only a record that was written drops the journal and the restored journals; a cancelled or
    // failed save keeps them.
    const FileCommands::Result result = m_fileCommands.saveRecord(m_autoSaveRecordFileId);
    if (result.written)
        forgetUnsavedRows();
    return afterCommand(result, caption());
}

bool Session::clearRecord()
{
    // Cancel, or a save that fails, leaves the record as it is and returns false.
    if (!settleUnsavedRows(Dialogs::UnsavedWork::RecordBeforeClear))
        return false;
    m_recorder.reset();
    return true;
}

bool Session::settleUnsavedRows(Dialogs::UnsavedWork work)
{
    // With nothing unsaved, nothing is asked.
    if (!m_recordUnsaved)
        return true;
    switch (m_dialogs.askAboutUnsaved(work)) {
    case Dialogs::UnsavedAnswer::Save:
        // Save counts as settled only when the record file was written.
        return saveRecord().written;
    case Dialogs::UnsavedAnswer::Discard:
        forgetUnsavedRows();
        return true;
    case Dialogs::UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void Session::setUnsaved(bool unsaved)
{
    if (unsaved == m_recordUnsaved)
        return;
    m_recordUnsaved = unsaved;
    emit unsavedChanged(unsaved);
}

void Session::forgetUnsavedRows()
{
    // Unsaved goes false first; the journal and every restored journal are then deleted, since
    // their rows are now saved or thrown away.
    setUnsaved(false);
    m_journal.remove();
    journalStateChanged(); // the next row starts a new journal
    for (auto &left : m_restoredJournals)
        (void)left->remove();
    m_restoredJournals.clear();
}

void Session::offerLeftJournals()
{
    // Offered once a session, and only when the journal is on.
    if (m_leftJournalsOffered || !m_journal.isEnabled())
        return;
    m_leftJournalsOffered = true;
    QStringList problems;
    // This run's own journal is excepted, so it is never offered back to itself.
    auto leftJournals =
        LeftJournal::claimAll(m_journal.folder(), m_journal.path(), m_timeTexts.form(), &problems);
    for (auto &left : leftJournals) {
        const Dialogs::LeftRecord record{left->lastWritten(), qsizetype(left->rows().size()),
                                         left->path(),        left->leftOutLines(),
                                         left->leftOutPath(), left->leftOutError()};
        // The loop repeats the offer only when a Discard is not confirmed.
        for (;;) {
            const Dialogs::RestoreAnswer answer = m_dialogs.askRestore(record);
            if (answer == Dialogs::RestoreAnswer::Restore) {
                // The texts are back as they were when the run ended; a
                // journal that kept none leaves them as they are.
                if (const auto &texts = left->actions()) {
                    for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex)
                        m_actions.setText(keyIndex, (*texts)[keyIndex]);
                }
                // The rows stay in their own journal, untouched, until they are
                // saved or thrown away: a restore copies nothing, so a kill at
                // any moment leaves each row in exactly one journal.
                m_restoringRows = true;
                // m_restoringRows makes recorderAppended mark the rows unsaved without writing
                // them into this run's journal.
                m_recorder.restoreRows(left->rows(), left->moments());
                m_restoringRows = false;
                // The claim is kept, lock and all, until forgetUnsavedRows deletes the journal.
                m_restoredJournals.push_back(std::move(left));
                break;
            }
            if (answer == Dialogs::RestoreAnswer::Discard) {
                if (!m_dialogs.confirmDiscard(record))
                    continue; // back to the offer
                if (!left->remove())
                    m_dialogs.message(
                        QStringLiteral("The file \"%1\" could not be deleted.").arg(record.path));
                break;
            }
            // Later keeps the file on disk, and the claim goes with the clear below.
            break; // Later: it stays for the next start.
        }
    }
    // Left journals that were not restored are given back here.
    leftJournals.clear();
    // Problems are shown after all offers, one message each.
    for (const QString &problem : problems)
        m_dialogs.message(problem);
}

QString Session::journalTrouble() const
{
    return m_journalTrouble;
}

void Session::retryJournal()
{
    // The return value is not used; journalStateChanged reads the outcome through hasFailed().
    m_journal.retry(m_recorder.rows());
    journalStateChanged();
}

void Session::journalStateChanged()
{
    QString trouble;
    if (!m_journal.hasFailed()) {
        m_journalRetry.stop();
    } else {
        // Tried again with the next row, and every few seconds without one,
        // so that the copy comes back as soon as the disk has room again.
        if (!m_journalRetry.isActive())
            m_journalRetry.start();
        trouble = QStringLiteral("The safety copy of the record is off: %1. Recording goes "
                                 "on, and Pavlune keeps trying; save the record soon.")
                      .arg(m_journal.error());
    }
    // The signal goes only when the text changes: a second failure with the same reason emits
    // nothing.
    if (trouble == m_journalTrouble)
        return;
    m_journalTrouble = trouble;
    emit journalTroubleChanged(trouble);
}

// Row 0 is the header: with first 0 and count 3, rows 1 and 2 are journaled; with first 0 and
// count 1, only the header came, so nothing is journaled or marked unsaved, though rowsAppended is
// still emitted.
void Session::recorderAppended(std::size_t first, std::size_t count)
{
    // The header row is no row of the session's.
    const std::size_t firstRow = std::max<std::size_t>(first, 1);
    if (first + count > firstRow) {
        // Restored rows are kept in their own journal already.
        if (!m_restoringRows) {
            m_journal.append(m_recorder.rows(), firstRow, first + count - firstRow);
            journalStateChanged();
        }
        setUnsaved(true);
    }
    emit rowsAppended(first, count);
}

void Session::recorderReset()
{
    // A reset of the record drops the journals as a saved or discarded record does, before the
    // window hears of it.
    forgetUnsavedRows();
    emit recordReset();
}

// These forwarders let the recorder report to the session through its listener interface.
void Session::RecorderNews::keyStateChanged(int keyIndex, KeyState state)
{
    emit m_session.keyStateChanged(keyIndex, state);
}

void Session::RecorderNews::rowsAppended(std::size_t first, std::size_t count)
{
    m_session.recorderAppended(first, count);
}

void Session::RecorderNews::recordReset()
{
    m_session.recorderReset();
}

void Session::RecorderNews::keyEventHandled()
{
    emit m_session.keyEventHandled();
}

} // namespace pavlune
