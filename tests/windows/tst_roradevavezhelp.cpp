// SPDX-License-Identifier: MIT
#include "common/fakeclock.h"
#include "support/modal.h"

#include "common/scripteddialogs.h"
#include "common/scripteddialogsfactory.h"
#include "recording/timetexts.h"
#include "windows/activationtracker.h"
#include "windows/paintedtext.h"
#include "windows/qtdialogs.h"
#include "windows/roradevavezhelp.h"
#include "windows/roradevavezhelpedit.h"
#include "windows/twips.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using pavlune::RoradeVavezHelp;
using pavlune::RoradeVavezHelpEdit;

namespace {

// Reads the whole file. A file that cannot be opened yields an empty array, so a missing file and
// an empty file compare the same here.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only if the file opens and every byte is written. A short write counts as a failure, so
// a QVERIFY on it catches a partly written help file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file of exactly the size given: a short line, then one long line.
QByteArray fileOfSize(qsizetype size)
{
    // The overhead is 9 bytes: 7 for "first\r\n" and 2 for the closing CR LF. For example, size
    // 65000 gives 64991 'x' characters, so the file is exactly 65000 bytes. Callers pass sizes of
    // at least 9.
    return "first\r\n" + QByteArray(size - 9, 'x') + "\r\n";
}

QPlainTextEdit *textDisplay(QWidget *editor)
{
    // Finds the editor's text box by object name. The result is null if no child has that name.
    return editor->findChild<QPlainTextEdit *>(QStringLiteral("TextDisplay"));
}

QPushButton *cmdSave(QWidget *editor)
{
    return editor->findChild<QPushButton *>(QStringLiteral("cmdSave"));
}

// Clicks into the text box and types at its end; "\n" is the Return key.
void typeAtEnd(QWidget *editor, const QString &keys)
{
    // Ctrl+End puts the caret after the last character, wherever the click landed. Each piece
    // after the first is preceded by a Return. For example, "\nsecond" splits into "" and
    // "second": one Return, then "second". A trailing "\n" leaves an empty last piece, so it types
    // only the Return.
    QPlainTextEdit *text = textDisplay(editor);
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    const QStringList lines = keys.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, lines[i]);
    }
}

// The help windows beside a stand-in for the main window, with the help file
// in a folder of its own.
struct HelpFixture
{
    // Members are built in declaration order, so dir must come before path, which is taken from it
    // in the constructor. Likewise clock comes before timeTexts and dialogs before
    // scriptedDialogs. The temporary folder and everything in it go away with the fixture.
    QTemporaryDir dir;
    QString path;
    // savedCaption's "02:35 PM" is this time shown to the minute on a twelve-hour clock.
    FakeClock clock; // 14:35:07
    pavlune::TimeTexts timeTexts{clock};
    ScriptedDialogs dialogs;
    ScriptedDialogsFactory scriptedDialogs{dialogs};
    pavlune::QtDialogsFactory qtDialogs;
    pavlune::ActivationTracker tracker;
    QWidget mainWindow;
    // Declared last, so it is destroyed first, while the tracker, dialogs and time texts it was
    // given still exist.
    std::unique_ptr<RoradeVavezHelp> viewer;

    // Counted by the tracker's callback each time the main window is activated. Tests compare it
    // before and after to prove the main window was not activated in between.
    int mainActivations = 0;

    // With Qt's dialogs, the help windows ask through Qt's own message boxes.
    explicit HelpFixture(const QString &fileName = QStringLiteral("PavluneHelp.txt"),
                         bool withQtDialogs = false)
        : path(dir.filePath(fileName))
    {
        mainWindow.setWindowTitle(QStringLiteral("Pavlune"));
        tracker.track(&mainWindow, [this] { ++mainActivations; });
        // The conditional needs both branches to have one type, so the scripted factory is cast to
        // the common DialogsFactory reference. Only the chosen factory is passed on.
        viewer = std::make_unique<RoradeVavezHelp>(
            tracker,
            withQtDialogs ? static_cast<pavlune::DialogsFactory &>(qtDialogs) : scriptedDialogs,
            timeTexts, path);
    }

    bool writeHelp(const QByteArray &bytes) const { return writeFile(path, bytes); }

    // Shows the main window, then the viewer as the main window's "Help" does.
    bool openViewer()
    {
        // The main window must be active first, so that the viewer's activation comes from it as
        // it would in the program.
        mainWindow.show();
        if (!QTest::qWaitForWindowActive(&mainWindow))
            return false;
        // Tests that only need it shown still go through showAndActivate, because activation is
        // what loads the file.
        viewer->showAndActivate();
        return QTest::qWaitForWindowActive(viewer.get());
    }

    // Clicks "Edit Help" in the viewer; returns the editor once it is active.
    RoradeVavezHelpEdit *openEditor()
    {
        // The click must reach the label itself. editor() can still be null if no editor was made,
        // and a null is returned both then and when the editor never becomes active.
        QTest::mouseClick(editHelp(), Qt::LeftButton);
        RoradeVavezHelpEdit *editor = viewer->editor();
        return editor && QTest::qWaitForWindowActive(editor) ? editor : nullptr;
    }

