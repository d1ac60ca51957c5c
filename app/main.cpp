// SPDX-License-Identifier: MIT
#include "app/programstart.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    const auto app = pavlune::startApplication(argc, argv);
#if defined(PAVLUNE_DELIVERED_FOLDER)
    // Installed: a menu starts it in the home folder, a shell anywhere, so it
    // keeps its files in a folder of the user's own.
    const pavlune::ProgramFolder folder =
        pavlune::installedProgramFolder(QStringLiteral(PAVLUNE_DELIVERED_FOLDER));
#else
    // Where it was built, or wherever the user put it: the files lie beside it.
    const pavlune::ProgramFolder folder{QDir::currentPath(), {}};
#endif
    pavlune::Program program(folder.path);
    // Closing the main window ends the program, whatever windows remain.
    QObject::connect(&program.window, &pavlune::RoradeVavez::closed, app.get(),
                     &QCoreApplication::quit, Qt::QueuedConnection);
    program.window.show();
    if (!folder.error.isEmpty()) {
        QMetaObject::invokeMethod(
            &program.window, [&] { program.sessionDialogs.message(folder.error); },
            Qt::QueuedConnection);
    }
    return app->exec();
}
