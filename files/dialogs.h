// SPDX-License-Identifier: MIT
#pragma once

#include "files/programname.h"

#include <QDateTime>
#include <QString>

namespace pavlune {

// What a file dialog keeps between uses; the program reads and writes it
// outside the dialog too.
struct FileDialogState
{
    QString filter;      // "Action Files (*.act)|*.act": description, bar, pattern
    QString fileName;    // full path last chosen, or a proposed name
    QString startFolder; // where the dialog opens when the file name holds no folder
};

// The file dialogs and message boxes, behind an interface so that tests can
// script what the user answers.
class Dialogs
{
public:
    // What would be lost, asked about before it is.
    enum class UnsavedWork
    {
        RecordBeforeClose, // the record's unsaved rows, when the main window closes
        RecordBeforeClear, // the same, on "Clear Record"
        HelpBeforeClose    // the help editor's unsaved edits, when the main window closes
    };
    enum class UnsavedAnswer
    {
        Save,
        Discard,
        Cancel
    };
    // A record that an earlier run left unsaved, as the user is told of it.
    struct LeftRecord
    {
        QDateTime lastWritten;
        qsizetype rowCount = 0;
        QString path;
        // Lines of the file that were no rows (damage), left out; where their
        // bytes are kept, or why they could not be.
        qsizetype leftOutLines = 0;
        QString leftOutPath;
        QString leftOutError;
    };
    enum class RestoreAnswer
    {
        Restore,
        Discard,
        Later
    };

    virtual ~Dialogs() = default;

    // Show the Open or Save dialog for the state; return the path chosen, or an
    // empty text when the user cancels.
    virtual QString showOpen(const FileDialogState &state) = 0;
    virtual QString showSave(const FileDialogState &state) = 0;
    // A modal box with the text, one OK button and no icon.
    virtual void showMessage(const QString &text, const QString &title) = 0;
    // Save, discard, or go back.
    virtual UnsavedAnswer askAboutUnsaved(UnsavedWork work) = 0;
    // Offers a left record back at start.
    virtual RestoreAnswer askRestore(const LeftRecord &record) = 0;
    // The one more question before a left record is deleted: true to delete.
    virtual bool confirmDiscard(const LeftRecord &record) = 0;

    // The dialog rules the commands rely on: a chosen, non-empty name becomes the
    // state's file name and the result is true; a cancel or an empty name counts
    // as nothing chosen and leaves the file name as it was.
    [[nodiscard]] bool chooseOpen(FileDialogState &state);
    [[nodiscard]] bool chooseSave(FileDialogState &state);
    // A message with the program's name as its title.
    void message(const QString &text) { showMessage(text, QString::fromLatin1(kProgramName)); }
};

} // namespace pavlune