    // The user clicks into another of the program's windows.
    static bool moveTo(QWidget *window)
    {
        // Activation is what makes the help windows reload, so tests move away and back to trigger
        // it. The wait makes the reload finish before the caller checks anything.
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    // Both controls are found by object name. A renamed control makes these return null and the
    // tests fail on a null pointer.
    QListView *lstHelp() const { return viewer->findChild<QListView *>(QStringLiteral("lstHelp")); }
    QLabel *editHelp() const { return viewer->findChild<QLabel *>(QStringLiteral("EditHelp")); }

    // The lines the viewer holds, whole, as screen readers are told them (the
    // list paints only the start of a long line).
    QStringList shownLines() const
    {
        // Reads AccessibleTextRole, not the display role, because the display role holds only the
        // painted start of a long line.
        const QAbstractItemModel *model = lstHelp()->model();
        QStringList lines;
        for (int row = 0; row < model->rowCount(); ++row)
            lines << model->index(row, 0).data(Qt::AccessibleTextRole).toString();
        return lines;
    }

    // Two spaces between "Help Edit" and the path in the loaded caption. The saved caption has one
    // space and adds the time of the save.
    QString loadedCaption() const { return QStringLiteral("Help Edit  ") + path; }
    QString savedCaption() const
    {
        return QStringLiteral("Help Edit ") + path + QStringLiteral(" - Saved 02:35 PM");
    }
};

} // namespace

// Each slot with a _data partner runs once per row that its _data function adds, and the row name
// appears in failure output.
class TestRoradeVavezHelp : public QObject
{
    Q_OBJECT

private slots:
    // Viewer
    void viewerListsTheLinesOfTheFile_data();
    void viewerListsTheLinesOfTheFile();
    void viewerSizeLimit_data();
    void viewerSizeLimit();
    void viewerReloadsOnEveryActivation_data();
    void viewerReloadsOnEveryActivation();
    void viewerScrollsToTheEndOfLongLines();
    void controlsKeepTheirPlacesWhenResized();

    // Editor
    void editorOpensWithTheFileAndSaveFocused();
    void editorSaves_data();
    void editorSaves();
    void messageStandsOverTheEditor();
    void messageStandsOverTheViewer();
    void tabGoesOnToSave();
    void screenReadersSeeTheLines_data();
    void screenReadersSeeTheLines();
    void everyLineBreakIsWrittenAsCrLf();
    void savedTextShowsInViewerWithTrailingEmptyLine();
    void savingUnchangedTextKeepsTheBytes_data();
    void savingUnchangedTextKeepsTheBytes();
    void editorSizeLimit_data();
    void editorSizeLimit();
    void textOverLimitIsSavedThenRefused();
    void refusedFileIsNotOverwrittenBySave();
    void unsavedEditsSurviveActivation_data();
    void unsavedEditsSurviveActivation();
    void editHelpOpensOneEditor();

    // Missing and unusable files
    void missingHelpFile_data();
    void missingHelpFile();
    void folderInPlaceOfHelpFile();
    void closingAndDestroyingWindowsIsClean();
};

// Covers line endings, encodings and the empty file. A final line end adds no empty line, but a
// blank line before it does.
void TestRoradeVavezHelp::viewerListsTheLinesOfTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("lines ended by CR LF") << QByteArray("Pavlune\r\n\r\nKeys A to Z\r\n")
                                          << QStringList{"Pavlune", "", "Keys A to Z"};
    QTest::newRow("last line without its end")
        << QByteArray("one\r\ntwo") << QStringList{"one", "two"};
    QTest::newRow("trailing empty line") << QByteArray("one\r\n\r\n") << QStringList{"one", ""};
    QTest::newRow("lone CR and lone LF") << QByteArray("a\rb\nc") << QStringList{"a", "b", "c"};
    QTest::newRow("tabs kept") << QByteArray("A\tStart\r\n") << QStringList{"A\tStart"};
    // These bytes are not valid UTF-8, so the viewer must fall back to Windows-1252 to produce the
    // accented letter and curly quotes. The UTF-8 row beside it must not be read that way.
    QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x93quoted\x94\r\n")
                                  << QStringList{QString::fromUtf8("café “quoted”")};
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\r\n")
                           << QStringList{QString::fromUtf8("café")};
    QTest::newRow("empty file") << QByteArray("") << QStringList{};
}

void TestRoradeVavezHelp::viewerListsTheLinesOfTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);

    // Each row gets a fresh fixture and a fresh temporary folder, so rows do not share files or
    // windows.
    HelpFixture help;
    QVERIFY(help.writeHelp(bytes));
    QVERIFY(help.openViewer());
    QCOMPARE(help.viewer->windowTitle(), "Pavlune Help");
    QCOMPARE(help.shownLines(), lines);
    // A readable file must raise no message at all.
    QCOMPARE(help.dialogs.messages, QStringList{});
}

void TestRoradeVavezHelp::viewerSizeLimit_data()
{
    // qint64, so that the gigabyte row fits.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("shown");
    QTest::newRow("65000 bytes are shown") << qint64(65000) << true;
    QTest::newRow("65001 bytes are refused") << qint64(65001) << false;
    // Sparse, so that it takes no room on the disk; were it read, it would
    // take a gigabyte of memory.
    QTest::newRow("a gigabyte is refused unread") << (qint64(1) << 30) << false;
}

