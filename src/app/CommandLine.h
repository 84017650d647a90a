#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class MainWindow;

// The editor's command line: pixaro [--help] [--version] [FILE].
//
// Parsing needs no application object, so help and version are answered
// before anything looks for a display. Qt's own options (-platform, -style
// and the like) are unknown here: QApplication takes them out of the
// arguments, and a command line that held one is parsed again after that.
class CommandLine
{
public:
    enum class Request { Start, Help, Version, Mistake };

    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // The arguments as the program got them, its own name first.
    Request parse(const QStringList& arguments);

    // After Start: the font to open instead of the default one, or empty.
    QString file() const { return fileName; }
    // After Mistake: what is wrong, one sentence.
    QString error() const { return errorText; }

    QString helpText() const;
    static QString versionText();

    // Answers a request that ends the program: help or version on the
    // standard output, a mistake on the standard error. Returns the exit code.
    int answer(Request request) const;

    // Opens the font named at start-up in the window, as Open does. When it
    // cannot, the window keeps its font and the reason goes to the standard
    // error stream as well as to the status bar.
    static bool openAtStartUp(MainWindow& window, const QString& file);

private:
    QCommandLineParser parser;
    QCommandLineOption helpOption;
    QCommandLineOption versionOption;
    QString fileName;
    QString errorText;
};
