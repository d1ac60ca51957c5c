// SPDX-License-Identifier: MIT
#include "windows/qtdialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace pavlune {

QtDialogs::QtDialogs(QWidget *parent) : m_parent(parent) {}

// The pieces alternate description and pattern, so stepping by two pairs them: "Text
// (*.txt)|*.txt|All|*" splits into four pieces and gives "Text (*.txt)" as it stands and "All
// (*)". An empty filter gives an empty list.
QStringList QtDialogs::nameFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QString pattern = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : QString();
        // A pair with nothing on either side, as a trailing '|' leaves, adds no filter.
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

// Only the LF CR pair is joined into one break: "a\n\rb" shows as "a\nb", while a CR LF pair or a
// lone CR passes unchanged.
QString QtDialogs::messageText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    return shown;
}

QString QtDialogs::defaultSuffix(const QString &nameFilter)
{
    // The last parentheses are read, so a description that holds parentheses of its own still
    // yields the pattern list at its end; a missing parenthesis, or ')' before '(', gives no
    // suffix.
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return {};
    const QStringList patterns =
        nameFilter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "Images (*.png *.jpg)" has two patterns and "All (*)" no "*." start, so neither gives a
    // suffix.
    if (patterns.size() != 1 || !patterns.constFirst().startsWith(QLatin1String("*.")))
        return {};
    const QString suffix = patterns.constFirst().mid(2);
    // A wildcard or a further dot rules the suffix out: "*.tar.gz" leaves "tar.gz", and "*.*"
    // leaves "*", so both give an empty text.
    for (const QChar c : suffix) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') ||
            c == QLatin1Char('.'))
            return {};
    }
    return suffix;
}

void QtDialogs::prepare(QFileDialog &dialog, const FileDialogState &state, bool save)
{
    // No rule that the file exists; saving over an existing file asks first,
    // so that an earlier record is never replaced without a word.
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // With no filters the dialog keeps Qt's own default filter.
    const QStringList filters = nameFilters(state.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // A file saved under a name without an extension gets the one of the
    // filter, so that the same filter shows it again, and the question before
    // replacing a file asks about the file that is written. A file is opened
    // by the very name given.
    dialog.setDefaultSuffix(save ? defaultSuffix(dialog.selectedNameFilter()) : QString());
    // The suffix is read again whenever the user picks another filter. The dialog is the
    // connection's context, so the connection goes with the dialog.
    if (save)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [dialog = &dialog](const QString &nameFilter) {
                             dialog->setDefaultSuffix(defaultSuffix(nameFilter));
                         });

    const QFileInfo file(state.fileName);
    // A name with '/' is taken as a path: "/home/a/log.act" opens the folder "/home/a" with
    // "log.act" selected, and startFolder is not used. A relative path is resolved against the
    // working directory.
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
    // Cancelling or closing gives an empty text; otherwise the first selected file, or an empty
    // text if the list is empty.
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
    // Plain text, so that a message holding '<' is never read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

Dialogs::UnsavedAnswer QtDialogs::askAboutUnsaved(UnsavedWork work)
{
    QString text;
    switch (work) {
    case UnsavedWork::RecordBeforeClose:
        text = QStringLiteral("The record holds rows that have not been saved.\n"
                              "Do you want to save the record before closing?");
        break;
    case UnsavedWork::RecordBeforeClear:
        text = QStringLiteral("The record holds rows that have not been saved.\n"
                              "Do you want to save the record before clearing it?");
        break;
    case UnsavedWork::HelpBeforeClose:
        text = QStringLiteral("The help text has edits that have not been saved.\n"
                              "Do you want to save them before closing?");
        break;
    }
    // Enter answers Save and Escape Cancel; closing the box counts as Cancel too.
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kProgramName), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Cancel;
    }
}

QString QtDialogs::describe(const LeftRecord &record)
{
    // The count, date and time follow the user's locale; only a count of exactly 1 says "row", so
    // 0 gives "0 rows".
    const QLocale locale;
    return QStringLiteral("%1 %2, last written on %3 at %4")
        .arg(locale.toString(record.rowCount),
             record.rowCount == 1 ? QStringLiteral("row") : QStringLiteral("rows"),
             locale.toString(record.lastWritten.date(), QLocale::LongFormat),
             locale.toString(record.lastWritten.time(), QLocale::LongFormat));
}

Dialogs::RestoreAnswer QtDialogs::askRestore(const LeftRecord &record)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kProgramName),
                    QStringLiteral("An earlier session ended before its record was saved: %1.\n\n"
                                   "Restore puts its rows back into the record, to be saved as "
                                   "usual. Later keeps it for the next start.")
                        .arg(describe(record)),
                    QMessageBox::NoButton, m_parent);
    QString details = QStringLiteral("Its safety copy is \"%1\".").arg(record.path);
    // Damaged lines are named in the details, with the file that keeps their bytes or, if
    // leftOutPath is empty, the error that stopped them being kept.
    if (record.leftOutLines > 0) {
        details += record.leftOutLines == 1
                       ? QStringLiteral("\n\n1 damaged line of it is no row and is left out. ")
                       : QStringLiteral("\n\n%1 damaged lines of it are no rows and are left "
                                        "out. ")
                             .arg(record.leftOutLines);
        details +=
            record.leftOutPath.isEmpty()
                ? QStringLiteral("Their bytes could not be kept: %1.").arg(record.leftOutError)
                : QStringLiteral("Their bytes are kept in \"%1\".").arg(record.leftOutPath);
    }
    box.setInformativeText(details);
    // The buttons have their own texts, so exec's return tells nothing; the answer is read from
    // clickedButton.
    QAbstractButton *restore = box.addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
    QAbstractButton *discard =
        box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QAbstractButton *later = box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    // setDefaultButton takes a QPushButton, and addButton with a text makes one, so the cast finds
    // it.
    box.setDefaultButton(qobject_cast<QPushButton *>(restore));
    // Escape or closing the box answers Later, as does any case in which neither Restore nor
    // Discard was clicked.
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == restore)
        return RestoreAnswer::Restore;
    if (box.clickedButton() == discard)
        return RestoreAnswer::Discard;
    return RestoreAnswer::Later;
}

bool QtDialogs::confirmDiscard(const LeftRecord &record)
{
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kProgramName),
                    QStringLiteral("Delete the unsaved record of %1 for good?\n"
                                   "Its rows cannot be brought back.")
                        .arg(describe(record)),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    // Enter and Escape both keep the record; only an explicit Yes deletes it.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Dialogs &QtDialogsFactory::dialogsFor(QWidget *window)
{
    // A window's dialogs are made on its first request and reused after that; entries are never
    // removed. The references stay valid as the vector grows, because each QtDialogs lives on the
    // heap.
    for (auto &[owner, dialogs] : m_dialogs) {
        if (owner == window)
            return *dialogs;
    }
    return *m_dialogs.emplace_back(window, std::make_unique<QtDialogs>(window)).second;
}

} // namespace pavlune