// The viewer takes no larger a file than the editor: a larger one is refused
// before it is read, and the list keeps what it showed.
void TestRoradeVavezHelp::viewerSizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, shown);

    HelpFixture help;
    // Shows a small file first, so that a refused file can be seen to leave the list as it was.
    QVERIFY(help.writeHelp("before\r\n"));
    QVERIFY(help.openViewer());
    QCOMPARE(help.shownLines(), QStringList{"before"});

    // Leaving the viewer first makes the return to it an activation, which is what reloads.
    QVERIFY(help.moveTo(&help.mainWindow));
    // Files under 1 MiB are written byte by byte. Larger ones are only resized, which extends the
    // file without writing its contents.
    if (size < (qint64(1) << 20)) {
        QVERIFY(help.writeHelp(fileOfSize(size)));
    } else {
        QFile file(help.path);
        QVERIFY(file.resize(size));
    }
    // Guards the row itself: the limit test only means something if the file is exactly this size.
    QCOMPARE(QFileInfo(help.path).size(), size);
    QVERIFY(help.moveTo(help.viewer.get()));
    if (shown) {
        QCOMPARE(help.dialogs.messages, QStringList{});
        // For 65000 bytes the long line is 64991 'x' characters, the size less the 9 bytes of
        // "first", line ends and all.
        QCOMPARE(help.shownLines(), (QStringList{"first", QString(size - 9, 'x')}));
    } else {
        QCOMPARE(help.dialogs.messages, QStringList{"The file is too large to open."});
        // The refusal is titled with the main window's title, set in the fixture.
        QCOMPARE(help.dialogs.titles, QStringList{"Pavlune"});
        QCOMPARE(help.shownLines(), QStringList{"before"});
    }
}

void TestRoradeVavezHelp::viewerReloadsOnEveryActivation_data()
{
    QTest::addColumn<bool>("byHelpCommand");
    QTest::newRow("click into the viewer") << false;
    QTest::newRow("Help command while the viewer is open") << true;
}

void TestRoradeVavezHelp::viewerReloadsOnEveryActivation()
{
    QFETCH(bool, byHelpCommand);

    HelpFixture help;
    QVERIFY(help.writeHelp("old\r\n"));
    QVERIFY(help.openViewer());
    QCOMPARE(help.shownLines(), QStringList{"old"});

    // The viewer reloads only on activation. While it is inactive, a change to the file leaves the
    // old lines showing.
    QVERIFY(help.moveTo(&help.mainWindow));
    QVERIFY(help.writeHelp("new\r\nlines\r\n"));
    QCOMPARE(help.shownLines(), QStringList{"old"});

    if (byHelpCommand) {
        // showAndActivate on a viewer that is already open must reload too, not just raise the
        // window.
        help.viewer->showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(help.viewer.get()));
    } else {
        QVERIFY(help.moveTo(help.viewer.get()));
    }
    QCOMPARE(help.shownLines(), (QStringList{"new", "lines"}));
}

void TestRoradeVavezHelp::viewerScrollsToTheEndOfLongLines()
{
    HelpFixture help;
    // A 400-character line among short ones is wide enough to need horizontal scrolling.
    QVERIFY(help.writeHelp("short\r\nshort\r\n" + QByteArray(400, 'w') + "\r\nshort\r\n"));
    QVERIFY(help.openViewer());
    // QTRY because the scroll range is updated once layout catches up with the new model.
    QTRY_VERIFY(help.lstHelp()->horizontalScrollBar()->maximum() > 0);

    QVERIFY(help.moveTo(&help.mainWindow));
    QVERIFY(help.writeHelp("short\r\n"));
    QVERIFY(help.moveTo(help.viewer.get()));
    // After reloading only short lines, the scroll range must drop to zero rather than keep the
    // old line's width.
    QTRY_COMPARE(help.lstHelp()->horizontalScrollBar()->maximum(), 0);
}

// Controls sit at fixed places given in twips. Resizing either window, smaller or larger, must
// move or stretch none of them.
void TestRoradeVavezHelp::controlsKeepTheirPlacesWhenResized()
{
    HelpFixture help;
    QVERIFY(help.writeHelp("text\r\n"));
    QVERIFY(help.openViewer());
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);

    using pavlune::twipsRect;
    RoradeVavezHelp *viewer = help.viewer.get();
    // Each tuple names a control by object name in its window, with the rectangle it must keep.
    const QList<std::tuple<QWidget *, const char *, QRect>> controls = {
        {viewer, "lstHelp", twipsRect(120, 120, 9375, 4545, viewer)},
        {viewer, "EditHelp", twipsRect(120, 4800, 855, 255, viewer)},
        {editor, "TextDisplay", twipsRect(120, 120, 10215, 4335, editor)},
        {editor, "cmdSave", twipsRect(120, 4560, 1455, 375, editor)},
        {editor, "lblCurrentFile", twipsRect(1800, 4680, 255, 135, editor)},
    };
    // The starting sizes, also in twips, against which the resizes below are made.
    QCOMPARE(viewer->size(), twipsRect(0, 0, 9675, 5160, viewer).size());
    QCOMPARE(editor->size(), twipsRect(0, 0, 10440, 5025, editor).size());

    // 300x200 is smaller than either window starts and 1200x900 is larger, so both shrinking and
    // growing are checked.
    for (const QSize &size : {QSize(300, 200), QSize(1200, 900)}) {
        viewer->resize(size);
        editor->resize(size);
        // QTRY because a resize may take effect only after events are processed.
        QTRY_COMPARE(viewer->size(), size);
        QTRY_COMPARE(editor->size(), size);
        for (const auto &[window, name, rect] : controls) {
            const QWidget *control = window->findChild<QWidget *>(QString::fromLatin1(name));
            QVERIFY2(control, name);
            QCOMPARE(control->geometry(), rect);
        }
    }
}

