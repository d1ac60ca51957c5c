// SPDX-License-Identifier: MIT
#include "files/session.h"

namespace pavlune {

Session::Session(Clock &clock, TimeForm timeForm, Dialogs &dialogs, QString journalFolder)
    : clock(clock), timeTexts(clock, std::move(timeForm)), recorder(timeTexts, actions),
      fileCommands(dialogs, timeTexts, recorder.rows()),
      journal(std::move(journalFolder), timeTexts.form())
{
    fileCommands.setJournalFolder(journal.folder());
    journal.setActions(actions);
    actions.setChangeListener([this] { journal.setActions(actions); });
}

Session::~Session()
{
    // The journal goes before the texts.
    actions.setChangeListener({});
}

} // namespace pavlune
