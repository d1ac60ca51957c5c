// SPDX-License-Identifier: MIT
#pragma once

#include "common/fakeclock.h"
#include "recording/keyrecorder.h"

#include <QString>
#include <QStringList>
#include <QTime>

// A recorder on a fake clock on 2026-12-13, run by a script such as
// "A+ 14:00:00.000 A- 14:00:01.500": a letter with + for its press or - for
// its release, then the time it comes at; "next-day" moves the clock's date
// on; "off" and "on" uncheck and check "Include Off Action". A is "Looks at
// door", B "Raises hand", E "Eats".
struct ScriptedSession
{
    FakeClock clock;
    pavlune::TimeTexts texts{clock};
    pavlune::ActionTable actions;
    pavlune::KeyRecorder recorder{texts, actions};

    ScriptedSession()
    {
        clock.reading = {2026, 12, 13, 0};
        actions.setText(0, "Looks at door");
        actions.setText(1, "Raises hand");
        actions.setText(4, "Eats");
        recorder.ensureHeader();
    }

    // Runs the script; after each key event, afterEach (the summary reads the
    // rows as they come, as the window feeds it). False on a malformed script.
    template <typename AfterEach> bool run(const QString &script, AfterEach afterEach)
    {
        const QStringList tokens = script.split(' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const QString &token = tokens[i];
            if (token == "next-day") {
                ++clock.reading.day;
                continue;
            }
            if (token == "off" || token == "on") {
                recorder.setIncludeOffAction(token == "on");
                continue;
            }
            if (token.size() != 2 || i + 1 >= tokens.size())
                return false;
            const QTime time = QTime::fromString(tokens[++i], "HH:mm:ss.zzz");
            if (!time.isValid())
                return false;
            clock.reading.msecsSinceMidnight = time.msecsSinceStartOfDay();
            const int code = token.at(0).unicode();
            if (token.at(1) == '+')
                recorder.keyDown(code);
            else
                recorder.keyUp(code);
            afterEach();
        }
        return true;
    }
    bool run(const QString &script)
    {
        return run(script, [] {});
    }
};