// The editor shows the file with LF line breaks and without the final line end. Its path sits in a
// hidden label, and Save has the focus.
void TestRoradeVavezHelp::editorOpensWithTheFileAndSaveFocused()
{
    HelpFixture help;
    QVERIFY(help.writeHelp("Pavlune\r\n\r\nKeys A to Z\r\n"));
    QVERIFY(help.openViewer());
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);

    QCOMPARE(editor->windowTitle(), help.loadedCaption());
    QCOMPARE(textDisplay(editor)->toPlainText(), "Pavlune\n\nKeys A to Z");
    const auto *lblCurrentFile = editor->findChild<QLabel *>(QStringLiteral("lblCurrentFile"));
    QCOMPARE(lblCurrentFile->text(), help.path);
    QVERIFY(!lblCurrentFile->isVisible());
    QCOMPARE(QApplication::focusWidget(), cmdSave(editor));
    QCOMPARE(help.dialogs.messages, QStringList{});
}

// Each row is one way of saving. Esc saves both on the button and in the text box.
void TestRoradeVavezHelp::editorSaves_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click on Save") << "click";
    QTest::newRow("Esc with Save focused") << "escape on button";
    QTest::newRow("Esc in the text box") << "escape in text";
    QTest::newRow("Space on the focused Save") << "space";
    QTest::newRow("Enter on the focused Save") << "enter";
}

void TestRoradeVavezHelp::editorSaves()
{
    QFETCH(QString, how);

    HelpFixture help;
    // Lone LF line ends: the save writes every line with CR LF.
    QVERIFY(help.writeHelp("first\nsecond"));
    QVERIFY(help.openViewer());
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);
    QPushButton *save = cmdSave(editor);

    if (how == "click") {
        QTest::mouseClick(save, Qt::LeftButton);
    } else if (how == "escape on button") {
        QTest::keyClick(save, Qt::Key_Escape);
    } else if (how == "escape in text") {
        QTest::mouseClick(textDisplay(editor)->viewport(), Qt::LeftButton);
        QVERIFY(textDisplay(editor)->hasFocus());
        QTest::keyClick(textDisplay(editor), Qt::Key_Escape);
    } else if (how == "space") {
        // The focus widget is Save, which the editor focuses when it opens.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // Every line, the last included, is written with CR LF. The editor's text is not changed by
    // the save.
    QCOMPARE(fileBytes(help.path), "first\r\nsecond\r\n");
    QCOMPARE(editor->windowTitle(), help.savedCaption());
    QCOMPARE(textDisplay(editor)->toPlainText(), "first\nsecond");
    QCOMPARE(help.dialogs.messages, QStringList{});
}

void TestRoradeVavezHelp::messageStandsOverTheEditor()
{
    // The real Qt message boxes are used, so the box's parent window can be checked.
    HelpFixture help(QStringLiteral("PavluneHelp.txt"), true);
    QVERIFY(help.writeHelp("fits\r\n"));
    QVERIFY(help.openViewer());
    // The file outgrows the limit while the viewer is open and before the editor exists, so the
    // editor's first load is refused.
    QVERIFY(help.writeHelp(fileOfSize(65001)));
    // Taken before the click, so that any activation of the main window while the box is up would
    // show.
    const int mainActivations = help.mainActivations;
    // Null if the box's parent is destroyed before it is read.
    QPointer<QWidget> over;
    QString text;
    // Registers a handler for the next modal window: it records the box's parent and text, then
    // dismisses it with Ok, so the modal loop ends.
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        over = box->parentWidget();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // Clicking Edit Help makes the editor, which loads the file and shows the refusal.
    QTest::mouseClick(help.editHelp(), Qt::LeftButton);
    // QTRY, since the box comes up and is answered inside the event loop.
    QTRY_COMPARE(text, QStringLiteral("The file is too large to open."));
    RoradeVavezHelpEdit *editor = help.viewer->editor();
    // Over the editor, so that its closing goes back there (the window
    // manager activates the window a box belongs to) and reloads nothing.
    QCOMPARE(over.data(), editor);
    // The main window was never activated while the box was up and after it closed.
    QCOMPARE(help.mainActivations, mainActivations);
    QCOMPARE(editor->windowTitle(), help.loadedCaption());
}

