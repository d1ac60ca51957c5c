// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace pavlune {

class Dialogs;

// Where every window gets the dialogs it opens over itself: Qt's in the
// program, scripted ones in tests.
class DialogsFactory
{
public:
    virtual ~DialogsFactory() = default;
    // The dialogs for the window; they live as long as the factory.
    virtual Dialogs &dialogsFor(QWidget *window) = 0;
};

} // namespace pavlune
