// SPDX-License-Identifier: MIT
#pragma once

#include "common/fakeclock.h"
#include "common/faketarget.h"
#include "files/filecommands.h"
#include "recording/keyrecorder.h"

#include <QTemporaryDir>

// The file commands over a recorder whose record holds its header row, a
// stand-in main window, the given dialogs and a temporary folder to work in.
template <typename ScriptDialogs> struct CommandsFixture
{
    QTemporaryDir dir;
    FakeClock clock;
    pavlune::TimeTexts texts{clock};
    pavlune::ActionTable table;
    pavlune::KeyRecorder recorder{texts, table};
    FakeTarget target;
    ScriptDialogs dialogs;
    pavlune::FileCommands commands{dialogs, texts, recorder.rows(), &target};

    CommandsFixture() { recorder.ensureHeader(); }

    QString path(const QString &name) const { return dir.filePath(name); }
};