void TestRoradeVavezHelp::messageStandsOverTheViewer()
{
    HelpFixture help(QStringLiteral("PavluneHelp.txt"), true);
    QVERIFY(help.writeHelp("fits\r\n"));
    QVERIFY(help.openViewer());
    // Leaving the viewer, so that activating it below reloads and meets the oversized file.
    QVERIFY(help.moveTo(&help.mainWindow));
    QVERIFY(help.writeHelp(fileOfSize(65001)));
    QPointer<QWidget> over;
    QString text;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        over = box->parentWidget();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // No wait here; the QTRY below waits until the handler has answered the box.
    help.viewer->activateWindow();
    QTRY_COMPARE(text, QStringLiteral("The file is too large to open."));
    QCOMPARE(over.data(), help.viewer.get());
    // After the refusal the viewer still shows what it loaded before.
    QCOMPARE(help.shownLines(), QStringList{"fits"});
}

// Tab in the text box moves focus back to Save instead of typing a tab, so the text and its
// unsaved state are unchanged.
void TestRoradeVavezHelp::tabGoesOnToSave()
{
    HelpFixture help;
    QVERIFY(help.writeHelp("text\r\n"));
    QVERIFY(help.openViewer());
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);
    QCOMPARE(QApplication::focusWidget(), cmdSave(editor));
    QTest::keyClick(cmdSave(editor), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), textDisplay(editor));
    QTest::keyClick(textDisplay(editor), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), cmdSave(editor));
    QCOMPARE(textDisplay(editor)->toPlainText(), "text");
    QVERIFY(!editor->hasUnsavedEdits());
}

// "painted" holds what the list's display role gives for each row, beside the whole lines screen
// readers are told.
void TestRoradeVavezHelp::screenReadersSeeTheLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("painted");
    const QStringList lines{"Pavlune", "", "Keys A to Z"};
    QTest::newRow("short lines") << QByteArray("Pavlune\r\n\r\nKeys A to Z\r\n") << lines << lines;
    // Two bytes a character, so that the start is cut from UTF-8.
    const QString longLine(30'000, QChar(0xE9));
    // The painted form is kPaintedLength - 1 of the characters followed by an ellipsis (U+2026),
    // while the accessible name keeps all 30000.
    QTest::newRow("a line longer than the list paints")
        << longLine.toUtf8() + "\r\nend\r\n"
        << QStringList{longLine, "end"}
        << QStringList{QString(pavlune::kPaintedLength - 1, QChar(0xE9)) + QChar(0x2026), "end"};
}

// Screen readers hear every line whole; the list paints a long one's start.
void TestRoradeVavezHelp::screenReadersSeeTheLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, painted);
    HelpFixture help;
    QVERIFY(help.writeHelp(bytes));
    QVERIFY(help.openViewer());
    // The list's accessibility interface must report the List role and one child per line.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(help.lstHelp());
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), lines.size());
    for (int line = 0; line < lines.size(); ++line) {
        QAccessibleInterface *item = list->child(line);
        QVERIFY(item);
        QCOMPARE(item->text(QAccessible::Name), lines[line]);
        // The display role is the painted text, which differs from the accessible name only for
        // lines too long to paint.
        QCOMPARE(help.lstHelp()->model()->index(line, 0).data().toString(), painted[line]);
    }
}

// Return, Shift+Return and the final line end must all be saved as CR LF.
void TestRoradeVavezHelp::everyLineBreakIsWrittenAsCrLf()
{
    HelpFixture help;
    QVERIFY(help.writeHelp("first\r\n"));
    QVERIFY(help.openViewer());
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);
    // The leading "\n" types a Return after "first" before "second".
    typeAtEnd(editor, "\nsecond");
    // Shift+Enter breaks the line within its paragraph.
    QTest::keyClick(textDisplay(editor), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(textDisplay(editor), "third");
    // Typing marks unsaved edits, and a successful save clears them.
    QVERIFY(editor->hasUnsavedEdits());
    QTest::mouseClick(cmdSave(editor), Qt::LeftButton);
    QCOMPARE(fileBytes(help.path), "first\r\nsecond\r\nthird\r\n");
    QVERIFY(!editor->hasUnsavedEdits());
}

// A text ending in a line break saves an empty last line. The viewer shows that line, and the
// editor's reload shows it as a trailing LF.
void TestRoradeVavezHelp::savedTextShowsInViewerWithTrailingEmptyLine()
{
    HelpFixture help;
    QVERIFY(help.writeHelp("Line one\r\nLine two\r\n"));
    QVERIFY(help.openViewer());
    QCOMPARE(help.shownLines(), (QStringList{"Line one", "Line two"}));
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);

    // Ends with a line break: saved as an empty last line.
    typeAtEnd(editor, QStringLiteral("\nLine three\n"));
    QTest::mouseClick(cmdSave(editor), Qt::LeftButton);
    // The typed trailing Return becomes an empty last line, so the file ends in two CR LFs.
    QCOMPARE(fileBytes(help.path), "Line one\r\nLine two\r\nLine three\r\n\r\n");
    QCOMPARE(editor->windowTitle(), help.savedCaption());

    QVERIFY(help.moveTo(help.viewer.get()));
    // Activating the viewer reloads the saved file, its empty fourth line included.
    QCOMPARE(help.shownLines(), (QStringList{"Line one", "Line two", "Line three", ""}));

    QVERIFY(help.moveTo(editor));
    // Activation reloads the saved file and puts back the loaded caption in place of the saved
    // one.
    QCOMPARE(editor->windowTitle(), help.loadedCaption());
    // Only the file's final CR LF is dropped when loading, so the empty last line remains as a
    // trailing LF.
    QCOMPARE(textDisplay(editor)->toPlainText(), "Line one\nLine two\nLine three\n");
}

