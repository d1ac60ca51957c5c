// SPDX-License-Identifier: MIT
#pragma once

#include "files/dialogs.h"

#include <QString>

#include <string>

namespace pavlune {

class RecordList;
class TimeTexts;

inline constexpr char kActionFilter[] = "Action Files (*.act)|*.act";
inline constexpr char kRecordFilter[] = "Text Files (*.txt)|*.txt";

// What the file commands need of the main window.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;
    virtual QString actionText(int keyIndex) const = 0;
    virtual void setActionText(int keyIndex, const QString &text) = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual bool autoSaveRecordFileId() const = 0;
    virtual void saveSettings() = 0;
    virtual void focusCapture() = 0;
};

// "Load Actions", "Save Actions", "Clear Actions" and "Save Record", with the two
// file dialog states they keep between uses.
class FileCommands
{
public:
    FileCommands(Dialogs &dialogs, TimeTexts &timeTexts, const RecordList &record,
                 CommandTarget *target = nullptr);

    // The window the commands work on; it comes after the commands are made.
    void setTarget(CommandTarget *target) { m_target = target; }
    // The folder of the journal, which deletes its files: no save goes there.
    void setJournalFolder(const QString &folder) { m_journalFolder = folder; }

    FileDialogState &actionDialog() { return m_actionDialog; } // CommonDialog1
    FileDialogState &recordDialog() { return m_recordDialog; } // CommonDialog2

    void loadActions();
    void saveActions();
    void clearActions();
    // True when the record was written to a file.
    [[nodiscard]] bool saveRecord();

    // "Pavlune " + first 10 + " .... " + last 20 characters of the file name.
    static QString captionFor(const QString &fileName);
    // The action file name less its last four characters (or "Pavlune"), a blank
    // and the record file identifier.
    static QString proposedRecordName(const QString &actionFileName, const std::string &fileId);

private:
    // The Save dialog, as Dialogs::chooseSave(); a file in the journal folder is
    // refused with a message and counts as nothing chosen.
    bool chooseSaveOutsideJournal(FileDialogState &state, const QString &files);
    // The record's rows, one a line; empty on success, else why not.
    QString writeRecord(const QString &path) const;

    CommandTarget *m_target;
    Dialogs &m_dialogs;
    TimeTexts &m_timeTexts;
    const RecordList &m_record;
    QString m_journalFolder;
    FileDialogState m_actionDialog;
    FileDialogState m_recordDialog;
};

} // namespace pavlune
