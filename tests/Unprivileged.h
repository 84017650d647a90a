#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

#include <grp.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a forked child as a user that permission bits apply to: the
// current user, or "nobody" when the tests run as root (as CI does), where
// read-only and unreadable files would otherwise refuse nothing. The paths
// in `handOver` are given to that user first, so that only the bits the test
// sets decide. The child's result is `work`'s return value; -1 means it
// could not drop privileges, -2 that it died or overran the deadline.
namespace Unprivileged {

constexpr uid_t NobodyId = 65534;

inline bool isRoot()
{
    return geteuid() == 0;
}

inline int run(const std::function<int()>& work, const QStringList& handOver = {},
               int deadlineMs = 30000)
{
    if (isRoot()) {
        for (const QString& path : handOver) {
            const QByteArray name = path.toLocal8Bit();
            if (lchown(name.constData(), NobodyId, NobodyId) != 0)
                return -1;
        }
    }
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (isRoot()) {
            if (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0)
                _exit(255);
        }
        // _exit: no atexit handlers, no flushing of the parent's buffers.
        _exit(work() & 0xFF);
    }
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 || clock.elapsed() > deadlineMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -2;
        }
        QThread::msleep(5);
    }
    if (!WIFEXITED(status))
        return -2;
    const int code = WEXITSTATUS(status);
    return code == 255 ? -1 : code;
}

// Runs one test function of this test program (with its data row, if
// given) in a new process as that same user, and returns the process's exit
// code: 0 when the function passed, -2 when it crashed or overran the
// deadline. For tests of whole windows, which a plain fork cannot carry over.
// Its output goes to `output` when given.
inline int runTestFunction(const QString& function, const QString& dataTag = QString(),
                           QString* output = nullptr, int deadlineMs = 60000)
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments({dataTag.isEmpty() ? function : function + QLatin1Char(':') + dataTag});
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (isRoot()) {
        process.setChildProcessModifier([] {
            if (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0)
                _exit(255);
        });
    }
    process.start();
    const bool finished = process.waitForStarted(deadlineMs) && process.waitForFinished(deadlineMs);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
        return -2;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return -2;
    return process.exitCode() == 255 ? -1 : process.exitCode();
}

} // namespace Unprivileged
