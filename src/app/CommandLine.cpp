/*
 * Parses the editor's arguments with one QCommandLineParser, set up once in the constructor, and
 * sorts the outcome into one of four requests: start, help, version or mistake. parse clears the
 * file name and the error text each time it runs, so the same object can parse a second command
 * line. answer prints help or the version to standard output, or a mistake with a hint to run
 * --help to standard error, and returns the exit code; Start prints nothing. openAtStartUp opens
 * the named font in the window and, when it cannot, copies the status bar's message to standard
 * error.
 */
#include "app/CommandLine.h"

#include "app/ApplicationIdentity.h"
#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QStatusBar>

#include <iostream>

namespace {

// The name in front of error lines, in the version line and in the --help hint.
const char* const Program = "pixaro";

// CommandLine is not a QObject, so it has no tr of its own; texts are translated under the
// "CommandLine" context.
QString tr(const char* text)
{
    return QCoreApplication::translate("CommandLine", text);
}

} // namespace

// Each option has a short and a long name, so -h and --help ask the same thing, as do -v and
// --version.
CommandLine::CommandLine()
    : helpOption({QStringLiteral("h"), QStringLiteral("help")}, tr("Shows this help and quits.")),
      versionOption({QStringLiteral("v"), QStringLiteral("version")},
                    tr("Shows the version and quits."))
{
    // "-platform" reads as one unknown option, not as -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        tr("Pixaro edits small bitmap fonts for dot-matrix LCD and OLED displays.\n"
           "Qt's own options, such as -platform offscreen, are accepted too."));
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    parser.addPositionalArgument(
        QStringLiteral("file"),
        tr("Font to open instead of the default font, as Open does: a Pixaro font "
           "(.pxro) or an outline font (TrueType, OpenType)."),
        QStringLiteral("[file]"));
}

CommandLine::Request CommandLine::parse(const QStringList& arguments)
{
    fileName.clear();
    errorText.clear();
    // A parse error comes first: "pixaro --help --bogus" is a mistake, not help.
    if (!parser.parse(arguments)) {
        errorText = parser.errorText();
        return Request::Mistake;
    }
    // Help is checked before version, so "--help --version" gives the help.
    if (parser.isSet(helpOption))
        return Request::Help;
    if (parser.isSet(versionOption))
        return Request::Version;

    const QStringList files = parser.positionalArguments();
    // "pixaro a.pxro b.pxro" gives "One font at a time: 2 files were given."
    if (files.size() > 1) {
        errorText = tr("One font at a time: %1 files were given.").arg(files.size());
        return Request::Mistake;
    }
    // An empty name is most likely an unset variable in a script; say so
    // rather than quietly starting with the default font.
    if (files.size() == 1 && files.first().isEmpty()) {
        errorText = tr("The file name is empty.");
        return Request::Mistake;
    }
    // value(0) is empty when no file was named, which file() reports as "open the default font".
    fileName = files.value(0);
    return Request::Start;
}

QString CommandLine::helpText() const
{
    return parser.helpText();
}

QString CommandLine::versionText()
{
    return QStringLiteral("%1 %2\n").arg(QLatin1String(Program), ApplicationIdentity::version());
}

int CommandLine::answer(Request request) const
{
    switch (request) {
    case Request::Help:
        std::cout << helpText().toLocal8Bit().constData() << std::flush;
        return 0;
    case Request::Version:
        std::cout << versionText().toLocal8Bit().constData() << std::flush;
        return 0;
    // Two lines on the standard error, "pixaro: " and the error, then the --help hint; exit code
    // 1.
    case Request::Mistake:
        std::cerr << Program << ": " << errorText.toLocal8Bit().constData() << '\n'
                  << tr("Try '%1 --help' for more information.")
                         .arg(QLatin1String(Program))
                         .toLocal8Bit()
                         .constData()
                  << std::endl;
        return 1;
    // Start prints nothing and gives 0; the caller goes on to open the window.
    case Request::Start:
        break;
    }
    return 0;
}

bool CommandLine::openAtStartUp(MainWindow& window, const QString& file)
{
    if (window.openFile(file))
        return true;
    // The reason is read back from the status bar's current message, so standard error says what
    // the window shows.
    std::cerr << Program << ": " << window.statusBar()->currentMessage().toLocal8Bit().constData()
              << std::endl;
    return false;
}
