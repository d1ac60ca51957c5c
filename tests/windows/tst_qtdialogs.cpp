// SPDX-License-Identifier: MIT
// Qt's file dialog and message box as the commands use them.
#include "support/modal.h"

#include "files/filecommands.h"
#include "windows/qtdialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using pavlune::Dialogs;
using pavlune::FileDialogState;
using pavlune::QtDialogs;

// Each test that opens a dialog first hands whenModal a callback and then makes the QtDialogs
// call. The callback gets the modal widget that the call puts up and closes it by a button, a key
// or reject, since a modal call does not return while its dialog is open.
class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void nameFilters_data();
    void nameFilters();
    void fileDialogSetUp_data();
    void fileDialogSetUp();
    void chosenFileComesBack_data();
    void chosenFileComesBack();
    void defaultSuffix_data();
    void defaultSuffix();
    void savedNameGetsTheFiltersExtension_data();
    void savedNameGetsTheFiltersExtension();
    void savingOverAFileAsks_data();
    void savingOverAFileAsks();
    void leftRecordQuestions_data();
    void leftRecordQuestions();
    void message();
    void closeQuestion_data();
    void closeQuestion();
};

// A filter string holds description and pattern pairs split by '|'. A description that already
// carries its patterns in parentheses is kept as it is, and one without gets the patterns
// appended: "Pictures|*.png;*.jpg" becomes "Pictures (*.png *.jpg)", with the ';' turned into a
// space.
void TestQtDialogs::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("nameFilters");

    QTest::newRow("action files") << "Action Files (*.act)|*.act"
                                  << QStringList{"Action Files (*.act)"};
    QTest::newRow("text files") << "Text Files (*.txt)|*.txt" << QStringList{"Text Files (*.txt)"};
    QTest::newRow("pattern only after the bar")
        << "Pictures|*.png;*.jpg" << QStringList{"Pictures (*.png *.jpg)"};
    QTest::newRow("two filters") << "A (*.a)|*.a|B (*.b)|*.b" << QStringList{"A (*.a)", "B (*.b)"};
    // An empty filter gives no name filters at all, not one empty entry.
    QTest::newRow("none") << "" << QStringList{};
}

void TestQtDialogs::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, nameFilters);
    QCOMPARE(QtDialogs::nameFilters(filter), nameFilters);
}

void TestQtDialogs::fileDialogSetUp_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("fileName"); // "<name>/" stands for the name's folder
    QTest::addColumn<QString>("folder");   // where the dialog opens: "name" or "start"
    QTest::addColumn<QString>("selected"); // the file name preselected, as it shows
    QTest::addColumn<QString>("chosen");   // the file the dialog gives for it

    // In the first two rows the name carries its own folder, so the dialog opens there. The bare
    // name in the third row has no folder, so the dialog opens in the start folder instead.
    QTest::newRow("open, name with a folder") << false << "<name>/Piano.act"
                                              << "name"
                                              << "Piano.act"
                                              << "Piano.act";
    // Saving shows the proposed name without an extension but gives it back with ".act" added from
    // the default suffix. Opening adds nothing, as the fourth row shows.
    QTest::newRow("save, name with a folder") << true << "<name>/Piano 130116143507"
                                              << "name"
                                              << "Piano 130116143507"
                                              << "Piano 130116143507.act";
    QTest::newRow("save, bare name") << true << "Pavlune 130116143507"
                                     << "start"
                                     << "Pavlune 130116143507"
                                     << "Pavlune 130116143507.act";
    QTest::newRow("open, name without extension") << false << "<name>/Piano"
                                                  << "name"
                                                  << "Piano"
                                                  << "Piano";
    // With no name nothing is preselected, so the name box is empty and selectedFiles holds a
    // folder rather than a file.
    QTest::newRow("open, no name") << false << ""
                                   << "start"
                                   << ""
                                   << "";
}

