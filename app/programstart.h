// SPDX-License-Identifier: MIT
#pragma once

#include "files/journal.h"
#include "files/session.h"
#include "recording/clock.h"
#include "windows/qtdialogs.h"
#include "windows/roradevavez.h"

#include <memory>

class QApplication;

namespace pavlune {

// Makes the program's application object. Meanwhile a thread of its own reads
// the desktop's font configuration: parsing its files takes some milliseconds,
// which pass while the application connects to the display. Without the
// thread the first window that shows text would wait for them, and the user
// would see the window come noticeably later than a plain one.
//
// Before that, the arguments are checked without a display: "--help" and
// "--version" print and end the program, "--agreement FIRST SECOND" prints
// the agreement table of two record files and ends it (status 2 when a file
// is no record), and an option that is neither the program's nor one of
// Qt's, or a file name, is reported with the usage and ends it with status 1. What Qt leaves of its
// own options once it has taken them is refused the same way.
std::unique_ptr<QApplication> startApplication(int &argc, char **argv);

// The folder the program keeps its settings, help and description files in,
// and what failed in setting it up, for the user.
struct ProgramFolder
{
    QString path;
    QString error;
};

// The installed program's folder: the user's own (perUserProgramFolder()),
// given copies of the files delivered in the folder named relative to the
// executable's.
ProgramFolder installedProgramFolder(const QString &deliveredFolderFromExecutable);

// The program as it runs: the system clock, Qt's dialogs for every window
// (the session's questions stand over the main window), the session with its
// program folder and journal (in the user's data folder unless another is
// given; an empty folder for none), and the main window.
struct Program
{
    explicit Program(const QString &programFolder,
                     const QString &journalFolder = defaultJournalFolder());

    SystemClock clock;
    QtDialogsFactory dialogsFactory;
    QtDialogs sessionDialogs;
    Session session;
    RoradeVavez window;
};

} // namespace pavlune