void TestRoradeVavezHelp::savingUnchangedTextKeepsTheBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // QFINDTESTDATA looks relative to the test's source and gives an empty string if the file is
    // not found.
    const QString delivered = QFINDTESTDATA("../../program/PavluneHelp.txt");
    QVERIFY(!delivered.isEmpty());
    QTest::newRow("delivered help file") << fileBytes(delivered);
    // The literal is split after \xa0 so that "b" is not read as part of the hex escape.
    QTest::newRow("non-breaking space and tab") << QByteArray("a\xc2\xa0"
                                                              "b\tc\r\n");
    QTest::newRow("empty lines") << QByteArray("\r\na\r\n\r\n\r\nb\r\n\r\n");
    QTest::newRow("one empty line") << QByteArray("\r\n");
}

void TestRoradeVavezHelp::savingUnchangedTextKeepsTheBytes()
{
    QFETCH(QByteArray, bytes);

    HelpFixture help;
    // Makes sure the delivered file was actually read, since fileBytes gives an empty array when
    // it cannot open the file.
    QVERIFY(!bytes.isEmpty());
    QVERIFY(help.writeHelp(bytes));
    QVERIFY(help.openViewer());
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);
    QCOMPARE(help.dialogs.messages, QStringList{});

    // Saving with no edits must write back exactly the bytes that were loaded.
    QTest::keyClick(cmdSave(editor), Qt::Key_Space);
    QCOMPARE(editor->windowTitle(), help.savedCaption());
    QCOMPARE(fileBytes(help.path), bytes);
}

void TestRoradeVavezHelp::editorSizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("opens");
    // 65000 bytes is the largest file that opens; one byte more is refused.
    QTest::newRow("65000 bytes open") << 65000 << true;
    QTest::newRow("65001 bytes are refused") << 65001 << false;
}

void TestRoradeVavezHelp::editorSizeLimit()
{
    QFETCH(int, size);
    QFETCH(bool, opens);

    HelpFixture help;
    QVERIFY(help.writeHelp("before\r\n"));
    QVERIFY(help.openViewer());
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);
    QCOMPARE(textDisplay(editor)->toPlainText(), "before");

    const QByteArray bytes = fileOfSize(size);
    // Checks fileOfSize itself, so that the boundary is really at 65000 and 65001.
    QCOMPARE(bytes.size(), size);
    QVERIFY(help.writeHelp(bytes));
    // The viewer is visited first, so that coming back to the editor is an activation.
    QVERIFY(help.moveTo(help.viewer.get()));
    // An accepted file shows its 2 lines; a refused one leaves the single line "before".
    QCOMPARE(help.shownLines().size(), opens ? 2 : 1);
    help.dialogs.messages.clear(); // the viewer's own, told above
    help.dialogs.titles.clear();
    // Activating the editor reloads the file into it, or refuses it.
    QVERIFY(help.moveTo(editor));

    QCOMPARE(editor->windowTitle(), help.loadedCaption());
    if (opens) {
        QCOMPARE(help.dialogs.messages, QStringList{});
        QCOMPARE(textDisplay(editor)->toPlainText(),
                 QString::fromLatin1(bytes.chopped(2)).replace("\r\n", "\n"));
    } else {
        QCOMPARE(help.dialogs.messages, QStringList{"The file is too large to open."});
        QCOMPARE(help.dialogs.titles, QStringList{"Pavlune"});
        QCOMPARE(textDisplay(editor)->toPlainText(), "before");
    }
}

// The size limit applies to loading only: 70000 characters save without complaint, after which
// neither window will load the file.
void TestRoradeVavezHelp::textOverLimitIsSavedThenRefused()
{
    HelpFixture help;
    QVERIFY(help.writeHelp("short\r\n"));
    QVERIFY(help.openViewer());
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);

    // 70000 characters, over the 65000-byte limit once saved.
    const QString longText = QString(70000, 'z');
    QGuiApplication::clipboard()->setText(longText);
    QPlainTextEdit *text = textDisplay(editor);
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    // Ctrl+A selects everything, so the paste replaces the text rather than adding to it.
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(cmdSave(editor), Qt::LeftButton);
    QCOMPARE(help.dialogs.messages, QStringList{});
    // One byte per 'z' plus the final CR LF: 70002 bytes.
    QCOMPARE(fileBytes(help.path), longText.toLatin1() + "\r\n");
    QCOMPARE(editor->windowTitle(), help.savedCaption());

    // Neither window takes the file in again, and each keeps what it showed.
    QVERIFY(help.moveTo(help.viewer.get()));
    QCOMPARE(help.dialogs.messages, QStringList{"The file is too large to open."});
    QCOMPARE(help.shownLines(), QStringList{"short"});
    QVERIFY(help.moveTo(editor));
    // The editor's refusal is the second message; its text stays the pasted one.
    QCOMPARE(help.dialogs.messages, QStringList(2, "The file is too large to open."));
    QCOMPARE(text->toPlainText(), longText);
}

