/*
 * Runs a separate launcher that starts the measured program, keeps its deadline and prints two
 * words: the seconds taken and a memory peak. run and runToExit only build the launcher's argument
 * list. launch parses the answer into a Result, with ok set only when the launcher exits with 0
 * and both words are numbers. runSideBySide repeats runToExit over several series and turns their
 * medians into benchmark counters.
 */
#include "ProcessProbe.h"

#include "BenchSupport.h"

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
        // The second word is divided by 1024 to give MiB, so 2048 becomes 2.0.
        result.peakMiB = words.at(1).toDouble(&peakOk) / 1024.0;
    }
    if (launcher.exitCode() != 0 || !secondsOk || !peakOk) {
        // Otherwise the launcher's own output is the error text.
        result.error = answer.isEmpty() ? QStringLiteral("no answer from the launcher") : answer;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

Result run(const QStringList& arguments, int deadlineSeconds)
{
    // The deadline and probe path come before the mode's arguments, and the offscreen platform
    // option comes last.
    return launch(
        QStringList {QString::number(deadlineSeconds), QStringLiteral(PIXARO_BENCH_PROBE)} +
            arguments + QStringList {QStringLiteral("-platform"), QStringLiteral("offscreen")},
        deadlineSeconds);
}

Result runToExit(const QString& program, const QStringList& arguments, int deadlineSeconds,
                 bool anyStatus)
{
    QStringList flags {QStringLiteral("--to-exit")};
    if (anyStatus)
        flags << QStringLiteral("--any-status");
    return launch(flags + QStringList {QString::number(deadlineSeconds), program} + arguments,
                  deadlineSeconds);
}

void runSideBySide(benchmark::State& state, std::vector<Series>& series)
{
    const auto runOnce = [&](Series& run, bool keep) {
        const Result result = runToExit(run.program, run.arguments, 60, run.anyStatus);
        if (!result.ok) {
            state.SkipWithError(
                (run.program + QStringLiteral(": ") + result.error).toStdString().c_str());
            return false;
        }
        if (keep) {
            run.seconds.push_back(result.secondsToIdle);
            run.peakMiB.push_back(result.peakMiB);
        }
        return true;
    };
    for (auto _ : state) {
        for (Series& run : series) {
            // The warm-up runs are not kept.
            if (!runOnce(run, false))
                return;
        }
        for (size_t round = 0; round < 15; ++round) {
            for (size_t i = 0; i < series.size(); ++i) {
                // Round r starts with series r modulo their count: with three series, round 0 runs
                // 0, 1, 2 and round 1 runs 1, 2, 0.
                if (!runOnce(series[(i + round) % series.size()], true))
                    return;
            }
        }
        // The manual iteration time is the first series' median, so the listed benchmark time is
        // that program's.
        state.SetIterationTime(BenchSupport::median(series.front().seconds));
    }
    for (const Series& run : series) {
        state.counters[run.counter + "_s"] = BenchSupport::median(run.seconds);
        state.counters[run.counter + "_peak_MiB"] = BenchSupport::median(run.peakMiB);
    }
}

} // namespace ProcessProbe
