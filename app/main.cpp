#include "windows/programstart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const auto app = pavlune::startApplication(argc, argv);
    pavlune::Program program;
    // Closing the main window ends the program, whatever windows remain.
    QObject::connect(&program.window, &pavlune::RoradeVavez::closed, app.get(),
                     &QCoreApplication::quit, Qt::QueuedConnection);
    program.window.show();
    return app->exec();
}
