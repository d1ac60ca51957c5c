// SPDX-License-Identifier: MIT
#pragma once

#include "files/dialogs.h"
#include "windows/dialogsfactory.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QFileDialog;

namespace pavlune {

// The real dialogs: Qt's own file dialog and message box, opened over a window.
class QtDialogs final : public Dialogs
{
public:
    explicit QtDialogs(QWidget *parent = nullptr);
    // The window the dialogs open over, for dialogs made before their window.
    void setParentWindow(QWidget *parent) { m_parent = parent; }

    QString showOpen(const FileDialogState &state) override;
    QString showSave(const FileDialogState &state) override;
    void showMessage(const QString &text, const QString &title) override;
    UnsavedAnswer askAboutUnsaved(UnsavedWork work) override;
    RestoreAnswer askRestore(const LeftRecord &record) override;
    bool confirmDiscard(const LeftRecord &record) override;

    // "Action Files (*.act)|*.act" -> "Action Files (*.act)": the descriptions
    // of a "description|pattern|..." filter as Qt name filters.
    static QStringList nameFilters(const QString &filter);
    // "Text Files (*.txt)" -> "txt": the extension of a name filter of one
    // pattern "*.ext", or an empty text.
    static QString defaultSuffix(const QString &nameFilter);
    // The message text with each LF CR pair as a line break.
    static QString messageText(const QString &text);

    // How a left record is named to the user: its rows, date and time.
    static QString describe(const LeftRecord &record);

    // Sets the dialog up for the state as showOpen and showSave do.
    static void prepare(QFileDialog &dialog, const FileDialogState &state, bool save);

private:
    QString show(const FileDialogState &state, bool save);

    QPointer<QWidget> m_parent;
};

// Qt's dialogs, one set for each window that asks.
class QtDialogsFactory final : public DialogsFactory
{
public:
    Dialogs &dialogsFor(QWidget *window) override;

private:
    std::vector<std::pair<QPointer<QWidget>, std::unique_ptr<QtDialogs>>> m_dialogs;
};

} // namespace pavlune
