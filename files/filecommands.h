// SPDX-License-Identifier: MIT
#pragma once

#include "files/dialogs.h"

#include <QString>

#include <string>

namespace pavlune {

class ActionTable;
class RecordList;
class TimeTexts;

inline constexpr char kActionFilter[] = "Action Files (*.act)|*.act";
inline constexpr char kRecordFilter[] = "Text Files (*.txt)|*.txt";

// "Load Actions", "Save Actions", "Clear Actions" and "Save Record", with the two
// file dialog states they keep between uses and the caption the action file
// gives the main window. They work on the action texts and the record, and
// say what is left to do.
class FileCommands
{
public:
    struct Result
    {
        // Save Record: the record is in its file.
        bool written = false;
        // The dialog states may have changed: the settings file follows them.
        bool settingsDue = true;
        // The file was refused and nothing changed: the command ended early.
        bool refused = false;
    };

    FileCommands(Dialogs &dialogs, TimeTexts &timeTexts, const RecordList &record,
                 ActionTable &actions);
    // The folder of the journal, which deletes its files: no save goes there.
    void setJournalFolder(const QString &folder) { m_journalFolder = folder; }

    FileDialogState &actionDialog() { return m_actionDialog; } // CommonDialog1
    FileDialogState &recordDialog() { return m_recordDialog; } // CommonDialog2
    const FileDialogState &recordDialog() const { return m_recordDialog; }

    // "Pavlune", or the caption of the last action file loaded.
    const QString &caption() const { return m_caption; }

    Result loadActions();
    Result saveActions();
    Result clearActions();
    // Proposes a name with the record file identifier when proposeFileId.
    [[nodiscard]] Result saveRecord(bool proposeFileId);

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

    Dialogs &m_dialogs;
    TimeTexts &m_timeTexts;
    const RecordList &m_record;
    ActionTable &m_actions;
    QString m_caption = QString::fromLatin1(kProgramName);
    QString m_journalFolder;
    FileDialogState m_actionDialog;
    FileDialogState m_recordDialog;
};

} // namespace pavlune