void TestQtDialogs::fileDialogSetUp()
{
    QFETCH(bool, save);
    QFETCH(QString, fileName);
    QFETCH(QString, folder);
    QFETCH(QString, selected);
    QFETCH(QString, chosen);
    QTemporaryDir nameFolder;
    QTemporaryDir startFolder;
    // The state holds the filter, the file name and the start folder, in that order. replace
    // rewrites fileName in place, so "<name>/Piano.act" becomes a path inside nameFolder.
    FileDialogState state{pavlune::kActionFilter, fileName.replace("<name>", nameFolder.path()),
                          startFolder.path()};

    QFileDialog dialog;
    QtDialogs::prepare(dialog, state, save);
    // Qt's own widget dialog is needed here, since the checks below find its name box by the
    // object name "fileNameEdit".
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // Overwrite confirmation stays on; savingOverAFileAsks depends on it.
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
    // AnyFile holds for opening as well, so a name that does not exist yet can still be chosen.
    QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile);
    QCOMPARE(dialog.acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(dialog.defaultSuffix(), save ? "act" : "");
    QCOMPARE(dialog.nameFilters(), QStringList{"Action Files (*.act)"});
    const QString opensIn = folder == "name" ? nameFolder.path() : startFolder.path();
    QCOMPARE(dialog.directory().absolutePath(), QDir(opensIn).absolutePath());
    auto *nameBox = dialog.findChild<QLineEdit *>("fileNameEdit");
    QVERIFY(nameBox);
    QCOMPARE(nameBox->text(), selected);
    // selectedFiles gives exactly one entry in every row, whether or not a file was preselected.
    const QStringList files = dialog.selectedFiles();
    QCOMPARE(files.size(), 1);
    if (chosen.isEmpty())
        QVERIFY(QFileInfo(files.constFirst()).isDir()); // nothing preselected
    else
        QCOMPARE(QFileInfo(files.constFirst()).fileName(), chosen);
}

void TestQtDialogs::chosenFileComesBack_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("accept");
    QTest::newRow("open") << false << true;
    QTest::newRow("save") << true << true;
    QTest::newRow("open, cancelled") << false << false;
    QTest::newRow("save, cancelled") << true << false;
}

void TestQtDialogs::chosenFileComesBack()
{
    QFETCH(bool, save);
    QFETCH(bool, accept);
    QTemporaryDir folder;
    const QString path = folder.filePath("new set.act"); // need not exist, even to open
    QtDialogs dialogs;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->selectFile(path);
        // Accepting through the QDialog base still reaches the file dialog's own accept override
        // by virtual dispatch, so the choice is checked as it would be on OK.
        if (accept)
            static_cast<QDialog *>(dialog)->accept(); // checks the choice as OK does
        else
            dialog->reject();
    });
    const FileDialogState state{pavlune::kActionFilter, {}, folder.path()};
    const QString answer = save ? dialogs.showSave(state) : dialogs.showOpen(state);
    // A cancelled dialog gives an empty string for open and save alike. An accepted one gives the
    // full path as it was selected.
    QCOMPARE(answer, accept ? path : QString());
}

// A suffix comes only from a filter with a single "*.ext" pattern whose extension has no wildcard:
// "Text Files (*.txt)" gives "txt". Two patterns, "*", "*.lo?" or no parentheses all give an empty
// suffix.
void TestQtDialogs::defaultSuffix_data()
{
    QTest::addColumn<QString>("nameFilter");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("records") << "Text Files (*.txt)"
                             << "txt";
    QTest::newRow("action files") << "Action Files (*.act)"
                                  << "act";
    QTest::newRow("two patterns") << "Pictures (*.png *.jpg)"
                                  << "";
    QTest::newRow("every file") << "All Files (*)"
                                << "";
    QTest::newRow("wildcard extension") << "Logs (*.lo?)"
                                        << "";
    QTest::newRow("no pattern") << "Notes"
                                << "";
}

void TestQtDialogs::defaultSuffix()
{
    QFETCH(QString, nameFilter);
    QFETCH(QString, suffix);
    QCOMPARE(QtDialogs::defaultSuffix(nameFilter), suffix);
}

void TestQtDialogs::savedNameGetsTheFiltersExtension_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("typed"); // typed into the name box, or proposed
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filterSteps"); // Down keys in the file type box
    QTest::addColumn<QString>("saved");

    // Typed rows start with no proposed name and enter the name by keys. Proposed rows pass the
    // name in the state, inside the temporary folder. filterSteps picks a later filter: with the
    // picture filter, one Down key makes "timeline" save as "timeline.svg" instead of
    // "timeline.png".
    const QString record = pavlune::kRecordFilter;
    const QString action = pavlune::kActionFilter;
    const QString picture = "PNG Picture (*.png)|*.png|SVG Drawing (*.svg)|*.svg";
    QTest::newRow("record, typed") << record << true << "name" << 0 << "name.txt";
    QTest::newRow("record, proposed")
        << record << false << "Pavlune 261213111244" << 0 << "Pavlune 261213111244.txt";
    QTest::newRow("action file, typed") << action << true << "name" << 0 << "name.act";
    QTest::newRow("action file, proposed") << action << false << "name" << 0 << "name.act";
    // A name that already has an extension keeps it, even when it differs from the filter's, as
    // "name.txt" under the action filter shows.
    QTest::newRow("record with an extension") << record << true << "name.log" << 0 << "name.log";
    QTest::newRow("action file with an extension")
        << action << false << "name.txt" << 0 << "name.txt";
    QTest::newRow("table") << "CSV Table (*.csv)|*.csv" << true << "bouts" << 0 << "bouts.csv";
    QTest::newRow("picture") << picture << true << "timeline" << 0 << "timeline.png";
    QTest::newRow("picture, SVG chosen") << picture << true << "timeline" << 1 << "timeline.svg";
}

