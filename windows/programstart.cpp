#include "windows/programstart.h"

#include <system_error>
#include <thread>

#include "files/aboutfile.h"
#include "files/helpfile.h"
#include "files/programfolder.h"
#include "files/timeform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <utility>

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

struct ProgramOptions
{
    ProgramOptions()
    {
        parser.setApplicationDescription(QStringLiteral(
            "Records the letter keys A to Z with the time of day to the hundredth of a second."));
        // Qt's own options are words after one dash (-platform, -reverse), not letters.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addHelpOption();
        parser.addVersionOption();
    }

    bool isSet(const char *name) const { return parser.isSet(QString::fromLatin1(name)); }

    QCommandLineParser parser;
};

// "--help" and "--version" need no display: they are answered before the
// application connects to one.
void answerInformationOptions(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    ProgramOptions options;
    // Qt's own options are unknown here; they are checked once Qt has taken them.
    (void)options.parser.parse(arguments);
    // "--help-all" lists the options of Qt's platform too, which needs one:
    // it is answered once the application has been made.
    const bool help = options.isSet("help");
    if (!help && !options.isSet("version"))
        return;
    const QCoreApplication core(argc, argv); // names the program in the usage line
    if (help)
        options.parser.showHelp();
    options.parser.showVersion();
}

// What Qt left of the arguments: no option and no file is the program's.
void rejectOtherArguments(const QApplication &app)
{
    ProgramOptions options;
    options.parser.process(app); // an unknown option: reported, and the program ends
    const QStringList extra = options.parser.positionalArguments();
    if (!extra.isEmpty()) {
        // Worded as the parser words an unknown option.
        const QString message = QStringLiteral("%1: Unexpected argument '%2'; Pavlune opens no "
                                               "files from its command line.")
                                    .arg(QCoreApplication::applicationName(), extra.constFirst());
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::exit(EXIT_FAILURE);
    }
}

// The parser ends the program with exit() (--help-all, an unknown option),
// which would leave the application undestroyed and the toolkit's font cache
// unfreed; an exit handler destroys it first.
QApplication *s_applicationBeingChecked = nullptr;

void destroyApplicationBeingChecked()
{
    delete std::exchange(s_applicationBeingChecked, nullptr);
}

} // namespace

std::unique_ptr<QApplication> startApplication(int &argc, char **argv)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(PAVLUNE_VERSION));
    // Wayland's shells find the icon and the name through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(PAVLUNE_DESKTOP_ID));
    answerInformationOptions(argc, argv);
    std::unique_ptr<QApplication> app;
    {
        const FontConfigurationReader fontConfiguration;
        app = std::make_unique<QApplication>(argc, argv);
    }
    static const bool exitHandlerSet = std::atexit(destroyApplicationBeingChecked) == 0;
    if (exitHandlerSet)
        s_applicationBeingChecked = app.get();
    rejectOtherArguments(*app);
    s_applicationBeingChecked = nullptr;
    return app;
}

ProgramFolder installedProgramFolder(const QString &deliveredFolderFromExecutable)
{
    ProgramFolder folder{perUserProgramFolder(), {}};
    if (folder.path.isEmpty()) {
        folder.error = QStringLiteral("The system names no data folder for the program's files.");
        return folder;
    }
    const QString delivered = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QLatin1Char('/') + deliveredFolderFromExecutable);
    folder.error = provideDeliveredFiles(
        delivered, folder.path,
        {QString::fromLatin1(kHelpFileName), QString::fromLatin1(kProjectDescriptionFileName)});
    return folder;
}

Program::Program(const QString &programFolder, const QString &journalFolder)
    : session(clock, timeFormFor(QLocale::system()), dialogs, journalFolder),
      window(session, dialogs, programFolder)
{
    dialogs.setParentWindow(&window);
}

} // namespace pavlune
