// SPDX-License-Identifier: MIT
#include "files/dialogs.h"

namespace pavlune {

// Only a non-empty path becomes the file name, so a cancel keeps the name already in the state.
bool Dialogs::chooseOpen(FileDialogState &state)
{
    const QString chosen = showOpen(state);
    if (chosen.isEmpty())
        return false;
    state.fileName = chosen;
    return true;
}

// The same rule as chooseOpen, for the Save dialog.
bool Dialogs::chooseSave(FileDialogState &state)
{
    const QString chosen = showSave(state);
    if (chosen.isEmpty())
        return false;
    state.fileName = chosen;
    return true;
}

} // namespace pavlune
