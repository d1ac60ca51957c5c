// SPDX-License-Identifier: MIT
#pragma once

#include "files/dialogs.h"

#include <QList>
#include <QStringList>

// Dialogs whose answers the test scripts in advance; every dialog shown and
// every message is logged.
class ScriptedDialogs final : public pavlune::Dialogs
{
public:
    QStringList answers;                 // next file dialog answers; an empty text is a cancel
    QList<UnsavedAnswer> unsavedAnswers; // none left: Cancel
    QList<RestoreAnswer> restoreAnswers; // none left: Later
    QList<bool> discardConfirmations;    // none left: no

    struct Shown
    {
        QString kind; // "open" or "save"
        pavlune::FileDialogState state;
    };
    QList<Shown> shown;
    QStringList messages;
    QStringList titles;
    QList<UnsavedWork> unsavedQuestions;
    QList<LeftRecord> restoreOffers;
    QList<LeftRecord> discardQuestions;

    QString showOpen(const pavlune::FileDialogState &state) override
    {
        shown.append({QStringLiteral("open"), state});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString showSave(const pavlune::FileDialogState &state) override
    {
        shown.append({QStringLiteral("save"), state});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    void showMessage(const QString &text, const QString &title) override
    {
        messages << text;
        titles << title;
    }
    UnsavedAnswer askAboutUnsaved(UnsavedWork work) override
    {
        unsavedQuestions << work;
        return unsavedAnswers.isEmpty() ? UnsavedAnswer::Cancel : unsavedAnswers.takeFirst();
    }
    RestoreAnswer askRestore(const LeftRecord &record) override
    {
        restoreOffers << record;
        return restoreAnswers.isEmpty() ? RestoreAnswer::Later : restoreAnswers.takeFirst();
    }
    bool confirmDiscard(const LeftRecord &record) override
    {
        discardQuestions << record;
        return !discardConfirmations.isEmpty() && discardConfirmations.takeFirst();
    }
};
