#include "files/journal.h"
#include "files/session.h"
#include "files/timeform.h"
#include "recording/clock.h"
#include "windows/programstart.h"
#include "windows/qtdialogs.h"
#include "windows/roradevavez.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

int main(int argc, char *argv[])
{
    const auto app = pavlune::startApplication(argc, argv);
    pavlune::SystemClock clock;
    pavlune::QtDialogs dialogs;
    // Unsaved rows are kept in the user's data folder, safe from a crash.
    pavlune::Session session(clock, pavlune::timeFormFor(QLocale::system()), dialogs,
                             pavlune::defaultJournalFolder());
    // The program folder is the working directory the program starts in.
    pavlune::RoradeVavez window(session, dialogs, QDir::currentPath());
    dialogs.setParentWindow(&window);
    // Closing the main window ends the program, whatever windows remain.
    QObject::connect(&window, &pavlune::RoradeVavez::closed, app.get(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    return app->exec();
}
