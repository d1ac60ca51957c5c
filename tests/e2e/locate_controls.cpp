// SPDX-License-Identifier: MIT
// Prints where a user clicks the program's controls, for the kill soak
// (tools/kill-soak.py).
//
// Menu entries and controls lie where the fonts of the display put them, so
// they are measured here: a main window, help viewer, help editor and Summary
// window made on the same display, with the same fonts and style as the
// program under test.
// Run it in an empty folder: the windows read their files from there. Each
// output line is "window name x y" (the centre of the control, in the
// coordinates of its top-level window) or "window size width height".

#include "app/programstart.h"
#include "windows/roradevavez.h"
#include "windows/roradevavezhelp.h"
#include "windows/roradevavezhelpedit.h"
#include "windows/summarywindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QTest>

#include <cstdio>

namespace {

void printSize(const char *windowName, const QWidget *window)
{
    std::printf("%s size %d %d\n", windowName, window->width(), window->height());
}

void printCentre(const char *windowName, const QString &name, const QWidget *widget,
                 const QRect &rect)
{
    const QPoint centre = widget->mapTo(widget->window(), rect.center());
    std::printf("%s %s %d %d\n", windowName, qPrintable(name), centre.x(), centre.y());
}

void printWidget(const char *windowName, const QWidget *window, const QString &name)
{
    const auto *widget = window->findChild<QWidget *>(name);
    if (!widget)
        qFatal("no control %s in %s", qPrintable(name), windowName);
    printCentre(windowName, name, widget, widget->rect());
}

} // namespace

int main(int argc, char *argv[])
{
    const auto app = pavlune::startApplication(argc, argv);

    pavlune::Program program(QDir::currentPath(),
                             QString{}); // no journal: it measures, it records nothing
    pavlune::RoradeVavez &main = program.window;
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        qFatal("the main window was not shown");
    printSize("main", &main);
    QMenuBar *menuBar = main.menuBar();
    for (QAction *action : menuBar->actions())
        printCentre("main", action->objectName(), menuBar, menuBar->actionGeometry(action));
    for (int keyIndex = 0; keyIndex < 26; ++keyIndex)
        printWidget("main", &main, QStringLiteral("Action%1").arg(keyIndex));
    for (const char *name : {"chkRecordOff", "chkAutoSaveRecordFileID", "Label5", "lstActions"})
        printWidget("main", &main, QString::fromLatin1(name));

    // The help viewer, as "Help" opens it, and the editor, as "Edit Help" opens it.
    main.findChild<QAction *>(QStringLiteral("mnuHelp"))->trigger();
    pavlune::RoradeVavezHelp *help = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *viewer = qobject_cast<pavlune::RoradeVavezHelp *>(window))
            help = viewer;
    }
    if (!help || !QTest::qWaitForWindowExposed(help))
        qFatal("the help viewer was not shown");
    printSize("help", help);
    printWidget("help", help, QStringLiteral("EditHelp"));
    printWidget("help", help, QStringLiteral("lstHelp"));

    QTest::mouseClick(help->findChild<QWidget *>(QStringLiteral("EditHelp")), Qt::LeftButton);
    QWidget *editor = help->editor();
    if (!editor || !QTest::qWaitForWindowExposed(editor))
        qFatal("the help editor was not shown");
    printSize("editor", editor);
    printWidget("editor", editor, QStringLiteral("TextDisplay"));
    printWidget("editor", editor, QStringLiteral("cmdSave"));

    // The Summary window, as "Summary" opens it.
    main.findChild<QAction *>(QStringLiteral("mnuSummary"))->trigger();
    QWidget *summary = main.summaryWindow();
    if (!summary || !QTest::qWaitForWindowExposed(summary))
        qFatal("the Summary window was not shown");
    printSize("summary", summary);
    printWidget("summary", summary, QStringLiteral("Export"));
    printWidget("summary", summary, QStringLiteral("SavePicture"));

    std::fflush(stdout);
    return 0;
}
