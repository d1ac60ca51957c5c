// SPDX-License-Identifier: MIT
#pragma once

#include "files/filecommands.h"
#include "recording/actiontable.h"

#include <QStringList>

// The main window as the file commands see it: 26 action texts, a caption, and
// a log of the settings saves and focus moves.
class FakeTarget final : public pavlune::CommandTarget
{
public:
    QStringList actions = QStringList(pavlune::kKeyCount, QString());
    QString caption = QStringLiteral("Pavlune");
    bool autoSave = true;
    QStringList steps;

    QString actionText(int keyIndex) const override { return actions[keyIndex]; }
    void setActionText(int keyIndex, const QString &text) override { actions[keyIndex] = text; }
    void setCaption(const QString &text) override { caption = text; }
    bool autoSaveRecordFileId() const override { return autoSave; }
    void saveSettings() override { steps << QStringLiteral("settings"); }
    void focusCapture() override { steps << QStringLiteral("focus"); }
};