// A file the editor refused must not be overwritten by a save from it: the save fails with a "Not
// saved" message naming the path and leaves the file as it was.
void TestRoradeVavezHelp::refusedFileIsNotOverwrittenBySave()
{
    HelpFixture help;
    QVERIFY(help.writeHelp("small\r\n"));
    QVERIFY(help.openViewer());
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);

    // 70000 bytes, over the limit for both windows.
    const QByteArray large = fileOfSize(70000);
    QVERIFY(help.writeHelp(large));
    QVERIFY(help.moveTo(help.viewer.get()));
    QVERIFY(help.moveTo(editor));
    // One refusal each from the viewer and the editor; cleared so the save's message can be
    // counted alone.
    QCOMPARE(help.dialogs.messages, QStringList(2, "The file is too large to open."));
    help.dialogs.messages.clear();

    typeAtEnd(editor, QStringLiteral(" and more"));
    QTest::mouseClick(cmdSave(editor), Qt::LeftButton);
    QCOMPARE(fileBytes(help.path), large);
    QCOMPARE(help.dialogs.messages.size(), 1);
    QVERIFY2(help.dialogs.messages[0].startsWith("Not saved") &&
                 help.dialogs.messages[0].contains(help.path),
             qPrintable(help.dialogs.messages[0]));
    // A failed save keeps the loaded caption and the edited text.
    QCOMPARE(editor->windowTitle(), help.loadedCaption());
    QCOMPARE(textDisplay(editor)->toPlainText(), "small and more");

    // Once the file fits again, the editor takes it and saves again.
    QVERIFY(help.writeHelp("fits\r\n"));
    // Undoing the typing leaves the editor with no edits of its own, so the activations below load
    // the file that fits now.
    textDisplay(editor)->document()->undo();
    QVERIFY(help.moveTo(help.viewer.get()));
    QVERIFY(help.moveTo(editor));
    QCOMPARE(textDisplay(editor)->toPlainText(), "fits");
    // Esc in the text box saves, and the saved caption shows that it succeeded this time.
    QTest::keyClick(textDisplay(editor), Qt::Key_Escape);
    QCOMPARE(editor->windowTitle(), help.savedCaption());
}

void TestRoradeVavezHelp::unsavedEditsSurviveActivation_data()
{
    // The editor is reached again either by clicking into it or by Edit Help in the viewer.
    QTest::addColumn<bool>("byEditHelp");
    QTest::newRow("click into the editor") << false;
    QTest::newRow("Edit Help while the editor is open") << true;
}

void TestRoradeVavezHelp::unsavedEditsSurviveActivation()
{
    QFETCH(bool, byEditHelp);
    HelpFixture help;
    // Goes to the viewer first, so returning to the editor is an activation. Edit Help must bring
    // back the same editor, not a new one.
    const auto comeBack = [&](RoradeVavezHelpEdit *editor) {
        QVERIFY(help.moveTo(help.viewer.get()));
        if (byEditHelp)
            QCOMPARE(help.openEditor(), editor);
        else
            QVERIFY(help.moveTo(editor));
    };

    QVERIFY(help.writeHelp("saved\r\n"));
    QVERIFY(help.openViewer());
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);

    // These edits stay unsaved through the visit below.
    typeAtEnd(editor, QStringLiteral(" edited"));
    // A save before the visit, so that the caption has something to go back from.
    editor->setWindowTitle(QStringLiteral("Help Edit elsewhere"));
    comeBack(editor);
    QCOMPARE(textDisplay(editor)->toPlainText(), "saved edited");
    // Nothing is written to the file on activation while there are unsaved edits.
    QCOMPARE(fileBytes(help.path), "saved\r\n");
    // Every activation sets the caption, also when the edits stay.
    QCOMPARE(editor->windowTitle(), help.loadedCaption());

    // Once saved, the next activation reloads the file again.
    QTest::keyClick(textDisplay(editor), Qt::Key_Escape);
    // The edits and a final CR LF are now in the file, so the editor holds no unsaved edits.
    QCOMPARE(fileBytes(help.path), "saved edited\r\n");
    QVERIFY(help.writeHelp("changed elsewhere\r\n"));
    comeBack(editor);
    // Without unsaved edits, the activation takes the file as it was changed outside.
    QCOMPARE(textDisplay(editor)->toPlainText(), "changed elsewhere");
    QCOMPARE(editor->windowTitle(), help.loadedCaption());
}

