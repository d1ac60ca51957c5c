#include "windows/programstart.h"

#include <system_error>
#include <thread>

#include "files/timeform.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

#include <fontconfig/fontconfig.h>

namespace pavlune {

namespace {

class FontConfigurationReader final
{
public:
    FontConfigurationReader()
    {
        try {
            m_thread = std::thread([] { FcInit(); });
        } catch (const std::system_error &) {
            // No thread to spare: the toolkit reads the configuration when it needs it.
        }
    }
    ~FontConfigurationReader()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    FontConfigurationReader(const FontConfigurationReader &) = delete;
    FontConfigurationReader &operator=(const FontConfigurationReader &) = delete;

private:
    std::thread m_thread;
};

} // namespace

std::unique_ptr<QApplication> startApplication(int &argc, char **argv)
{
    std::unique_ptr<QApplication> app;
    {
        const FontConfigurationReader fontConfiguration;
        app = std::make_unique<QApplication>(argc, argv);
    }
    return app;
}

Program::Program(const QString &journalFolder)
    : session(clock, timeFormFor(QLocale::system()), dialogs, journalFolder),
      window(session, dialogs, QDir::currentPath())
{
    dialogs.setParentWindow(&window);
}

} // namespace pavlune
