// SPDX-License-Identifier: MIT
#pragma once

#include "files/dialogs.h"
#include "windows/dialogsfactory.h"

// Every window asks the same scripted dialogs.
class ScriptedDialogsFactory final : public pavlune::DialogsFactory
{
public:
    explicit ScriptedDialogsFactory(pavlune::Dialogs &dialogs) : m_dialogs(dialogs) {}
    pavlune::Dialogs &dialogsFor(QWidget * /*window*/) override { return m_dialogs; }

private:
    pavlune::Dialogs &m_dialogs;
};
