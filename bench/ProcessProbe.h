#pragma once

#include <QStringList>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Runs the probe program (pixaro_bench_probe) as a child process on the
// offscreen platform and measures it from the outside: the wall time until it
// reports its window shown and idle, and its peak resident memory, which
// only the kernel knows per process (wait4). Both are taken by the small
// launcher pixaro_bench_launch, which starts the probe.
namespace ProcessProbe {

struct Result
{
    bool ok = false;
    QString error;
    double secondsToIdle = 0;
    double peakMiB = 0;
};

// `arguments` name the probe's mode; see probe_main.cpp.
Result run(const QStringList& arguments, int deadlineSeconds);

// Any program that does its work and ends (a converter): the wall time from
// its start to its end, and its peak memory. It must end with 0, unless
// `anyStatus` is set.
Result runToExit(const QString& program, const QStringList& arguments, int deadlineSeconds,
                 bool anyStatus = false);

// A program run to its end again and again, beside others.
struct Series
{
    std::string counter; // the name its figures go under
    QString program;
    QStringList arguments;
    std::vector<double> seconds;
    std::vector<double> peakMiB;
    bool anyStatus = false;
};

// Runs each program once to warm the disk cache, then 15 rounds of all of
// them, a different one first in each round, so that a busy moment of the
// machine hits all of them; the medians go to counters "<counter>_s" and
// "<counter>_peak_MiB".
void runSideBySide(benchmark::State& state, std::vector<Series>& series);

} // namespace ProcessProbe
