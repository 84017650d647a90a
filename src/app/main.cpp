#include "app/ApplicationIdentity.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    // Help and version need no window system: answer them before QApplication
    // looks for a display. A command line the parser does not understand may
    // hold Qt's own options; QApplication takes those out, then it is read again.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine commandLine;
    CommandLine::Request request = commandLine.parse(arguments);
    if (request == CommandLine::Request::Help || request == CommandLine::Request::Version) {
        QCoreApplication application(argc, argv); // names the program in the help
        return commandLine.answer(request);
    }

    QApplication application(argc, argv);
    ApplicationIdentity::apply();
    if (request == CommandLine::Request::Mistake) {
        request = commandLine.parse(QCoreApplication::arguments());
        if (request != CommandLine::Request::Start)
            return commandLine.answer(request);
    }

    MainWindow window;
    if (!commandLine.file().isEmpty())
        CommandLine::openAtStartUp(window, commandLine.file());
    window.show();
    // Once the window shows: unsaved changes a crash left behind.
    QTimer::singleShot(0, &window, &MainWindow::offerRecovery);
    return application.exec();
}
