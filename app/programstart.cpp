// SPDX-License-Identifier: MIT
#include "app/programstart.h"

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

// Qt's own options, as its application classes and its X11 platform take
// them (one dash or two), known to the first check so that their values are
// not taken for file names. Each takes a value, as the next argument or after
// "=", but for the flags.
constexpr char kQtOptionsWithValue[] =
    "platform platformpluginpath platformtheme plugin qwindowgeometry geometry qwindowtitle "
    "title qwindowicon icon session style stylesheet qmljsdebugger display name visual dialogs "
    "fontengine";
constexpr char kQtFlags[] = "reverse widgetcount testability nograb dograb qdevel qdebug";

struct ProgramOptions
{
    explicit ProgramOptions(bool withQtOptions)
    {
        parser.setApplicationDescription(QStringLiteral(
            "Records the letter keys A to Z with the time of day to the hundredth of a second."));
        // Qt's own options are words after one dash (-platform, -reverse), not letters.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addHelpOption();
        parser.addVersionOption();
        if (!withQtOptions)
            return;
        for (const bool withValue : {true, false}) {
            const char *names = withValue ? kQtOptionsWithValue : kQtFlags;
            for (const QString &name : QString::fromLatin1(names).split(QLatin1Char(' '))) {
                QCommandLineOption option(name);
                if (withValue)
                    option.setValueName(QStringLiteral("value"));
                option.setFlags(QCommandLineOption::HiddenFromHelp);
                parser.addOption(option);
            }
        }
    }

    bool isSet(const char *name) const { return parser.isSet(QString::fromLatin1(name)); }

    // An option that is neither the program's nor Qt's, or a file name, is
    // reported with the usage, and the program ends with status 1.
    void refuseOthers(bool parsed) const
    {
        const QStringList files = parser.positionalArguments();
        if (parsed && files.isEmpty())
            return;
        const QString problem = !parsed ? parser.errorText()
                                        : QStringLiteral("Unexpected argument '%1'; Pavlune opens "
                                                         "no files from its command line.")
                                              .arg(files.constFirst());
        std::fprintf(stderr, "%s: %s\n\n%s", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(problem), qPrintable(parser.helpText()));
        std::exit(EXIT_FAILURE);
    }

    QCommandLineParser parser;
};

// The arguments are checked before the application connects to a display,
// which it may not find: "--help" and "--version" are answered, and anything
// that is neither the program's nor Qt's is refused.
void checkArgumentsFirst(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    ProgramOptions options(true);
    const bool parsed = options.parser.parse(arguments);
    // "--help-all" lists the options of Qt's platform too, which needs one:
    // it is answered once the application has been made.
    const bool help = options.isSet("help");
    const bool version = options.isSet("version");
    if (parsed && options.parser.positionalArguments().isEmpty() && !help && !version)
        return;
    const QCoreApplication core(argc, argv); // names the program in the usage line
    if (help)
        options.parser.showHelp();
    if (version)
        options.parser.showVersion();
    options.refuseOthers(parsed);
}

// What Qt left of the arguments: no option and no file is the program's.
void rejectOtherArguments(const QApplication &app)
{
    ProgramOptions options(false);
    options.refuseOthers(options.parser.parse(app.arguments()));
    options.parser.process(app); // "--help-all"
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
    checkArgumentsFirst(argc, argv);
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
    : session(clock, timeFormFor(QLocale::system()), sessionDialogs, programFolder, journalFolder),
      window(session, dialogsFactory)
{
    sessionDialogs.setParentWindow(&window);
}

} // namespace pavlune