void TestQtDialogs::savedNameGetsTheFiltersExtension()
{
    QFETCH(QString, filter);
    QFETCH(bool, typed);
    QFETCH(QString, name);
    QFETCH(int, filterSteps);
    QFETCH(QString, saved);
    QTemporaryDir folder;
    QtDialogs dialogs;
    QString shown;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        auto *nameBox = dialog->findChild<QLineEdit *>("fileNameEdit");
        auto *typeBox = dialog->findChild<QComboBox *>("fileTypeCombo");
        QVERIFY(nameBox && typeBox);
        // The filter is chosen before the name is typed, so the extension follows the filter in
        // force when Return is pressed.
        for (int step = 0; step < filterSteps; ++step)
            QTest::keyClick(typeBox, Qt::Key_Down);
        if (typed) {
            nameBox->clear();
            QTest::keyClicks(nameBox, name);
        }
        shown = nameBox->text();
        QTest::keyClick(nameBox, Qt::Key_Return);
        // If Return left the dialog open, rejecting it ends the modal call. showSave then returns
        // an empty string and the comparison below fails, instead of the test waiting.
        if (dialog->isVisible())
            dialog->reject();
    });
    // With a typed name the state carries no file name. The dialog then works from the start
    // folder, so the saved path still lands in folder.
    const FileDialogState state{filter, typed ? QString() : folder.filePath(name), folder.path()};
    // The extension is added to the returned path only, not to the text in the name box, which the
    // next check compares with what was typed or proposed.
    QCOMPARE(dialogs.showSave(state), folder.filePath(saved));
    // The name shows as it was typed or proposed.
    QCOMPARE(shown, name);
}

void TestQtDialogs::savingOverAFileAsks_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("replace it") << true;
    QTest::newRow("keep it: the dialog stays, then a cancel") << false;
}

void TestQtDialogs::savingOverAFileAsks()
{
    QFETCH(bool, replace);
    // The empty file written here makes the chosen name an existing one, so accepting the save
    // brings up Qt's overwrite question.
    QTemporaryDir folder;
    const QString path = folder.filePath("session.txt");
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    QtDialogs dialogs;
    QString question;
    bool stillOpen = false;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->selectFile(path);
        // Qt's own question, over the file dialog.
        whenModal([&](QWidget *over) {
            auto *box = qobject_cast<QMessageBox *>(over);
            QVERIFY(box);
            question = box->text();
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        // The inner callback is registered before accept, because accept puts up the question
        // itself and returns only once it is answered. Yes lets the file dialog close; No leaves
        // it open.
        static_cast<QDialog *>(dialog)->accept();
        stillOpen = dialog->isVisible();
        // A dialog left open after No is rejected so that showSave can return, which it does with
        // an empty string.
        if (stillOpen)
            dialog->reject();
    });
    // The existing file's full path is the proposed name and the start folder is empty, so the
    // dialog works from the file's own folder.
    const FileDialogState state{pavlune::kRecordFilter, path, {}};
    QCOMPARE(dialogs.showSave(state), replace ? path : QString());
    QVERIFY2(question.contains("already exists"), qPrintable(question));
    QCOMPARE(stillOpen, !replace);
}

void TestQtDialogs::leftRecordQuestions_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Dialogs::RestoreAnswer>("answer");
    QTest::newRow("Restore") << "Restore" << Dialogs::RestoreAnswer::Restore;
    QTest::newRow("Discard") << "Discard" << Dialogs::RestoreAnswer::Discard;
    QTest::newRow("Later") << "Later" << Dialogs::RestoreAnswer::Later;
    // Escape on the restore question gives Later, the same answer as its button, so dismissing the
    // box neither restores nor discards the record.
    QTest::newRow("Esc") << "" << Dialogs::RestoreAnswer::Later;
}

