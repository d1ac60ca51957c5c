#pragma once

#include "files/dialogs.h"

#include <QList>
#include <QStringList>

// Dialogs whose answers the test scripts in advance; every dialog shown and
// every message is logged.
class ScriptedDialogs final : public pavlune::Dialogs
{
public:
    QStringList answers; // next file dialog answers; an empty text is a cancel
    QList<CloseAnswer> closeAnswers;

    struct Shown
    {
        QString kind; // "open" or "save"
        pavlune::FileDialogState state;
    };
    QList<Shown> shown;
    QStringList messages;
    QStringList titles;
    int closeQuestions = 0;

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
    CloseAnswer askSaveRecordBeforeClose() override
    {
        ++closeQuestions;
        return closeAnswers.isEmpty() ? CloseAnswer::Cancel : closeAnswers.takeFirst();
    }
};
