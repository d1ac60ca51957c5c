#include "files/journal.h"
#include "windows/programstart.h"
#include "windows/roradevavez.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const auto app = pavlune::startApplication(argc, argv);
    // Unsaved rows are kept in the user's data folder, safe from a crash.
    pavlune::RoradeVavez window(nullptr, nullptr, pavlune::defaultJournalFolder());
    // Closing the main window ends the program, whatever windows remain.
    QObject::connect(&window, &pavlune::RoradeVavez::closed, app.get(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    return app->exec();
}
