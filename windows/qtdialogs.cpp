#include "windows/qtdialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace pavlune {

QtDialogs::QtDialogs(QWidget *parent) : m_parent(parent) {}

QStringList QtDialogs::nameFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QString pattern = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : QString();
        if (description.isEmpty() && pattern.isEmpty())
            continue;
        // Qt reads the patterns from the parentheses of the description.
        if (description.contains(QLatin1Char('(')) || pattern.isEmpty())
            filters << description;
        else
            filters << QStringLiteral("%1 (%2)").arg(description, pattern.replace(';', ' '));
    }
    return filters;
}

QString QtDialogs::messageText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    return shown;
}

void QtDialogs::prepare(QFileDialog &dialog, const FileDialogState &state, bool save)
{
    // No overwrite prompt, no rule that the file exists, no default suffix.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QString());
    const QStringList filters = nameFilters(state.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);

    const QFileInfo file(state.fileName);
    const bool nameHoldsFolder = state.fileName.contains(QLatin1Char('/'));
    if (nameHoldsFolder)
        dialog.setDirectory(file.absolutePath());
    else if (!state.startFolder.isEmpty())
        dialog.setDirectory(state.startFolder);
    if (!state.fileName.isEmpty())
        dialog.selectFile(nameHoldsFolder ? file.fileName() : state.fileName);
}

QString QtDialogs::show(const FileDialogState &state, bool save)
{
    QFileDialog dialog(m_parent);
    prepare(dialog, state, save);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString QtDialogs::showOpen(const FileDialogState &state)
{
    return show(state, false);
}

QString QtDialogs::showSave(const FileDialogState &state)
{
    return show(state, true);
}

void QtDialogs::showMessage(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, messageText(text), QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

Dialogs::CloseAnswer QtDialogs::askSaveRecordBeforeClose()
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kProgramName),
                    QStringLiteral("The record holds rows that have not been saved.\n"
                                   "Do you want to save the record before closing?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return CloseAnswer::Save;
    case QMessageBox::Discard:
        return CloseAnswer::Discard;
    default:
        return CloseAnswer::Cancel;
    }
}

} // namespace pavlune
