#pragma once

#include <QString>

namespace pavlune {

inline constexpr char kProgramName[] = "Pavlune";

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
    enum class CloseAnswer
    {
        Save,
        Discard,
        Cancel
    };

    virtual ~Dialogs() = default;

    // Show the Open or Save dialog for the state; return the path chosen, or an
    // empty text when the user cancels.
    virtual QString showOpen(const FileDialogState &state) = 0;
    virtual QString showSave(const FileDialogState &state) = 0;
    // A modal box with the text, one OK button and no icon.
    virtual void showMessage(const QString &text, const QString &title) = 0;
    // Asked when the main window closes while the record holds unsaved rows.
    virtual CloseAnswer askSaveRecordBeforeClose() = 0;

    // The dialog rules the commands rely on: a chosen, non-empty name becomes the
    // state's file name and the result is true; a cancel or an empty name counts
    // as nothing chosen and leaves the file name as it was.
    bool chooseOpen(FileDialogState &state);
    bool chooseSave(FileDialogState &state);
    // A message with the program's name as its title.
    void message(const QString &text) { showMessage(text, QString::fromLatin1(kProgramName)); }
};

} // namespace pavlune
