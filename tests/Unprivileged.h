#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs work where permission bits apply. Root (as CI runs the tests) reads
// and writes any file through two capabilities, so read-only and unreadable
// files would refuse nothing: the work runs in a child process that has
// given them up and stays the same user, so it reaches every file and folder
// the test can, wherever the checkout lives (also inside a folder only its
// owner may enter). An ordinary user has neither capability and runs it in a
// child just the same.
namespace Unprivileged {

constexpr int FileOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

// The process's capability sets, as the kernel keeps them.
inline bool capabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3])
{
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

// True while this process can read and write files whatever their
// permission bits say.
inline bool bypassesPermissions()
{
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (!capabilities(data))
        return geteuid() == 0;
    for (int capability : FileOverrides) {
        if (data[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability))
            return true;
    }
    return false;
}

// Gives the two capabilities up for good, in this process and in every
// program it starts: out of the bounding set (which root's programs take
// theirs from at exec), then out of the effective, permitted and inheritable
// sets. Async-signal-safe, for a child between fork and exec.
inline bool dropPermissionBypass()
{
    if (!bypassesPermissions())
        return true;
    for (int capability : FileOverrides) {
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            return false;
    }
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (!capabilities(data))
        return false;
    for (int capability : FileOverrides) {
        const auto mask = ~CAP_TO_MASK(capability);
        __user_cap_data_struct& set = data[CAP_TO_INDEX(capability)];
        set.effective &= mask;
        set.permitted &= mask;
        set.inheritable &= mask;
    }
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0 && !bypassesPermissions();
}

// Runs `work` in a forked child that permission bits apply to. The child's
// result is `work`'s return value; -1 means it could not give up the
// capabilities, -2 that it died or overran the deadline.
inline int run(const std::function<int()>& work, int deadlineMs = 30000)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (!dropPermissionBypass())
            _exit(255);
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
// given) in a new process that permission bits apply to, and returns the
// process's exit code: 0 when the function passed, -1 when the capabilities
// could not be given up, -2 when it crashed or overran the deadline. For
// tests of whole windows, which a plain fork cannot carry over. Its output
// goes to `output` when given. In that process bypassesPermissions() is
// false, so the function does its work there instead of starting another.
inline int runTestFunction(const QString& function, const QString& dataTag = QString(),
                           QString* output = nullptr, int deadlineMs = 60000)
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments({dataTag.isEmpty() ? function : function + QLatin1Char(':') + dataTag});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setChildProcessModifier([] {
        if (!dropPermissionBypass())
            _exit(255);
    });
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
