#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A program run to its end within a deadline, as the firmware tests run the
// AVR compiler and the simulator: a hung program fails instead of hanging.
struct ProcessRun
{
    bool finished = false;
    int exitCode = -1;
    QString output;
    QString errors;

    static ProcessRun of(const QString& program, const QStringList& arguments, int deadline = 30000)
    {
        ProcessRun result;
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(deadline)) {
            process.kill();
            process.waitForFinished(5000);
            result.errors =
                QStringLiteral("%1 did not finish within %2 ms").arg(program).arg(deadline);
            return result;
        }
        result.finished = process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
        result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    // What the firmware printed on simavr's console, a line each.
    QStringList consoleLines() const
    {
        QStringList printed;
        for (const QString& line : errors.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("O:")))
                printed << line.mid(2);
        }
        return printed;
    }
};