// The viewer makes its editor only on the first Edit Help, and reuses that same window after it is
// closed.
void TestRoradeVavezHelp::editHelpOpensOneEditor()
{
    HelpFixture help;
    QVERIFY(help.writeHelp("text\r\n"));
    QVERIFY(help.openViewer());
    QCOMPARE(help.viewer->editor(), nullptr);
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), help.loadedCaption());

    // Closing only hides the editor; the viewer's editor() still returns the same object.
    editor->close();
    QVERIFY(help.moveTo(help.viewer.get()));
    QCOMPARE(help.openEditor(), editor);
    QVERIFY(editor->isVisible());
}

// A missing file in an existing folder can be created by saving. One in a folder that does not
// exist cannot.
void TestRoradeVavezHelp::missingHelpFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("canSave");
    QTest::newRow("no help file yet") << "PavluneHelp.txt" << true;
    QTest::newRow("no such folder") << "gone/PavluneHelp.txt" << false;
}

void TestRoradeVavezHelp::missingHelpFile()
{
    QFETCH(QString, fileName);
    QFETCH(bool, canSave);

    // The path points into a subfolder that is never created in the "no such folder" row.
    HelpFixture help(fileName);
    QVERIFY(help.openViewer());
    // A missing file is not an error: both windows start empty and say nothing.
    QCOMPARE(help.shownLines(), QStringList{});
    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);
    QCOMPARE(textDisplay(editor)->toPlainText(), QString());
    QCOMPARE(editor->windowTitle(), help.loadedCaption());
    QCOMPARE(help.dialogs.messages, QStringList{});

    typeAtEnd(editor, QStringLiteral("New help"));
    QTest::mouseClick(cmdSave(editor), Qt::LeftButton);
    if (canSave) {
        QCOMPARE(help.dialogs.messages, QStringList{});
        QCOMPARE(fileBytes(help.path), "New help\r\n");
        QCOMPARE(editor->windowTitle(), help.savedCaption());
        QVERIFY(help.moveTo(help.viewer.get()));
        QCOMPARE(help.shownLines(), QStringList{"New help"});
    } else {
        // Saving into the missing folder fails with one message that names the path.
        QCOMPARE(help.dialogs.messages.size(), 1);
        QVERIFY2(help.dialogs.messages[0].contains(help.path),
                 qPrintable(help.dialogs.messages[0]));
        QCOMPARE(editor->windowTitle(), help.loadedCaption());
        // The text not saved stays for another try.
        QVERIFY(help.moveTo(help.viewer.get()));
        // The failed save leaves unsaved text, so the activation does not replace it.
        QVERIFY(help.moveTo(editor));
        QCOMPARE(textDisplay(editor)->toPlainText(), "New help");
    }
}

// A folder at the help file's path: the viewer lists a single line naming the path, and the editor
// reports it in a message instead.
void TestRoradeVavezHelp::folderInPlaceOfHelpFile()
{
    HelpFixture help;
    // mkpath makes a folder where the help file would be.
    QVERIFY(QDir().mkpath(help.path));
    QVERIFY(help.openViewer());
    const QStringList lines = help.shownLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(help.path), qPrintable(lines[0]));

    RoradeVavezHelpEdit *editor = help.openEditor();
    QVERIFY(editor);
    QCOMPARE(help.dialogs.messages.size(), 1);
    QVERIFY(help.dialogs.messages[0].contains(help.path));
    QCOMPARE(textDisplay(editor)->toPlainText(), QString());

    // Saving over the folder fails with "Not saved" and leaves the folder in place.
    QTest::mouseClick(cmdSave(editor), Qt::LeftButton);
    QCOMPARE(help.dialogs.messages.size(), 2);
    QVERIFY(help.dialogs.messages[1].startsWith("Not saved"));
    QVERIFY(QFileInfo(help.path).isDir());
}

// Closing the viewer leaves the editor open, while destroying the viewer destroys the editor with
// it. A new viewer can then use the same tracker.
void TestRoradeVavezHelp::closingAndDestroyingWindowsIsClean()
{
    HelpFixture help;
    QVERIFY(help.writeHelp("text\r\n"));
    QVERIFY(help.openViewer());
    // A QPointer, so that the editor's destruction with the viewer can be observed.
    QPointer<RoradeVavezHelpEdit> editor = help.openEditor();
    QVERIFY(editor);

    // The editor is a window of its own: closing the viewer leaves it open.
    QVERIFY(help.viewer->close());
    QVERIFY(editor->isVisible());
    QVERIFY(help.moveTo(&help.mainWindow));

    // The editor goes with the viewer; moving between the windows left goes on.
    help.viewer.reset();
    // Destroying the viewer has also destroyed the editor.
    QVERIFY(editor.isNull());
    // A new viewer is built from the fixture's same tracker, dialogs and time texts.
    help.viewer = std::make_unique<RoradeVavezHelp>(help.tracker, help.scriptedDialogs,
                                                    help.timeTexts, help.path);
    help.viewer->showAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(help.viewer.get()));
    QCOMPARE(help.shownLines(), QStringList{"text"});
    // Moving between the remaining windows still works after the old viewer is gone.
    QVERIFY(help.moveTo(&help.mainWindow));
}

// QTEST_MAIN makes main, which runs every slot of the class. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestRoradeVavezHelp)
#include "tst_roradevavezhelp.moc"
