// SPDX-License-Identifier: MIT
#pragma once

#include "files/filecommands.h"
#include "files/journal.h"
#include "recording/actiontable.h"
#include "recording/keyrecorder.h"
#include "recording/timetexts.h"

namespace pavlune {

class Clock;
class Dialogs;

// What the program keeps while it runs, apart from its windows: the clock and
// the time texts made from it, the 26 action texts, the recorder and its
// record, the file commands with their two file dialog states, and the journal
// of the unsaved rows (off without a folder), which keeps the action texts as
// they change. Made before the main window and outliving it: the window shows
// it and hands it the user's keys and commands.
struct Session
{
    Session(Clock &clock, TimeForm timeForm, Dialogs &dialogs, QString journalFolder = {});
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Clock &clock;
    TimeTexts timeTexts;
    ActionTable actions;
    KeyRecorder recorder;
    FileCommands fileCommands;
    SessionJournal journal;
};

} // namespace pavlune
