// SPDX-License-Identifier: MIT
#include "app/programstart.h"

#include <system_error>
#include <thread>

#include "files/aboutfile.h"
#include "files/agreementfile.h"
#include "files/helpfile.h"
#include "files/programfolder.h"
#include "files/timeform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <optional>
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
            "Records the letter keys A to Z with the time of day to the hundredth of a second.\n"
            "\n"
            "pavlune --agreement FIRST SECOND [--unit SECONDS] [--interval SECONDS] "
            "[--tolerance SECONDS]\n"
            "prints the agreement of two observers' record files of the same session\n"
            "as a CSV table, without a display."));
        // Qt's own options are words after one dash (-platform, -reverse), not letters.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(QCommandLineOption(
            QStringLiteral("agreement"),
            QStringLiteral("Prints the agreement of two observers' record files, FIRST and SECOND "
                           "after the options, as a CSV table, and ends.")));
        parser.addOption(QCommandLineOption(
            QStringLiteral("unit"),
            QStringLiteral("With --agreement: the time unit of the codes, 0.01 to 60 (1)."),
            QStringLiteral("seconds")));
        parser.addOption(QCommandLineOption(
            QStringLiteral("interval"),
            QStringLiteral("With --agreement: the interval of interval agreement, 1 to 3600 (10)."),
            QStringLiteral("seconds")));
        parser.addOption(QCommandLineOption(
            QStringLiteral("tolerance"),
            QStringLiteral("With --agreement: how far apart matched onsets may be, 0 to 60 (2)."),
            QStringLiteral("seconds")));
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
        reportUsageError(problem);
        std::exit(EXIT_FAILURE);
    }

    void reportUsageError(const QString &problem) const
    {
        std::fprintf(stderr, "%s: %s\n\n%s", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(problem), qPrintable(parser.helpText()));
    }

    QCommandLineParser parser;
};

// "1", "0.5", "2.25": seconds with at most two decimals, in hundredths.
std::optional<std::int64_t> hundredthsOfSeconds(const QString &text)
{
    static const QRegularExpression seconds(QStringLiteral("^([0-9]{1,7})(?:\\.([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = seconds.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString fraction = match.captured(2).leftJustified(2, QLatin1Char('0'));
    return match.captured(1).toLongLong() * 100 + fraction.toLongLong();
}

// "pavlune --agreement FIRST SECOND": the table on the standard output and
// status 0; a usage error with the usage and status 1; a file that cannot be
// read or is no record named on the standard error, with status 2 and
// nothing on the standard output. No display is needed.
int printAgreement(const ProgramOptions &options)
{
    AgreementSettings settings;
    struct Setting
    {
        const char *name;
        std::int64_t *value;
        std::int64_t least;
        std::int64_t most;
    };
    const Setting settingsGiven[] = {
        {"unit", &settings.unit, AgreementSettings::kLeastUnit, AgreementSettings::kLongestUnit},
        {"interval", &settings.interval, AgreementSettings::kLeastInterval,
         AgreementSettings::kLongestInterval},
        {"tolerance", &settings.tolerance, 0, AgreementSettings::kLongestTolerance}};
    for (const Setting &setting : settingsGiven) {
        const QString name = QString::fromLatin1(setting.name);
        if (!options.parser.isSet(name))
            continue;
        const QString text = options.parser.value(name);
        const std::optional<std::int64_t> hundredths = hundredthsOfSeconds(text);
        if (!hundredths || *hundredths < setting.least || *hundredths > setting.most) {
            options.reportUsageError(
                QStringLiteral("--%1 takes seconds from %2 to %3, with at most two decimals, "
                               "not '%4'.")
                    .arg(name, QString::number(double(setting.least) / 100.0),
                         QString::number(double(setting.most) / 100.0), text));
            return EXIT_FAILURE;
        }
        *setting.value = *hundredths;
    }
    const QStringList files = options.parser.positionalArguments();
    if (files.size() != 2) {
        options.reportUsageError(
            QStringLiteral("--agreement takes two record files, the first observer's and the "
                           "second's; %1 given.")
                .arg(files.size()));
        return EXIT_FAILURE;
    }
    const TimeForm form = timeFormFor(QLocale::system());
    const AgreementRecord first = readAgreementRecord(files[0], form);
    const AgreementRecord second = first.read() ? readAgreementRecord(files[1], form) : first;
    if (!first.read() || !second.read()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(first.read() ? second.error : first.error));
        return 2;
    }
    const QByteArray table = agreementTable(computeAgreement(first.rows, second.rows, settings));
    if (std::fwrite(table.constData(), 1, std::size_t(table.size()), stdout) !=
            std::size_t(table.size()) ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: Could not write the table to the standard output.\n",
                     qPrintable(QCoreApplication::applicationName()));
        return 2;
    }
    return EXIT_SUCCESS;
}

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
    const bool agreement = options.isSet("agreement");
    const bool agreementSettings =
        options.isSet("unit") || options.isSet("interval") || options.isSet("tolerance");
    if (parsed && options.parser.positionalArguments().isEmpty() && !help && !version &&
        !agreement && !agreementSettings)
        return;
    if (parsed && agreement && !help && !version) {
        int status = EXIT_FAILURE;
        {
            const QCoreApplication core(argc, argv);
            status = printAgreement(options);
        }
        std::exit(status);
    }
    const QCoreApplication core(argc, argv); // names the program in the usage line
    if (parsed && agreementSettings && !help && !version) {
        options.reportUsageError(QStringLiteral("--unit, --interval and --tolerance go with "
                                                "--agreement."));
        std::exit(EXIT_FAILURE);
    }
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
