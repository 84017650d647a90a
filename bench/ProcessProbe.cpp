#include "ProcessProbe.h"

#include <QProcess>

namespace ProcessProbe {

namespace {

Result launch(const QStringList& launcherArguments, int deadlineSeconds)
{
    Result result;
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::SeparateChannels);
    launcher.start(QStringLiteral(PIXARO_BENCH_LAUNCH), launcherArguments);
    // The launcher keeps the deadline itself; this one only guards against a
    // launcher that hangs.
    if (!launcher.waitForFinished((deadlineSeconds + 30) * 1000)) {
        launcher.kill();
        launcher.waitForFinished();
        result.error = QStringLiteral("the launcher did not finish");
        return result;
    }
    const QString answer = QString::fromLocal8Bit(launcher.readAllStandardOutput()).trimmed();
    const QStringList words = answer.split(QLatin1Char(' '));
    bool secondsOk = false;
    bool peakOk = false;
    if (words.size() == 2) {
        result.secondsToIdle = words.at(0).toDouble(&secondsOk);
        result.peakMiB = words.at(1).toDouble(&peakOk) / 1024.0;
    }
    if (launcher.exitCode() != 0 || !secondsOk || !peakOk) {
        result.error = answer.isEmpty() ? QStringLiteral("no answer from the launcher") : answer;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

Result run(const QStringList& arguments, int deadlineSeconds)
{
    return launch(
        QStringList {QString::number(deadlineSeconds), QStringLiteral(PIXARO_BENCH_PROBE)} +
            arguments + QStringList {QStringLiteral("-platform"), QStringLiteral("offscreen")},
        deadlineSeconds);
}

Result runToExit(const QString& program, const QStringList& arguments, int deadlineSeconds)
{
    return launch(
        QStringList {QStringLiteral("--to-exit"), QString::number(deadlineSeconds), program} +
            arguments,
        deadlineSeconds);
}

} // namespace ProcessProbe