void TestQtDialogs::leftRecordQuestions()
{
    QFETCH(QString, button);
    QFETCH(Dialogs::RestoreAnswer, answer);
    // The record carries its time, its row count of 8, its file, its count of 2 damaged lines and
    // a second file. The checks below look for each of these in the question.
    const Dialogs::LeftRecord record{QDateTime(QDate(2026, 12, 13), QTime(14, 35, 7)),
                                     8,
                                     "/home/user/journal/record-20261213-143000-42.txt",
                                     2,
                                     "/home/user/journal/record-20261213-143000-42.left-out.txt",
                                     {}};
    QtDialogs dialogs;
    QString text;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        // The text and the informative text are joined, so a detail passes the checks in either
        // part of the box.
        text = box->text() + '\n' + box->informativeText();
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // Buttons are found by their shown text, as the rows name them; the Esc row returns above
        // before any button is clicked.
        for (QAbstractButton *shown : box->buttons()) {
            if (shown->text() == button)
                shown->click();
        }
    });
    QCOMPARE(dialogs.askRestore(record), answer);
    for (const char *told : {"8 rows", "2026", "14:35:07", "record-20261213-143000-42.txt",
                             "2 damaged lines", "record-20261213-143000-42.left-out.txt"})
        QVERIFY2(text.contains(told), qPrintable(text));

    // Deleting it takes one more word, and No is the default.
    for (const bool sure : {true, false}) {
        // Discarding asks a second question whose default is No, so Return alone keeps the record.
        // Only Yes makes confirmDiscard return true.
        whenModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()),
                     box->button(QMessageBox::No));
            text = box->text();
            box->button(sure ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        QCOMPARE(dialogs.confirmDiscard(record), sure);
        QVERIFY2(text.contains("8 rows"), qPrintable(text));
    }
}

void TestQtDialogs::message()
{
    QtDialogs dialogs;
    QString shownText;
    QString shownTitle;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        shownText = box->text();
        shownTitle = box->windowTitle();
        // The box shows no icon, only an OK button, and plain text, so "<2>" appears as written
        // rather than being read as markup.
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        box->button(QMessageBox::Ok)->click();
    });
    // Each "\n\r" pair comes out as a single "\n", so the text shows as two lines ending in a
    // newline. The second argument becomes the window title unchanged.
    dialogs.showMessage("MajorVer=1\n\rMinorVer=<2>\n\r", "This Software Title=Pavlune");
    QCOMPARE(shownText, QStringLiteral("MajorVer=1\nMinorVer=<2>\n"));
    QCOMPARE(shownTitle, QStringLiteral("This Software Title=Pavlune"));
}

void TestQtDialogs::closeQuestion_data()
{
    using Work = Dialogs::UnsavedWork;
    using Answer = Dialogs::UnsavedAnswer;
    QTest::addColumn<Work>("work");
    // A zero here means the test presses Escape instead of clicking a button, and the rows expect
    // that to give Cancel.
    QTest::addColumn<int>("button"); // a QMessageBox::StandardButton, or 0 for Esc
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("asks");
    // Closing and clearing the record ask the same three-way question with different wording.
    // Unsaved help text is a separate kind of work with its own text.
    QTest::newRow("close, Save") << Work::RecordBeforeClose << int(QMessageBox::Save)
                                 << Answer::Save << "save the record before closing";
    QTest::newRow("close, Discard") << Work::RecordBeforeClose << int(QMessageBox::Discard)
                                    << Answer::Discard << "save the record before closing";
    QTest::newRow("close, Cancel") << Work::RecordBeforeClose << int(QMessageBox::Cancel)
                                   << Answer::Cancel << "save the record before closing";
    QTest::newRow("close, Esc") << Work::RecordBeforeClose << 0 << Answer::Cancel
                                << "save the record before closing";
    QTest::newRow("clear, Discard") << Work::RecordBeforeClear << int(QMessageBox::Discard)
                                    << Answer::Discard << "save the record before clearing";
    QTest::newRow("clear, Esc") << Work::RecordBeforeClear << 0 << Answer::Cancel
                                << "save the record before clearing";
    QTest::newRow("help, Save") << Work::HelpBeforeClose << int(QMessageBox::Save) << Answer::Save
                                << "help text has edits";
}

void TestQtDialogs::closeQuestion()
{
    QFETCH(Dialogs::UnsavedWork, work);
    QFETCH(int, button);
    QFETCH(Dialogs::UnsavedAnswer, answer);
    QFETCH(QString, asks);
    QtDialogs dialogs;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        // The wording is checked before answering, because the answer alone does not show which
        // kind of work the box asked about.
        QVERIFY2(box->text().contains(asks), qPrintable(box->text()));
        if (button)
            box->button(QMessageBox::StandardButton(button))->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    // askAboutUnsaved turns the button pressed into an UnsavedAnswer. Escape counts as Cancel both
    // before closing and before clearing.
    QCOMPARE(dialogs.askAboutUnsaved(work), answer);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
